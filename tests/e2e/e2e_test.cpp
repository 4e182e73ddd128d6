// The real executable under a virtual X display, against the sample server on loopback, driven
// with xdotool as a student drives it: log in, look at the list, tick rows, copy the list and the
// 绩点换算 table for a spreadsheet, ask for the evaluation, save the report and compare the file
// byte for byte with what the sample data say it must hold; then the server's faults, a failing
// save and the two ways to end the program. The Wine cases (Wine/...) take the same steps with the
// Windows build's executable under Wine, and run the Win32 layout suite at Wine's DPIs;
// tools/windows-test.sh runs them.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "tests/e2e/expected_report.h"
#include "tests/e2e/program_session.h"
#include "tests/e2e/utf8_from_gbk.h"
#include "tools/sample-server/sample_data.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using sample::SampleCourse;
using sample::SampleStudent;
using text::Text;

// The program under test: the one built for these tests, or one named in the environment with
// the loopback port its server address has, such as the installed chengxi-grades that
// tools/package-test.sh checks (CX_E2E_PROGRAM_UNDER_TEST=/usr/bin/chengxi-grades and
// CX_E2E_PROGRAM_PORT=8936, the port of the address the package was built for).
SessionPaths Paths() {
  SessionPaths paths{CX_E2E_PROGRAM, CX_SAMPLE_SERVER, CX_CLIPBOARD_READER, CX_E2E_PORT};
  const char* program = std::getenv("CX_E2E_PROGRAM_UNDER_TEST");
  const char* port = std::getenv("CX_E2E_PROGRAM_PORT");
  if (program != nullptr && port != nullptr) {
    paths.program = program;
    paths.port = std::atoi(port);
  }
  return paths;
}
const SessionPaths kPaths = Paths();

// The Windows build for the Wine cases: CX_E2E_WINDOWS_BUILD names its folder, a build for this
// build's CX_E2E_PORT, and WINEPREFIX a prepared prefix (tools/windows-test.sh sets both).
// Without it the Wine cases are skipped.
const char* const kWindowsBuild = std::getenv("CX_E2E_WINDOWS_BUILD");
SessionPaths WinePaths() {
  const fs::path build = kWindowsBuild != nullptr ? kWindowsBuild : "";
  return SessionPaths{build / "tests/e2e/chengxi-grades-e2e.exe", CX_SAMPLE_SERVER,
                      CX_CLIPBOARD_READER, CX_E2E_PORT, build / "tests/e2e/e2e-window-lister.exe"};
}
const SessionPaths kWinePaths = WinePaths();

// Screenshots and the sessions' folders: in this build's folder, or in CX_E2E_OUTPUT.
fs::path Output() {
  const char* output = std::getenv("CX_E2E_OUTPUT");
  return output != nullptr ? output : CX_E2E_OUTPUT;
}
const fs::path kOutput = Output();

const Text kTitle = "澄溪学院成绩计算器";
const Text kNetworkErrorCaption = "网络错误：";
const Text kLoginFailedCaption = "用户名/密码错误：";

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> FolderEntries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// Byte for byte, with a short account of the first difference instead of two whole pages.
::testing::AssertionResult SameBytes(const std::string& saved, const std::string& expected) {
  if (saved == expected) return ::testing::AssertionSuccess();
  size_t at = 0;
  while (at < saved.size() && at < expected.size() && saved[at] == expected[at]) ++at;
  const auto around = [at](const std::string& s) {
    const size_t from = at < 40 ? 0 : at - 40;
    return ::testing::PrintToString(s.substr(from, 120));
  };
  return ::testing::AssertionFailure()
         << "the saved file (" << saved.size() << " bytes) differs from the expected report ("
         << expected.size() << " bytes) from byte " << at << ":\n  saved:    " << around(saved)
         << "\n  expected: " << around(expected);
}

// The proposed name for the local date of the moment.
std::string ProposedNameNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return Utf8FromGbk(ProposedFileName(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday));
}

class EndToEnd : public ::testing::Test {
 protected:
  // The case runs the Windows build under Wine; called from SetUp, it skips the case when no
  // Windows build is given.
  void SetUpUnderWine() {
    if (kWindowsBuild == nullptr) GTEST_SKIP() << "no Windows build in CX_E2E_WINDOWS_BUILD";
    paths_ = &kWinePaths;
  }

  // The display, the server and, under Wine, the prefix; no program yet.
  ProgramSession& Open(const SessionOptions& options) {
    session_ = std::make_unique<ProgramSession>(*paths_, options, Work());
    return *session_;
  }
  ProgramSession& Start(const SessionOptions& options = {}) {
    Open(options).StartProgram();
    return *session_;
  }

  void TearDown() override {
    if (session_ && HasFailure()) std::cerr << "program log:\n" << session_->ProgramLog() << "\n";
    session_.reset();  // every child process ends here, whatever happened
  }

  static std::string CaseName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    return name;
  }
  static fs::path Work() { return kOutput / "work" / CaseName(); }
  // Screenshots stay in the build tree for a look by eye.
  static fs::path ScreenshotFile(const std::string& what) {
    return kOutput / "screenshots" / (CaseName() + "-" + what + ".png");
  }
  // Of the window, or of the whole screen for nullptr.
  void Screenshot(const WindowInfo* window, const std::string& what) {
    session_->X().Screenshot(window, ScreenshotFile(what));
  }

  // Logs the student in with Enter in the password box and waits for the grade window.
  WindowInfo LogIn(const SampleStudent& student,
                   std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const WindowInfo login = session_->WaitForLoginWindow();
    session_->TypeLogin(login, student.number, student.password);
    session_->X().Key("Return");
    return session_->WaitForGradeWindow(limit);
  }

  // Saves to the path and confirms the answer; the folder then holds nothing but the report.
  void SaveAndConfirm(const WindowInfo& grade, const fs::path& path, bool replaces,
                      const std::string& screenshot = "") {
    const std::string dayBefore = ProposedNameNow();  // the click may fall on either day
    const ProgramSession::SaveResult saved = session_->SaveReport(
        grade, path, replaces,
        screenshot.empty() ? fs::path() : ScreenshotFile(screenshot + "-dialog"));
    const std::string dayAfter = ProposedNameNow();
    EXPECT_TRUE(saved.proposedName == dayBefore || saved.proposedName == dayAfter)
        << saved.proposedName << " proposed, not " << dayAfter;
    if (!screenshot.empty()) Screenshot(&saved.answer, screenshot);
    session_->ConfirmBox(saved.answer);
    EXPECT_EQ(FolderEntries(path.parent_path()), std::vector<std::string>{"report.html"});
  }

  // The clipboard holds the GBK text's lines. The X clipboard of a Windows program under Wine
  // has LF where the program put CR LF: there only the lines compare.
  void ExpectClipboard(const Text& gbk) {
    std::string expected = Utf8FromGbk(gbk);
    if (paths_->UnderWine()) {
      for (size_t at; (at = expected.find("\r\n")) != std::string::npos;) expected.erase(at, 1);
    }
    EXPECT_EQ(session_->WaitForClipboard(expected), expected);
  }

  // Esc in the grade window ends the program with exit code 0.
  void CloseWithEscape(const WindowInfo& window) {
    session_->PressEscape(window);
    EXPECT_EQ(session_->Program().WaitForExit(std::chrono::seconds(10)), 0);
  }

  const SessionPaths* paths_ = &kPaths;
  std::unique_ptr<ProgramSession> session_;
};

// --- The three sample students -----------------------------------------------------------------

const std::string kLogin = "/loginAction.do";
const std::string kGrades = "/gradeLnAllAction.do";

enum class LoginBy { EnterInPasswordBox, EnterInNumberBox, Button };

struct StudentCase {
  const char* label;
  size_t student;  // index into the sample students
  LoginBy loginBy;
  // The paths the server saw: the grade page once, the plan pages only for grading words.
  std::vector<std::string> requests;
  // A page without course rows: "成绩页面中没有找到课程记录。" once the window is shown.
  bool noCoursesMessage = false;
  bool underWine = false;  // the Windows build
  int dpi = 96;            // Wine's
};

void PrintTo(const StudentCase& c, std::ostream* out) {
  *out << c.label;
}

class Students : public EndToEnd, public ::testing::WithParamInterface<StudentCase> {
 protected:
  void SetUp() override {
    if (GetParam().underWine) SetUpUnderWine();
  }
};

TEST_P(Students, LogInTickRowsAskForTheEvaluationAndSaveTheReportByteForByte) {
  const SampleStudent& student = sample::SampleStudents().at(GetParam().student);
  ProgramSession& session = Start(SessionOptions{.dpi = GetParam().dpi});
  const WindowInfo login = session.WaitForLoginWindow();
  EXPECT_EQ(login.dpi, GetParam().dpi);
  session.TypeLogin(login, student.number, student.password);
  Screenshot(&login, "login");
  switch (GetParam().loginBy) {
    case LoginBy::EnterInPasswordBox:
      session.X().Key("Return");
      break;
    case LoginBy::EnterInNumberBox:
      session.ClickNumberBox(login);
      session.X().Key("Return");
      break;
    case LoginBy::Button:
      session.ClickLoginButton(login);
      break;
  }
  const WindowInfo grade = session.WaitForGradeWindow();
  if (GetParam().noCoursesMessage) {
    const WindowInfo box = session.WaitForBox(kTitle);
    Screenshot(nullptr, "no-courses");
    session.ConfirmBox(box);
  }
  Screenshot(&grade, "grade");

  // Untick the first two rows with Space; the report was fixed when the window opened.
  session.ClickFirstRow(grade);
  session.X().Key("space");
  session.X().Key("Down");
  session.X().Key("space");
  Screenshot(&grade, "two-rows-unticked");
  std::vector<bool> ticked(student.courses.size(), true);
  for (size_t row = 0; row < 2 && row < ticked.size(); ++row) ticked[row] = false;

  // The list by its context menu, the 绩点换算 table by its button, the list again by Ctrl+C.
  session.CopyByContextMenu(grade);
  ExpectClipboard(ExpectedCourseTable(student.courses, ticked));
  const WindowInfo scales = session.OpenScales(grade);
  Screenshot(&scales, "scales");
  session.ClickCopy(scales);
  ExpectClipboard(ExpectedScaleTable(student.courses, ticked));
  session.PressEscape(scales);
  session.X().WaitUntilGone(session.Program().Pid(), scales.id, "the scales window");
  // The grade window has the keyboard back at once, on the button that opened the window.
  const WindowInfo again = session.OpenScalesAgainBySpace();
  session.PressEscape(again);
  session.X().WaitUntilGone(session.Program().Pid(), again.id, "the scales window");
  session.ClickFirstRow(grade);
  session.X().Key("ctrl+c");
  ExpectClipboard(ExpectedCourseTable(student.courses, ticked));

  session.ClickEvaluation(grade);
  const WindowInfo evaluation = session.WaitForBox(kTitle);
  Screenshot(nullptr, "evaluation");
  session.ConfirmBox(evaluation);

  const fs::path folder = Work() / "reports";
  fs::create_directories(folder);
  SaveAndConfirm(grade, folder / "report", false, "saved");  // the dialog adds ".html"
  EXPECT_TRUE(SameBytes(ReadFile(folder / "report.html"),
                        ExpectedReport(student.courses, sample::GradePage(&student))));
  EXPECT_EQ(session.ServerRequests(), GetParam().requests);

  // Nothing else is open: no other message came while the window opened.
  const std::vector<WindowInfo> shown = session.X().VisibleWindows(session.Program().Pid());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].id, grade.id);
  CloseWithEscape(grade);
}

INSTANTIATE_TEST_SUITE_P(
    E2e, Students,
    ::testing::Values(StudentCase{"Ordinary", 0, LoginBy::EnterInPasswordBox, {kLogin, kGrades}},
                      // The plan entry page has the grade page's path, with another query.
                      StudentCase{"LetterGradesAndSituationAndPolicy",
                                  1,
                                  LoginBy::Button,
                                  {kLogin, kGrades, kGrades, "/lnjhqkAction.do"}},
                      StudentCase{
                          "NoCourses", 2, LoginBy::EnterInNumberBox, {kLogin, kGrades}, true}),
    [](const auto& info) { return std::string(info.param.label); });

// The Windows build: the report it saves is the one the Linux build saves, byte for byte; at
// 144 DPI every click lands on its control scaled.
INSTANTIATE_TEST_SUITE_P(Wine, Students,
                         ::testing::Values(StudentCase{.label = "Ordinary",
                                                       .student = 0,
                                                       .loginBy = LoginBy::EnterInPasswordBox,
                                                       .requests = {kLogin, kGrades},
                                                       .underWine = true},
                                           StudentCase{.label = "LetterGradesAndSituationAndPolicy",
                                                       .student = 1,
                                                       .loginBy = LoginBy::EnterInNumberBox,
                                                       .requests = {kLogin, kGrades, kGrades,
                                                                    "/lnjhqkAction.do"},
                                                       .underWine = true},
                                           StudentCase{.label = "OrdinaryAt144Dpi",
                                                       .student = 0,
                                                       .loginBy = LoginBy::Button,
                                                       .requests = {kLogin, kGrades},
                                                       .underWine = true,
                                                       .dpi = 144}),
                         [](const auto& info) { return std::string(info.param.label); });

// The Win32 layout suite (tests/ui/win32/dpi_test.cpp) with Wine at another DPI: every control at
// its place scaled, every caption whole.
class WineLayout : public EndToEnd, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override { SetUpUnderWine(); }
};

TEST_P(WineLayout, TheWindowsAreLaidOutForWinesDpi) {
  const int dpi = GetParam();
  ProgramSession& session = Open(SessionOptions{.startServer = false, .dpi = dpi});
  const auto [code, log] =
      session.RunToEnd({(fs::path(kWindowsBuild) / "tests/ui/ui_win32_tests.exe").string(),
                        "--gtest_filter=Win32Dpi.*"},
                       "layout-suite.log", std::chrono::seconds(120));
  EXPECT_EQ(code, 0) << log;
  EXPECT_NE(log.find("LoginWindow created at " + std::to_string(dpi) + " DPI"), std::string::npos)
      << "Wine ignored the DPI:\n"
      << log;
}

INSTANTIATE_TEST_SUITE_P(Wine, WineLayout, ::testing::Values(120, 144, 192),
                         [](const auto& info) { return std::to_string(info.param) + "Dpi"; });

// --- https -------------------------------------------------------------------------------------

// The program built for https://localhost:<port>/ against the sample server over https, with a
// certificate from a CA made for the session that only the program trusts: in a mount namespace
// of its own, or under Wine in the prefix's root store for the session.
const SessionPaths kHttpsPaths{.program = CX_E2E_HTTPS_PROGRAM,
                               .sampleServer = CX_SAMPLE_SERVER,
                               .clipboardReader = CX_CLIPBOARD_READER,
                               .port = CX_E2E_HTTPS_PORT,
                               .certificateMaker = CX_MAKE_TEST_CERTIFICATES,
                               .caTruster = CX_WITH_TEST_CA};
SessionPaths WineHttpsPaths() {
  const fs::path build = kWindowsBuild != nullptr ? kWindowsBuild : "";
  SessionPaths paths = kWinePaths;
  paths.program = build / "tests/e2e/chengxi-grades-e2e-https.exe";
  paths.port = CX_E2E_HTTPS_PORT;
  paths.certificateMaker = CX_MAKE_TEST_CERTIFICATES;
  paths.caTruster = build / "tests/web/wininet_trust_test_ca.exe";
  return paths;
}
const SessionPaths kWineHttpsPaths = WineHttpsPaths();

// The Linux build (false) or the Windows build under Wine (true).
class Https : public EndToEnd, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    if (GetParam()) SetUpUnderWine();
    paths_ = GetParam() ? &kWineHttpsPaths : &kHttpsPaths;
  }
};

TEST_P(Https, LogsInAndSavesTheReportByteForByte) {
  const SampleStudent& student = sample::SampleStudents().front();
  ProgramSession& session = Start(SessionOptions{.https = true});
  const WindowInfo grade = LogIn(student);
  Screenshot(&grade, "grade");
  const fs::path folder = Work() / "reports";
  fs::create_directories(folder);
  SaveAndConfirm(grade, folder / "report.html", false);
  EXPECT_TRUE(SameBytes(ReadFile(folder / "report.html"),
                        ExpectedReport(student.courses, sample::GradePage(&student))));
  EXPECT_EQ(session.ServerRequests(), (std::vector<std::string>{kLogin, kGrades}));
  CloseWithEscape(grade);
}

INSTANTIATE_TEST_SUITE_P(E2e, Https, ::testing::Values(false),
                         [](const auto&) { return std::string("Linux"); });
INSTANTIATE_TEST_SUITE_P(Wine, Https, ::testing::Values(true),
                         [](const auto&) { return std::string("Windows"); });

TEST_F(EndToEnd, ACertificateNobodyTrustsIsReportedAndTheLoginWindowStays) {
  const SampleStudent& student = sample::SampleStudents().front();
  paths_ = &kHttpsPaths;
  ProgramSession& session = Start(SessionOptions{.https = true, .programTrustsTestCa = false});
  const WindowInfo login = session.WaitForLoginWindow();
  session.TypeLogin(login, student.number, student.password);
  session.X().Key("Return");
  const WindowInfo box = session.WaitForBox(kNetworkErrorCaption);
  Screenshot(nullptr, "certificate");
  session.ConfirmBox(box);
  EXPECT_TRUE(session.ServerRequests().empty());  // the login path never left the program
  const std::vector<WindowInfo> shown = session.X().VisibleWindows(session.Program().Pid());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].id, login.id);
  session.PressEscape(login);
  EXPECT_EQ(session.Program().WaitForExit(std::chrono::seconds(10)), 0);
}

// --- Login window ------------------------------------------------------------------------------

TEST_F(EndToEnd, WrongPasswordIsReportedAndTheRightOneThenLogsIn) {
  const SampleStudent& student = sample::SampleStudents().front();
  ProgramSession& session = Start();
  const WindowInfo login = session.WaitForLoginWindow();
  session.TypeLogin(login, student.number, student.password + "x");
  session.X().Key("Return");
  const WindowInfo box = session.WaitForBox(kLoginFailedCaption);
  Screenshot(nullptr, "wrong-password");
  session.ConfirmBox(box);

  // The login window is still there for another try.
  session.TypeLogin(login, student.number, student.password);
  session.X().Key("Return");
  CloseWithEscape(session.WaitForGradeWindow());
}

TEST_F(EndToEnd, EscInTheLoginWindowEndsTheProgramWithCodeZero) {
  ProgramSession& session = Start();
  const WindowInfo login = session.WaitForLoginWindow();
  session.PressEscape(login);
  EXPECT_EQ(session.Program().WaitForExit(std::chrono::seconds(10)), 0);
}

TEST_F(EndToEnd, NoServerIsANetworkErrorAndTheLoginWindowStays) {
  ProgramSession& session = Start(SessionOptions{.startServer = false});
  const WindowInfo login = session.WaitForLoginWindow();
  session.TypeLogin(login, "2020110101", "123456");
  session.X().Key("Return");
  const WindowInfo box = session.WaitForBox(kNetworkErrorCaption);
  Screenshot(nullptr, "no-server");
  session.ConfirmBox(box);
  const std::vector<WindowInfo> shown = session.X().VisibleWindows(session.Program().Pid());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].id, login.id);
  session.PressEscape(login);
  EXPECT_EQ(session.Program().WaitForExit(std::chrono::seconds(10)), 0);
}

// The request waits, but the window still answers: Esc closes it, the end of the program
// abandons the stalled request, and the process ends with 0 at once, while the server still
// holds the request open. A student may wait 200 ms for it; the bound below leaves room for
// xdotool's own start and a loaded CI machine, and the time measured is printed.
TEST_F(EndToEnd, EscWhileTheLoginAnswerStallsEndsTheProgramAtOnce) {
  const SampleStudent& student = sample::SampleStudents().front();
  ProgramSession& session = Start(SessionOptions{.fault = "stall-login"});
  const WindowInfo login = session.WaitForLoginWindow();
  session.TypeLogin(login, student.number, student.password);
  session.X().Key("Return");
  session.WaitForServerRequests(1);
  Screenshot(&login, "waiting");
  session.X().Focus(login);
  const auto pressed = std::chrono::steady_clock::now();
  session.X().Key("Escape");
  EXPECT_EQ(session.Program().WaitForExit(std::chrono::seconds(10)), 0);
  const auto ended = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - pressed);
  std::cout << "Esc to the end of the process: " << ended.count() << " ms\n";
  EXPECT_LT(ended, std::chrono::milliseconds(1000));
}

// --- The server's faults -----------------------------------------------------------------------

struct FaultCase {
  const char* label;
  const char* fault;
  // The courses the list must hold and the page the report must end with, from the data.
  std::vector<SampleCourse> (*courses)(const SampleStudent&);
  Text (*page)(const SampleStudent&);
  // The caption of the message once the window is shown: the network error's for no page at all
  // ("未能获取成绩列表，请稍后重试。"), the program's title for a page without course rows
  // ("成绩页面中没有找到课程记录。"); nullptr for none.
  const Text* message;
  int secondsToGradeWindow;
};

std::vector<SampleCourse> AllCourses(const SampleStudent& s) {
  return s.courses;
}
std::vector<SampleCourse> NoCourses(const SampleStudent&) {
  return {};
}
std::vector<SampleCourse> FirstCourse(const SampleStudent& s) {
  return {s.courses.front()};
}
Text WholePage(const SampleStudent& s) {
  return sample::GradePage(&s);
}
Text NoPage(const SampleStudent&) {
  return "";
}
// The page up to the zero byte that the server puts before the second course row.
Text PageUpToSecondRow(const SampleStudent& s) {
  const Text page = sample::GradePage(&s);
  return page.substr(0, page.find(sample::kGradeRowMarker, page.find(sample::kGradeRowMarker) + 1));
}
// Two bytes that are no GBK character after the first course name.
Text PageWithInvalidGbk(const SampleStudent& s) {
  Text page = sample::GradePage(&s);
  const Text& name = s.courses.front().name;
  return page.insert(page.find(name) + name.size(), "\xFF\x80");
}
Text PageWithoutRows(const SampleStudent&) {
  SampleStudent withoutCourses;
  return sample::GradePage(&withoutCourses);
}
Text ServerErrorPage(const SampleStudent&) {
  return sample::ServerErrorPage();
}

void PrintTo(const FaultCase& c, std::ostream* out) {
  *out << c.label;
}

class Faults : public EndToEnd, public ::testing::WithParamInterface<FaultCase> {};

// The program neither crashes nor hangs: the grade window opens (with the network message when
// nothing came, with the no-courses message when a page without course rows came), and saving
// over an earlier report replaces it whole with what did come.
TEST_P(Faults, StudentSeesWhatCameAndTheSavedReportReplacesTheOldOneWhole) {
  const FaultCase& c = GetParam();
  const SampleStudent& student = sample::SampleStudents().front();
  const fs::path folder = Work() / "reports";
  ProgramSession& session = Start(SessionOptions{.fault = c.fault});
  fs::create_directories(folder);
  std::ofstream(folder / "report.html", std::ios::binary) << "an earlier report\n";

  const WindowInfo grade = LogIn(student, std::chrono::seconds(c.secondsToGradeWindow));
  if (c.message != nullptr) {
    const WindowInfo box = session.WaitForBox(*c.message);
    Screenshot(nullptr, "message");
    session.ConfirmBox(box);
  }
  Screenshot(&grade, "grade");

  SaveAndConfirm(grade, folder / "report.html", true);
  EXPECT_TRUE(SameBytes(ReadFile(folder / "report.html"),
                        ExpectedReport(c.courses(student), c.page(student))));
  CloseWithEscape(grade);
}

INSTANTIATE_TEST_SUITE_P(
    E2e, Faults,
    ::testing::Values(
        FaultCase{"NoCourseRows", "no-rows", NoCourses, PageWithoutRows, &kTitle, 20},
        FaultCase{"Status500", "500", NoCourses, ServerErrorPage, &kTitle, 20},
        FaultCase{"LongHeaderBlock", "long-header", AllCourses, WholePage, nullptr, 20},
        FaultCase{"ZeroByte", "zero-byte", FirstCourse, PageUpToSecondRow, nullptr, 20},
        FaultCase{"InvalidGbk", "invalid-gbk", AllCourses, PageWithInvalidGbk, nullptr, 20},
        FaultCase{"CloseMidBody", "close-mid-body", NoCourses, NoPage, &kNetworkErrorCaption, 20},
        // The exchange gives up after 30 s without a byte.
        FaultCase{"StallMidBody", "stall", NoCourses, NoPage, &kNetworkErrorCaption, 45},
        FaultCase{"RedirectToAnotherPort", "redirect-other-port", AllCourses, WholePage, nullptr,
                  20}),
    [](const auto& info) { return std::string(info.param.label); });

// --- A save that fails -------------------------------------------------------------------------

TEST_F(EndToEnd, FailedSaveKeepsTheEarlierReportAndTheNextSaveSucceeds) {
  const SampleStudent& student = sample::SampleStudents().front();
  const fs::path folder = Work() / "reports";
  ProgramSession& session = Start(SessionOptions{.ignoreFileSizeSignal = true});
  fs::create_directories(folder);
  const std::string earlier = "an earlier report\n";
  std::ofstream(folder / "report.html", std::ios::binary) << earlier;
  const WindowInfo grade = LogIn(student);

  // A file size limit below the report's size: the write fails as on a full disk, even for root.
  // Only the soft limit: raising it again needs no privilege.
  rlimit before{};
  ASSERT_EQ(prlimit(session.Program().Pid(), RLIMIT_FSIZE, nullptr, &before), 0);
  const rlimit small{1024, before.rlim_max};
  ASSERT_EQ(prlimit(session.Program().Pid(), RLIMIT_FSIZE, &small, nullptr), 0);
  SaveAndConfirm(grade, folder / "report.html", true, "save-failed");
  EXPECT_EQ(ReadFile(folder / "report.html"), earlier);

  ASSERT_EQ(prlimit(session.Program().Pid(), RLIMIT_FSIZE, &before, nullptr), 0);
  SaveAndConfirm(grade, folder / "report.html", true);
  EXPECT_TRUE(SameBytes(ReadFile(folder / "report.html"),
                        ExpectedReport(student.courses, sample::GradePage(&student))));
  CloseWithEscape(grade);
}

// Root could replace the file all the same; the program checks its mode bits and leaves it.
TEST_F(EndToEnd, SavingOverAReadOnlyReportFailsAndLeavesItUntouched) {
  const SampleStudent& student = sample::SampleStudents().front();
  const fs::path folder = Work() / "reports";
  Start();
  fs::create_directories(folder);
  const std::string earlier = "an earlier report\n";
  std::ofstream(folder / "report.html", std::ios::binary) << earlier;
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  fs::permissions(folder / "report.html", readOnly);
  const WindowInfo grade = LogIn(student);

  SaveAndConfirm(grade, folder / "report.html", true, "read-only");
  EXPECT_EQ(ReadFile(folder / "report.html"), earlier);
  EXPECT_EQ(fs::status(folder / "report.html").permissions() & fs::perms::all, readOnly);
  CloseWithEscape(grade);
}

}  // namespace
}  // namespace e2e
