// The program while a request waits for a server that stalls: the login window keeps answering
// its messages and shows the wait cursor, a second login runs to its end inside the first one's
// wait, and Esc ends the program (and the process) at once instead of when the request times out.
// The program runs as it does for a student: the Win32 windows, the WinINet client, the event
// routines; a second thread (or a second process) plays the student.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/program.h"
#include "tests/web/raw_http_server.h"
#include "ui/win32/shell.h"
#include "web/event_pump.h"
#include "web/wininet/blocking_call.h"

namespace {

using webtest::RawHttpServer;
using webtest::Script;

using Clock = std::chrono::steady_clock;

// The stall of the login answer: far longer than every wait below.
constexpr int kStallMs = 10000;
// How long the student probes the window during the stall, and how often.
constexpr int kProbeForMs = 2000;
constexpr int kProbeEveryMs = 50;
// The bound for an answer and for the end after Esc: about when a student notices a window
// freezing. An idle GUI thread answers within a few milliseconds under Wine; the rest is room for
// a loaded CI machine.
constexpr long long kAtOnceMs = 200;
// How long a window of the program may take to appear: the start of a Wine process on a loaded
// machine.
constexpr int kAppearWithinMs = 10000;
// How long the second login may take to open the grade window. Its answers come at once from the
// loopback server, so this is room for a loaded machine only; it stays far under the stall, so a
// client that blocks the GUI thread until the first login's answer cannot pass.
constexpr int kSecondLoginWithinMs = 3000;
static_assert(kSecondLoginWithinMs < kStallMs / 2);

long long MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

Script Stalled(const std::string& body) {
  Script script{webtest::Pause(kStallMs)};
  for (const webtest::Step& step : webtest::Answer("HTTP/1.1 200 OK", "", body)) {
    script.push_back(step);
  }
  return script;
}

// The program's top windows (the Win32 shell's window class) in the process: all, or the shown
// ones.
std::vector<HWND> ProgramWindows(DWORD process, bool shownOnly) {
  struct Search {
    DWORD process;
    bool shownOnly;
    std::vector<HWND> found;
  } search{process, shownOnly, {}};
  EnumWindows(
      [](HWND hwnd, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(hwnd, &owner);
        wchar_t name[64] = {};
        GetClassNameW(hwnd, name, 64);
        if (owner == s->process && (!s->shownOnly || IsWindowVisible(hwnd)) &&
            std::wstring(name) == L"ChengxiGradesWindow") {
          s->found.push_back(hwnd);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// A shown window of the program in the process other than except, waiting up to withinMs for
// one; nullptr when none appeared.
HWND AwaitShownWindow(DWORD process, int withinMs, HWND except = nullptr) {
  const Clock::time_point start = Clock::now();
  for (;;) {
    for (HWND hwnd : ProgramWindows(process, true)) {
      if (hwnd != except) return hwnd;
    }
    if (MsSince(start) >= withinMs) return nullptr;
    Sleep(20);
  }
}

// The student number box and the password box, in the login window's group box.
std::vector<HWND> EditBoxes(HWND login) {
  std::vector<HWND> boxes;
  HWND group = FindWindowExW(login, nullptr, L"Button", nullptr);
  for (HWND box = FindWindowExW(group, nullptr, L"Edit", nullptr); box != nullptr;
       box = FindWindowExW(group, box, L"Edit", nullptr)) {
    boxes.push_back(box);
  }
  return boxes;
}

// Types a well-formed login and presses Enter in the number box; returns that box.
HWND StartLogin(HWND login) {
  const std::vector<HWND> boxes = EditBoxes(login);
  if (boxes.size() != 2) return nullptr;
  DWORD_PTR result = 0;
  SendMessageTimeoutW(boxes[0], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"2020110101"), SMTO_NORMAL,
                      5000, &result);
  SendMessageTimeoutW(boxes[1], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"123456"), SMTO_NORMAL,
                      5000, &result);
  PostMessageW(boxes[0], WM_KEYDOWN, VK_RETURN, 1);
  return boxes[0];
}

bool WaitForRequests(const RawHttpServer& server, size_t count) {
  for (int i = 0; i < 500; ++i) {
    if (server.Requests().size() >= count) return true;
    Sleep(20);
  }
  return false;
}

// The longest time the window took to answer WM_NULL, sent every kProbeEveryMs for kProbeForMs.
long long LongestAnswerMs(HWND window) {
  long long longest = 0;
  const Clock::time_point start = Clock::now();
  while (MsSince(start) < kProbeForMs) {
    const Clock::time_point sent = Clock::now();
    DWORD_PTR result = 0;
    if (SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result) == 0) return -1;
    longest = std::max(longest, MsSince(sent));
    Sleep(kProbeEveryMs);
  }
  return longest;
}

class LoginWait : public ::testing::Test {
 protected:
  void TearDown() override {
    // StartProgram installed these with the shell of the test, which is gone now.
    web::SetEventPump(nullptr);
    web::SetEndingQuery(nullptr);
  }
};

TEST_F(LoginWait, TheWindowAnswersShowsTheWaitCursorAndEscEndsTheProgramAtOnce) {
  RawHttpServer server([](const std::string&) { return Stalled("welcome"); });
  std::atomic<long long> longestAnswerMs{-2};
  std::atomic<bool> waitCursorShown{false};
  std::atomic<long long> escAtMs{-1};
  const Clock::time_point start = Clock::now();

  std::thread student([&] {
    HWND login = AwaitShownWindow(GetCurrentProcessId(), kAppearWithinMs);
    if (login == nullptr) return;
    RECT r;
    GetWindowRect(login, &r);
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    HWND number = StartLogin(login);
    if (number == nullptr || !WaitForRequests(server, 1)) {
      PostMessageW(login, WM_CLOSE, 0, 0);
      return;
    }
    longestAnswerMs = LongestAnswerMs(login);
    CURSORINFO cursor{};
    cursor.cbSize = sizeof cursor;
    waitCursorShown = GetCursorInfo(&cursor) && cursor.hCursor == LoadCursorW(nullptr, IDC_WAIT);
    escAtMs = MsSince(start);
    PostMessageW(number, WM_KEYDOWN, VK_ESCAPE, 1);
  });

  ui::Win32Shell shell;
  shell.SetUnattended(true);
  const int exitCode = app::StartProgram(shell, server.Base());
  const long long endedAtMs = MsSince(start);
  student.join();

  EXPECT_EQ(exitCode, 0);
  ASSERT_EQ(server.Requests().size(), 1u);
  ASSERT_GE(longestAnswerMs, 0) << "the window did not answer";
  EXPECT_LT(longestAnswerMs, kAtOnceMs);
  EXPECT_TRUE(waitCursorShown);
  ASSERT_GE(escAtMs, 0);
  EXPECT_LT(endedAtMs - escAtMs, kAtOnceMs);
  std::printf("longest answer during the stall: %lld ms; the program ended %lld ms after Esc\n",
              longestAnswerMs.load(), endedAtMs - escAtMs);
}

TEST_F(LoginWait, ASecondLoginDuringTheWaitRunsToItsEndAndOpensOneGradeWindow) {
  // The first login stalls; the second is answered at once, and so is every page after it.
  std::atomic<int> logins{0};
  RawHttpServer server([&](const std::string& request) {
    if (request.find("loginAction.do") != std::string::npos && logins++ == 0) {
      return Stalled("first");
    }
    return webtest::Answer("HTTP/1.1 200 OK", "", "page");
  });
  std::atomic<bool> secondDone{false};
  std::atomic<int> gradeWindows{-1};

  std::thread student([&] {
    HWND login = AwaitShownWindow(GetCurrentProcessId(), kAppearWithinMs);
    if (login == nullptr) return;
    HWND number = StartLogin(login);
    if (number == nullptr || !WaitForRequests(server, 1)) {
      PostMessageW(login, WM_CLOSE, 0, 0);
      return;
    }
    PostMessageW(number, WM_KEYDOWN, VK_RETURN, 1);
    // The second login opens the grade window while the first still waits.
    const HWND grade = AwaitShownWindow(GetCurrentProcessId(), kSecondLoginWithinMs, login);
    secondDone = grade != nullptr && server.Requests().size() >= 3;
    const auto count = static_cast<int>(ProgramWindows(GetCurrentProcessId(), false).size());
    gradeWindows = count - 1;  // less the hidden login window
    if (grade != nullptr) PostMessageW(grade, WM_CLOSE, 0, 0);
  });

  ui::Win32Shell shell;
  shell.SetUnattended(true);
  shell.ThrowInsteadOfEnding(true);
  app::StartProgram(shell, server.Base());
  student.join();

  EXPECT_TRUE(secondDone);
  EXPECT_EQ(gradeWindows, 1);
  EXPECT_EQ(shell.EndedWithCode(), 0);
}

// The helper thread of a request when the program ends: a call begun after the end never runs,
// and a call that goes on in steps stops at the next step once abandoned.
class BlockingCallAtTheEnd : public ::testing::Test {
 protected:
  void TearDown() override { web::SetEndingQuery(nullptr); }
};

// Waits up to 2 s for the flag.
bool Becomes(const std::atomic<bool>& flag) {
  for (int i = 0; i < 100 && !flag; ++i) Sleep(20);
  return flag;
}

TEST_F(BlockingCallAtTheEnd, ACallBegunAfterTheEndFailsWithoutRunning) {
  web::SetEndingQuery([] { return true; });
  auto ran = std::make_shared<std::atomic<bool>>(false);
  bool abandoned = false;
  web::BlockingCallThread helper;
  EXPECT_FALSE(helper.Run([ran] { *ran = true; }, {}, [&] { abandoned = true; }));
  EXPECT_TRUE(abandoned);
  Sleep(200);  // time for a helper that was handed the call to run it
  EXPECT_FALSE(*ran);
}

TEST_F(BlockingCallAtTheEnd, ACallInStepsStopsOnceAbandoned) {
  std::atomic<bool> ending{false};
  web::SetEndingQuery([&] { return ending.load(); });
  auto stopped = std::make_shared<std::atomic<bool>>(false);
  web::BlockingCallThread helper;
  const bool done = helper.Run(
      [stopped] {
        while (!web::BlockingCallThread::CallAbandoned()) Sleep(5);
        *stopped = true;
      },
      [&] { ending = true; }, {});
  EXPECT_FALSE(done);
  EXPECT_FALSE(web::BlockingCallThread::CallAbandoned());  // not on the waiting thread
  EXPECT_TRUE(Becomes(*stopped));
}

// The process of the program, with the server address on its command line.
class ProgramProcess {
 public:
  explicit ProgramProcess(const std::string& serverBase) {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), MAX_PATH));
    path = path.substr(0, path.find_last_of(L"\\/") + 1) + L"wininet_wait_program.exe";
    std::wstring command =
        L"\"" + path + L"\" " + std::wstring(serverBase.begin(), serverBase.end());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    started_ = CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              nullptr, &startup, &info_);
  }
  ~ProgramProcess() {
    if (!started_) return;
    if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(info_.hProcess, 9);
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
  }
  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;

  bool Started() const { return started_; }
  DWORD Id() const { return info_.dwProcessId; }
  // The exit code, or nothing when the process still runs after timeoutMs.
  std::optional<DWORD> WaitForEnd(DWORD timeoutMs) const {
    if (WaitForSingleObject(info_.hProcess, timeoutMs) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(info_.hProcess, &code);
    return code;
  }

 private:
  PROCESS_INFORMATION info_{};
  bool started_ = false;
};

TEST(LoginWaitProcess, EscDuringTheStallEndsTheProcessAtOnceWithExitCode0) {
  RawHttpServer server([](const std::string&) { return Stalled("welcome"); });
  ProgramProcess program(server.Base());
  ASSERT_TRUE(program.Started());
  HWND login = AwaitShownWindow(program.Id(), kAppearWithinMs);
  ASSERT_NE(login, nullptr);
  HWND number = StartLogin(login);
  ASSERT_NE(number, nullptr);
  ASSERT_TRUE(WaitForRequests(server, 1));
  Sleep(300);  // well inside the stall

  const Clock::time_point esc = Clock::now();
  PostMessageW(number, WM_KEYDOWN, VK_ESCAPE, 1);
  const std::optional<DWORD> code = program.WaitForEnd(kStallMs);
  const long long endedAfterMs = MsSince(esc);
  ASSERT_TRUE(code.has_value()) << "the process lived on";
  EXPECT_EQ(*code, 0u);
  EXPECT_LT(endedAfterMs, kAtOnceMs);
  std::printf("the process ended %lld ms after Esc\n", endedAfterMs);
}

}  // namespace
