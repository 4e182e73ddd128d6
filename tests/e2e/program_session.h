// One run of the real program as a student has it: a virtual display, the sample server on the
// loopback port the e2e executable was built for, the program under that display, and the steps
// a student takes in its windows. The program is the Linux build or, with a window lister, the
// Windows build under Wine; the steps are the same. Every child process ends with the session.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/child_process.h"
#include "tests/e2e/virtual_display.h"
#include "tests/e2e/wine_prefix.h"
#include "tests/e2e/x_driver.h"

namespace e2e {

struct SessionPaths {
  std::filesystem::path program;          // chengxi-grades-e2e (.exe for Wine)
  std::filesystem::path sampleServer;     // chengxi-sample-server
  std::filesystem::path clipboardReader;  // e2e-clipboard-reader
  int port = 0;                           // the port in the program's server address
  // e2e-window-lister.exe of the same Windows build: the program runs under Wine, in the prefix
  // that WINEPREFIX names. Empty: the program is the Linux build.
  std::filesystem::path windowLister = {};
  // For https sessions: make_test_certificates, and what makes the program trust the CA it
  // made: tests/web/with_test_ca.sh for the Linux build, wininet_trust_test_ca.exe of the
  // Windows build under Wine.
  std::filesystem::path certificateMaker = {};
  std::filesystem::path caTruster = {};

  bool UnderWine() const { return !windowLister.empty(); }
};

struct SessionOptions {
  bool startServer = true;     // false: nothing listens on the program's port
  std::string fault = "none";  // the sample server's --fault
  int generatedCourses = 0;    // the server's --generated-student, when above 0
  bool ignoreFileSizeSignal = false;
  int dpi = 96;  // under Wine: the DPI of the session's Windows programs
  // The server over https with a certificate for localhost from a CA made for the session,
  // which the program alone trusts (in a mount namespace of its own, or in the Wine prefix's
  // root store for the session), unless told not to. The program must be built for
  // https://localhost:<port>/.
  bool https = false;
  bool programTrustsTestCa = true;
};

class ProgramSession {
 public:
  // Starts the display and the server (not the program yet). The folder receives the logs and
  // the program's own settings folder; it is emptied first.
  ProgramSession(const SessionPaths& paths, const SessionOptions& options,
                 const std::filesystem::path& workFolder);

  ~ProgramSession();

  // Starts the program (or another executable the same way); a program started before is
  // stopped first.
  void StartProgram(const std::filesystem::path& executable = {});
  // Runs another program of the session's platform (a Windows one under Wine) on the display to
  // its end within the limit: its exit code and its output. Throws when it runs on.
  std::pair<int, std::string> RunToEnd(const std::vector<std::string>& argv,
                                       const std::string& logName, std::chrono::milliseconds limit);
  // Waits until the server has received that many requests in all; throws when it has not in
  // time.
  void WaitForServerRequests(int count);
  // The paths of the requests the server has received, in order.
  std::vector<std::string> ServerRequests() const;
  // Ends the server (its connections close).
  void StopServer();
  ChildProcess& Program() { return *program_; }
  const XDriver& X() const { return *x_; }
  const std::string& DisplayName() const { return display_.Name(); }

  WindowInfo WaitForLoginWindow();
  WindowInfo WaitForGradeWindow(std::chrono::milliseconds limit = std::chrono::seconds(20));
  // Clicks 绩点换算 and waits for its window.
  WindowInfo OpenScales(const WindowInfo& grade);
  // Clicks 复制 in the 绩点换算 window.
  void ClickCopy(const WindowInfo& scales);
  // A message box (or dialog) with this caption (GBK), other than the two windows.
  WindowInfo WaitForBox(const std::string& gbkCaption);
  // Enter on the box's OK button; waits until it is gone.
  void ConfirmBox(const WindowInfo& box);

  // Fills both boxes of the login window, each clicked into and emptied first.
  void TypeLogin(const WindowInfo& login, const std::string& number, const std::string& password);
  void ClickLoginButton(const WindowInfo& login);
  void ClickNumberBox(const WindowInfo& login);

  // Clicks the name of the list's first row (which focuses the list without ticking anything).
  void ClickFirstRow(const WindowInfo& grade);
  // The same with the right button, which opens the list's context menu; chooses its first item
  // from the keyboard.
  void CopyByContextMenu(const WindowInfo& grade);
  void ClickSelectAll(const WindowInfo& grade);
  void ClickEvaluation(const WindowInfo& grade);

  struct SaveResult {
    std::string proposedName;  // UTF-8, as the dialog's name field held it
    WindowInfo answer;         // the message box that followed
  };
  // Clicks 保存成绩, reads the proposed name, types the path (the dialog adds ".html" when it
  // has no suffix) and, when the file exists, answers yes to the replace question. A screenshot
  // of the dialog goes to the file when one is named.
  SaveResult SaveReport(const WindowInfo& grade, const std::filesystem::path& path, bool replaces,
                        const std::filesystem::path& dialogScreenshot = {});

  // Esc in the window, as a student closes it.
  void PressEscape(const WindowInfo& window);

  // The program's log (stdout and stderr), for a failure's message.
  std::string ProgramLog() const;

  // Polls the clipboard until it holds the text (UTF-8) or 10 s have passed; what it held last.
  std::string WaitForClipboard(const std::string& expected) const;

 private:
  bool IsProgramWindow(const WindowInfo& window) const;
  // One of the program's windows by its title (GBK) and its client size at 96 DPI.
  WindowInfo WaitForForm(const std::string& gbkTitle, int width, int height,
                         const std::string& awaited, std::chrono::milliseconds limit);
  void Click(const WindowInfo& window, int x, int y) const;

  SessionPaths paths_;
  SessionOptions options_;
  std::filesystem::path work_;
  // Ended in the reverse order: the program, the server, Wine's processes, the display.
  VirtualDisplay display_;
  std::optional<WinePrefix> wine_;
  std::unique_ptr<XDriver> x_;
  std::unique_ptr<ChildProcess> server_;
  std::unique_ptr<ChildProcess> program_;
  std::optional<WindowInfo> login_;
  std::optional<WindowInfo> grade_;
  std::optional<WindowInfo> scales_;
  std::string caInPrefix_;  // the test CA the Wine prefix trusts for this session
};

// The client sizes of the windows at 96 DPI.
inline constexpr int kLoginWidth = 331, kLoginHeight = 196;
inline constexpr int kGradeWidth = 479, kGradeHeight = 328;
inline constexpr int kScalesWidth = 479, kScalesHeight = 304;

}  // namespace e2e
