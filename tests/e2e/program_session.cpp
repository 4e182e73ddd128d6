/*
 * Runs one end-to-end session of the program, with two drivers: WineDriver when a window lister is
 * given, plain XDriver otherwise. The constructor empties the work folder and picks the driver. If
 * asked, it also starts the sample server, making certificates for https first, and waits until
 * the server's log says it is serving. StartProgram launches the program on the display. The other
 * methods find its windows by title and by client size scaled to each window's DPI, and click at
 * fixed 96-DPI control centres scaled the same way. Windows found as the login, grade or scales
 * form are remembered, so that boxes, menus and dialogs can be recognised as any other window of
 * the program. Logs written to the work folder are read back for requests and failure messages.
 */
#include "tests/e2e/program_session.h"

#include <fstream>
#include <iterator>
#include <thread>

#include "tests/e2e/utf8_from_gbk.h"
#include "tests/e2e/wine_driver.h"

namespace e2e {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Control centres in client coordinates at 96 DPI: the form's group box offset plus the
// control's place and half its size.
constexpr int kNumberBoxX = 8 + 64 + 112, kNumberBoxY = 8 + 32 + 16;
// Same column as the number box, 40 px lower, so its centre is (184, 96) against the number box's
// (184, 56).
constexpr int kPasswordBoxX = 8 + 64 + 112, kPasswordBoxY = 8 + 72 + 16;
constexpr int kLoginButtonX = 8 + 224 + 32, kLoginButtonY = 8 + 120 + 16;
// The bottom row of buttons lies below the group box at y 202, so only the button's own place and
// half size are added: the evaluation button's centre is (236, 214).
constexpr int kEvaluationButtonX = 8 + 192 + 36, kEvaluationButtonY = 202 + 12;
constexpr int kSaveButtonX = 8 + 296 + 36, kSaveButtonY = 202 + 12;
constexpr int kScaleButtonX = 8 + 380 + 36, kScaleButtonY = 202 + 12;
// Coordinates within the scales window, which has no group box offset: (348, 284).
constexpr int kCopyButtonX = 312 + 36, kCopyButtonY = 272 + 12;
constexpr int kSelectAllX = 8 + 8 + 44, kSelectAllY = 208 + 8;
// The course name of the list's first row: below the list's frame and header line.
constexpr int kFirstRowX = 16 + 100, kFirstRowY = 42;

// A missing or unopenable file yields an empty string rather than an error, so the polls below
// just see no text until a log is written.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Passed on as GBK captions and turned into UTF-8 by Utf8FromGbk before being compared with window
// names.
constexpr const char* kTitle = "澄溪学院成绩计算器";
constexpr const char* kScalesTitle = "绩点换算";

std::string Title() {
  return Utf8FromGbk(kTitle);
}

// Pixels at 96 DPI as a window laid out for its DPI has them.
int Scaled(int pixels, int dpi) {
  // Adding 48 (half of 96) rounds to the nearest pixel: 331 at 120 DPI gives (39720 + 48) / 96 =
  // 414, where truncating 413.75 would give 413.
  return (pixels * dpi + 48) / 96;
}

}  // namespace

ProgramSession::ProgramSession(const SessionPaths& paths, const SessionOptions& options,
                               const fs::path& workFolder)
    : paths_(paths), options_(options), work_(workFolder) {
  // Emptying first keeps a previous run's "serving" line or requests out of the logs polled below.
  fs::remove_all(work_);
  fs::create_directories(work_ / "runtime");
  // Mode 0700, since this folder becomes the program's XDG_RUNTIME_DIR, which must be private to
  // its owner.
  fs::permissions(work_ / "runtime", fs::perms::owner_all);
  if (paths.UnderWine()) {
    // WineDriver keeps a reference to *wine_, so wine_ must be set before x_ and must outlive it;
    // the member order in the header gives both.
    wine_.emplace(display_.Name(), options.dpi, work_);
    x_ = std::make_unique<WineDriver>(display_.Name(), paths.clipboardReader, *wine_,
                                      paths.windowLister, paths.program.filename().string(), work_);
  } else {
    x_ = std::make_unique<XDriver>(display_.Name(), paths.clipboardReader);
  }
  // Without a server no certificates are made and server_ stays empty, so StopServer does nothing.
  if (!options.startServer) return;

  std::vector<std::string> argv{paths.sampleServer.string(),
                                "--port",
                                std::to_string(paths.port),
                                "--fault",
                                options.fault,
                                "--log-requests"};
  if (options.generatedCourses > 0) {
    argv.insert(argv.end(), {"--generated-student", std::to_string(options.generatedCourses)});
  }
  if (options.https) {
    const fs::path certificates = work_ / "certificates";
    // The maker fills the folder with good.pem, server.key, ca.der and ca.pem, which the steps
    // below use.
    const CommandResult made =
        RunCommand({paths.certificateMaker.string(), certificates.string()}, {});
    if (made.exitCode != 0) throw HarnessError("no test certificates: " + made.output);
    argv.insert(argv.end(), {"--tls", (certificates / "good.pem").string(),
                             (certificates / "server.key").string()});
    if (wine_ && options.programTrustsTestCa) {
      // Recorded so that the destructor can remove the CA from the prefix again; it stays empty in
      // every other case.
      caInPrefix_ = WindowsPath(certificates / "ca.der");
      if (wine_->Run({paths.caTruster.string(), "trust", caInPrefix_}, work_ / "trust.log",
                     std::chrono::seconds(30)) != 0) {
        throw HarnessError("the Wine prefix does not trust the test CA: " +
                           ReadFile(work_ / "trust.log"));
      }
    } else {
      // The machine's bundle with the test CA, which only the program's namespace sees.
      std::ofstream(certificates / "bundle.pem", std::ios::binary)
          << ReadFile("/etc/ssl/certs/ca-certificates.crt") << ReadFile(certificates / "ca.pem");
    }
  }
  server_ = std::make_unique<ChildProcess>(ChildOptions{argv, {}, work_ / "server.log"});
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  // Polls every 10 ms for up to 10 s. Giving up early when the server process has exited turns a
  // taken port into an immediate error with the log.
  while (ReadFile(work_ / "server.log").find("serving") == std::string::npos) {
    if (!server_->Running() || Clock::now() >= deadline) {
      throw HarnessError("the sample server did not start on port " + std::to_string(paths.port) +
                         " (another run holding it?): " + ReadFile(work_ / "server.log"));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

ProgramSession::~ProgramSession() {
  // The order of later destruction follows the member order: server, driver, Wine prefix, display.
  program_.reset();  // before Wine's processes end beneath it
  if (!caInPrefix_.empty()) {
    // Non-empty only under Wine, so wine_ is set here.
    try {
      wine_->Run({paths_.caTruster.string(), "forget", caInPrefix_}, work_ / "forget.log",
                 std::chrono::seconds(30));
    } catch (const HarnessError&) {  // a destructor throws nothing; the CA expires in two days
    }
  }
}

void ProgramSession::StartProgram(const fs::path& executable) {
  // The previous program must end before the new one starts. Its window records are dropped
  // because a new process has new window ids.
  program_.reset();
  login_.reset();
  grade_.reset();
  const fs::path program = executable.empty() ? paths_.program : executable;
  if (wine_) {
    // Under Wine the environment is only what WinePrefix::Command sets; the Qt variables below
    // apply to the Linux build alone.
    program_ =
        std::make_unique<ChildProcess>(wine_->Command({program.string()}, work_ / "program.log"));
    return;
  }
  std::vector<std::string> argv{program.string()};
  if (options_.https && options_.programTrustsTestCa) {
    // The command becomes "/bin/bash <caTruster> <work>/certificates/bundle.pem <program>", so the
    // program runs through the trust script with that bundle.
    argv.insert(argv.begin(), {"/bin/bash", paths_.caTruster.string(),
                               (work_ / "certificates" / "bundle.pem").string()});
  }
  program_ = std::make_unique<ChildProcess>(
      ChildOptions{argv,
                   {"DISPLAY=" + display_.Name(), "QT_QPA_PLATFORM=xcb",
                    "XDG_RUNTIME_DIR=" + (work_ / "runtime").string(),
                    // Qt's file dialog keeps its history there; each run starts without one.
                    "XDG_CONFIG_HOME=" + (work_ / "config").string()},
                   work_ / "program.log",
                   -1,
                   options_.ignoreFileSizeSignal});
}

std::pair<int, std::string> ProgramSession::RunToEnd(const std::vector<std::string>& argv,
                                                     const std::string& logName,
                                                     std::chrono::milliseconds limit) {
  const fs::path log = work_ / logName;
  // WinePrefix::Run throws on its own when the limit passes, like the branch below.
  if (wine_) return {wine_->Run(argv, log, limit), ReadFile(log)};
  ChildProcess child(ChildOptions{argv, {"DISPLAY=" + display_.Name()}, log});
  const std::optional<int> code = child.WaitForExit(limit);
  if (!code) throw HarnessError(argv.front() + " did not end");
  return {*code, ReadFile(log)};
}

std::vector<std::string> ProgramSession::ServerRequests() const {
  std::vector<std::string> requests;
  const std::string log = ReadFile(work_ / "server.log");
  const std::string prefix = "request ";
  // Searching again from at + 1 moves past each match; e.g. "request /a\nrequest /b\n" yields "/a"
  // and "/b".
  for (size_t at = log.find(prefix); at != std::string::npos; at = log.find(prefix, at + 1)) {
    const size_t end = log.find('\n', at);
    // A last line that is still being written, with no newline yet, is left for a later call.
    if (end == std::string::npos) break;
    requests.push_back(log.substr(at + prefix.size(), end - at - prefix.size()));
  }
  return requests;
}

void ProgramSession::WaitForServerRequests(int count) {
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  // The count is over all requests since the server started, not since the last call.
  while (ServerRequests().size() < static_cast<size_t>(count)) {
    if (Clock::now() >= deadline) {
      throw HarnessError("the server did not get " + std::to_string(count) + " requests");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void ProgramSession::StopServer() {
  if (server_) server_->Stop();
}

bool ProgramSession::IsProgramWindow(const WindowInfo& window) const {
  // Only windows already found as forms count; a box that shares the program's title is still
  // another window.
  return (login_ && window.id == login_->id) || (grade_ && window.id == grade_->id) ||
         (scales_ && window.id == scales_->id);
}

WindowInfo ProgramSession::WaitForForm(const std::string& gbkTitle, int width, int height,
                                       const std::string& awaited,
                                       std::chrono::milliseconds limit) {
  const std::string title = Utf8FromGbk(gbkTitle);
  return x_->WaitForWindow(
      program_->Pid(),
      [&](const WindowInfo& w) {
        // Under Wine the client area's height follows the frame Wine draws, which is not the
        // nominal one; the width alone tells the two windows apart.
        return w.name == title && w.width == Scaled(width, w.dpi) &&
               (wine_ || w.height == Scaled(height, w.dpi));
      },
      awaited, limit);
}

WindowInfo ProgramSession::WaitForLoginWindow() {
  login_ = WaitForForm(kTitle, kLoginWidth, kLoginHeight, "login window", std::chrono::seconds(20));
  return *login_;
}

WindowInfo ProgramSession::WaitForGradeWindow(std::chrono::milliseconds limit) {
  grade_ = WaitForForm(kTitle, kGradeWidth, kGradeHeight, "grade window", limit);
  return *grade_;
}

WindowInfo ProgramSession::OpenScales(const WindowInfo& grade) {
  // The window is brought to the front first so that the click lands in it and not in a window
  // above it.
  x_->Focus(grade);
  Click(grade, kScaleButtonX, kScaleButtonY);
  scales_ = WaitForForm(kScalesTitle, kScalesWidth, kScalesHeight, "scales window",
                        std::chrono::seconds(20));
  return *scales_;
}

void ProgramSession::ClickCopy(const WindowInfo& scales) {
  x_->Focus(scales);
  Click(scales, kCopyButtonX, kCopyButtonY);
}

WindowInfo ProgramSession::WaitForBox(const std::string& gbkCaption) {
  const std::string caption = Utf8FromGbk(gbkCaption);
  return x_->WaitForWindow(
      program_->Pid(),
      [&](const WindowInfo& w) { return w.name == caption && !IsProgramWindow(w); },
      "box \"" + caption + "\"");
}

void ProgramSession::ConfirmBox(const WindowInfo& box) {
  x_->Focus(box);
  x_->Key("Return");
  // Waiting for the box's id to disappear makes the next step see the program after the box, not
  // during it.
  x_->WaitUntilGone(program_->Pid(), box.id, "box \"" + box.name + "\"");
}

void ProgramSession::TypeLogin(const WindowInfo& login, const std::string& number,
                               const std::string& password) {
  x_->Focus(login);
  Click(login, kNumberBoxX, kNumberBoxY);
  // Select-all then BackSpace empties whatever the box held, so typing replaces rather than
  // appends.
  x_->Key("ctrl+a");
  x_->Key("BackSpace");
  x_->Type(number);
  Click(login, kPasswordBoxX, kPasswordBoxY);
  x_->Key("ctrl+a");
  x_->Key("BackSpace");
  x_->Type(password);
}

void ProgramSession::Click(const WindowInfo& window, int x, int y) const {
  // Control positions are kept at 96 DPI and scaled to the window's own DPI here.
  x_->Click(window, Scaled(x, window.dpi), Scaled(y, window.dpi));
}

void ProgramSession::ClickLoginButton(const WindowInfo& login) {
  Click(login, kLoginButtonX, kLoginButtonY);
}

void ProgramSession::ClickNumberBox(const WindowInfo& login) {
  Click(login, kNumberBoxX, kNumberBoxY);
}

void ProgramSession::ClickFirstRow(const WindowInfo& grade) {
  x_->Focus(grade);
  Click(grade, kFirstRowX, kFirstRowY);
}

void ProgramSession::CopyByContextMenu(const WindowInfo& grade) {
  x_->Focus(grade);
  // Button 3 is the right button; it is at the first row's name, so the list's own menu opens.
  x_->ClickWith(3, grade, Scaled(kFirstRowX, grade.dpi), Scaled(kFirstRowY, grade.dpi));
  // The menu is a window of its own: the keys go to it once it shows.
  const WindowInfo menu = x_->WaitForWindow(
      program_->Pid(), [&](const WindowInfo& w) { return !IsProgramWindow(w); }, "context menu");
  x_->Key("Down");
  x_->Key("Return");
  // Waiting until the menu is gone means its chosen action has been triggered before returning.
  x_->WaitUntilGone(program_->Pid(), menu.id, "context menu");
}

void ProgramSession::ClickSelectAll(const WindowInfo& grade) {
  x_->Focus(grade);
  Click(grade, kSelectAllX, kSelectAllY);
}

void ProgramSession::ClickEvaluation(const WindowInfo& grade) {
  x_->Focus(grade);
  Click(grade, kEvaluationButtonX, kEvaluationButtonY);
}

ProgramSession::SaveResult ProgramSession::SaveReport(const WindowInfo& grade, const fs::path& path,
                                                      bool replaces,
                                                      const fs::path& dialogScreenshot) {
  const std::string title = Title();
  x_->Focus(grade);
  Click(grade, kSaveButtonX, kSaveButtonY);
  // The save dialog: the one new window not named like the program (its title is the toolkit's).
  const WindowInfo dialog = x_->WaitForWindow(
      program_->Pid(), [&](const WindowInfo& w) { return !IsProgramWindow(w) && w.name != title; },
      "save dialog");
  x_->Focus(dialog);
  if (!dialogScreenshot.empty()) x_->Screenshot(&dialog, dialogScreenshot);

  // The name field has the focus, its proposed name selected.
  SaveResult result;
  // Copying the selected name puts the proposed name on the clipboard.
  x_->Key("ctrl+a");
  x_->Key("ctrl+c");
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  // Polls every 50 ms for up to 10 s; proposedName stays empty when nothing arrives.
  while ((result.proposedName = x_->Clipboard()).empty() && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }

  x_->Key("ctrl+a");
  // Under Wine the dialog needs a Windows path such as Z:\tmp\report.html.
  x_->Type(wine_ ? WindowsPath(path) : path.string());
  x_->Key("Return");
  if (replaces) {
    const WindowInfo question = x_->WaitForWindow(
        program_->Pid(),
        [&](const WindowInfo& w) { return w.name == dialog.name && w.id != dialog.id; },
        "replace question");
    x_->Focus(question);
    x_->Key("y");
  }
  // The message box reporting the save has the program's title but is none of its forms.
  result.answer = x_->WaitForWindow(
      program_->Pid(), [&](const WindowInfo& w) { return w.name == title && !IsProgramWindow(w); },
      "answer to the save");
  return result;
}

void ProgramSession::PressEscape(const WindowInfo& window) {
  x_->Focus(window);
  x_->Key("Escape");
}

std::string ProgramSession::ProgramLog() const {
  return ReadFile(work_ / "program.log");
}

std::string ProgramSession::WaitForClipboard(const std::string& expected) const {
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  std::string held = x_->Clipboard();
  // Returns whatever the clipboard held last, so a caller can show the mismatch after 10 s.
  while (held != expected && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    held = x_->Clipboard();
  }
  return held;
}

}  // namespace e2e
