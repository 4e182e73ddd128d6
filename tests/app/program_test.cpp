// The program's routines over an in-memory shell and a scripted server: the login road, the grade
// window's load, the report, saving and the end of the program.
#include "app/program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <vector>

#include "tests/support/fake_shell.h"
#include "tests/support/grade_fixtures.h"

namespace app {
namespace {

using support::FakeShell;
using text::Text;
using ui::Window;

// The grade page is scripted under this exact path, and tests count requests for it to learn how
// often the grades were fetched.
const Text kGradePath = "gradeLnAllAction.do?type=ln&oper=sxinfo&lnsxdm=001";
const Text kTitle = "澄溪学院成绩计算器";

// Answers the program's page requests: the login by its path prefix, other pages by path; an
// empty answer comes with the reason the exchange failed.
struct ScriptedServer {
  // Answered to any path that starts with "loginAction.do?", whatever its query, so every login
  // gets this page unless a case replaces it.
  Text loginAnswer = "<html>欢迎</html>";
  std::map<Text, Text> pages;
  // Given with every empty answer, including a login answer a case emptied; a non-empty answer
  // always carries kNone.
  web::ExchangeFailure failure = web::ExchangeFailure::kNoAnswer;
  // Every path asked for, in order and with repeats, so tests can check both which exchanges
  // happened and how many.
  std::vector<Text> requests;
  std::function<void()> duringRequest;  // runs inside the wait, like the event pump

  // One exchange: record the path, run the pending hook, then pick the page. The hook is moved out
  // and cleared before it runs, so it runs once, and it may install the next hook without that one
  // being wiped afterwards, which is how the plan-page test nests three.
  FetchedPage operator()(const Text& path) {
    requests.push_back(path);
    if (duringRequest) {
      auto hook = std::move(duringRequest);
      duringRequest = nullptr;
      hook();
    }
    const auto found = pages.find(path);
    // The login prefix is checked before the page map. Any other path missing from the map gets an
    // empty page, which then carries `failure`; for example, an unscripted "planPage.jsp" comes
    // back empty with kNoAnswer unless a case changed the reason.
    const Text page = path.rfind("loginAction.do?", 0) == 0 ? loginAnswer
                      : found == pages.end()                ? Text()
                                                            : found->second;
    return {page, page.empty() ? failure : web::ExchangeFailure::kNone};
  }
  // Counts exact matches only, so a path whose query differs by one character is counted apart.
  int Count(const Text& path) const {
    return static_cast<int>(std::count(requests.begin(), requests.end(), path));
  }
};

// Fills the login form and clicks its button.
void LogInOn(FakeShell& shell, const Text& number, const Text& password) {
  shell.SetText(Window::Login, "编辑框1", number);
  shell.SetText(Window::Login, "编辑框2", password);
  // The click runs the whole login before it returns, so the tests read requests and messages
  // right after it.
  shell.Click(Window::Login, "按钮1");
}

// A program of its own on a fresh shell and server, for one row of a table: the login window is
// loaded, and the server answers as the row sets it up.
struct FreshRun {
  // Runs after every member below is built, so the program and its registration already exist when
  // the login window loads.
  FreshRun() { shell.LoadWindow(Window::Login); }

  FakeShell shell;
  ScriptedServer server;
  // Members are built in declaration order: the shell and server before the program, whose lambda
  // reaches `server` through `this` at each call, and the registration last.
  Program program{shell, [this](const Text& path) { return server(path); }};
  // No exit routine here, unlike the fixture's registration, so a FreshRun never releases the
  // program's texts.
  const ui::ShellRegistration registration{shell, program, nullptr};
};

class ProgramTest : public ::testing::Test {
 protected:
  // `program` is initialised here but still after `shell` and `server`, the members declared
  // before it; the window is loaded only in the body, once everything exists.
  ProgramTest() : program(shell, [this](const Text& path) { return server(path); }) {
    shell.LoadWindow(Window::Login);
    // The default three courses give 82 as the required average, (3·90+2·70)/5 = 410/5, and 82.5
    // over all of them, (270+140+85)/6 = 495/6.
    server.pages[kGradePath] =
        support::GradePage(std::vector<support::FixtureCourse>{{"高等数学", "3", "必修", "90"},
                                                               {"大学英语", "2", "必修", "70"},
                                                               {"音乐欣赏", "1", "选修", "85"}});
  }

  // A 10-byte number and a 6-byte password, both of which pass the form check.
  void LogIn(const Text& number = "2014000001", const Text& password = "secret") {
    LogInOn(shell, number, password);
  }

  Text Label(const char* name) const { return shell.GetText(Window::Grade, name); }

  FakeShell shell;
  ScriptedServer server;
  Program program;
  // The exit routine releases the program's texts; the closing test checks that it runs exactly
  // once and that both texts are empty afterwards.
  const ui::ShellRegistration registration{shell, program,
                                           [this] { program.ReleaseProgramTexts(); }};
};

TEST_F(ProgramTest, FormCheckCountsGbkBytesAndSendsNothingWhenBadlyFormed) {
  struct Case {
    Text number, password;
    bool wellFormed;
  } cases[] = {
      {"2014000001", "123456", true},    {"2014000001234", "123456", true},
      {"201400001", "123456", false},    {"20140000011", "123456", false},
      {"201400000112", "123456", false}, {"20140000011234", "123456", false},
      {"2014000001", "12345", false},    {"", "", false},
      {"2014000001", "密码好", true},    {"五个汉字啊", "123456", true},
      {"2014000001 ", "123456", false},  // typed as it stands: no trimming
  };
  // Each row gets its own FreshRun, so the request count and the message list start empty. The
  // login answer is the wrong-password phrase, so a well-formed row yields one request and that
  // phrase, and a badly formed row yields no request and the format message. Numbers pass at 10 or
  // 13 bytes and fail at 9, 11, 12 and 14. "五个汉字啊" is five two-byte GBK characters, 10 bytes, so
  // it passes; "密码好" is 6 bytes, like "123456", while "12345" is too short.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number + " / " + c.password);
    FreshRun run;
    FakeShell& fresh = run.shell;
    run.server.loginAnswer = "您的密码不正确，请您重新输入！";
    LogInOn(fresh, c.number, c.password);
    EXPECT_EQ(run.server.requests.size(), c.wellFormed ? 1u : 0u);
    ASSERT_EQ(fresh.Messages().size(), 1u);
    if (c.wellFormed) {
      EXPECT_EQ(fresh.Messages()[0].text, "您的密码不正确，请您重新输入！");
    } else {
      EXPECT_EQ(fresh.Messages()[0].text, "您的用户名/密码格式有误，请检查后重试。");
      EXPECT_EQ(fresh.Messages()[0].icon, 16);
      EXPECT_EQ(fresh.Messages()[0].caption, "输入错误：");
    }
    EXPECT_TRUE(fresh.IsVisible(Window::Login));
  }
}

TEST_F(ProgramTest, FailureAnswersShowTheirPhraseAndKeepTheLoginWindow) {
  using enum web::ExchangeFailure;
  struct Case {
    Text answer;
    web::ExchangeFailure why;  // of an empty answer
    Text message, caption;
  } cases[] = {
      {"<p>您的密码不正确，请您重新输入！</p>", kNone, "您的密码不正确，请您重新输入！",
       "用户名/密码错误："},
      {"<p>你输入的证件号不存在，请您重新输入！</p>", kNone, "你输入的证件号不存在，请您重新输入！",
       "用户名/密码错误："},
      // Both phrases: only the wrong password is reported.
      {"你输入的证件号不存在，请您重新输入！您的密码不正确，请您重新输入！", kNone,
       "您的密码不正确，请您重新输入！", "用户名/密码错误："},
      // No answer at all is no login; a certificate that fails says so.
      {"", kNoAnswer, "无法连接教务处系统，请检查网络后重试。", "网络错误："},
      {"", kTimeOut, "无法连接教务处系统，请检查网络后重试。", "网络错误："},
      {"", kNone, "无法连接教务处系统，请检查网络后重试。", "网络错误："},
      {"", kCertificate, "无法验证教务处系统的证书，连接已取消。", "网络错误："},
  };
  // An empty login answer is a network error whatever its reason, even kNone; only kCertificate
  // changes the text. The password box keeps "secret", so the student can try again without
  // retyping.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer + " / " + c.message);
    FreshRun run;
    FakeShell& fresh = run.shell;
    run.server.loginAnswer = c.answer;
    run.server.failure = c.why;
    LogInOn(fresh, "2014000001", "secret");
    ASSERT_EQ(fresh.Messages().size(), 1u);
    EXPECT_EQ(fresh.Messages()[0].text, c.message);
    EXPECT_EQ(fresh.Messages()[0].icon, 16);
    EXPECT_EQ(fresh.Messages()[0].caption, c.caption);
    EXPECT_TRUE(fresh.IsVisible(Window::Login));
    EXPECT_FALSE(fresh.IsLoaded(Window::Grade));
    EXPECT_EQ(fresh.GetText(Window::Login, "编辑框2"), "secret");
  }
}

TEST_F(ProgramTest, LoginPathCarriesTheValuesPercentEncoded) {
  LogIn("2014000001", "a&b c#+%密");
  ASSERT_FALSE(server.requests.empty());
  // & becomes %26, a space %20, # %23, + %2B and % %25; the last character goes out as two escaped
  // bytes, its GBK length.
  EXPECT_EQ(server.requests[0], "loginAction.do?zjh=2014000001&mm=a%26b%20c%23%2B%25%C3%DC");
}

TEST_F(ProgramTest, EnterInEitherBoxLogsInWhateverTheModifiersAndOtherKeysDoNothing) {
  shell.SetText(Window::Login, "编辑框1", "2014000001");
  shell.SetText(Window::Login, "编辑框2", "secret");
  // Two other key codes in either box send nothing; code 13 with the shift flag set still logs in,
  // and that one press makes both requests.
  shell.PressKey(Window::Login, "编辑框1", 65);
  shell.PressKey(Window::Login, "编辑框2", 9);
  EXPECT_TRUE(server.requests.empty());
  shell.PressKey(Window::Login, "编辑框2", 13, /*shift*/ 1);
  EXPECT_EQ(server.requests.size(), 2u);  // the login and the grade page
  EXPECT_TRUE(shell.IsLoaded(Window::Grade));
}

TEST_F(ProgramTest, SuccessfulLoginOpensTheGradeWindowWithEveryCourseTicked) {
  LogIn();
  EXPECT_FALSE(shell.IsVisible(Window::Login));
  EXPECT_TRUE(shell.IsLoaded(Window::Login));  // hidden, not destroyed
  EXPECT_TRUE(shell.IsVisible(Window::Grade));
  EXPECT_TRUE(shell.Messages().empty());
  ASSERT_EQ(shell.ListRowCount(), 3);
  for (int row = 0; row < 3; ++row) EXPECT_TRUE(shell.ListTicked(row));
  EXPECT_TRUE(shell.IsSelectAllTicked());
  // The required points follow the same weights: (3·3.8+2·2.2)/5 = 15.8/5 = 3.16. Over all courses
  // it is (11.4+4.4+3.6)/6 = 19.4/6, shown to twelve decimals.
  EXPECT_EQ(Label("标签1"), "您的必修加权平均分：82");
  EXPECT_EQ(Label("标签4"), "您的必修加权学分绩点：3.16");
  EXPECT_EQ(Label("标签2"), "您的全科加权平均分：82.5");
  EXPECT_EQ(Label("标签5"), "您的全科加权学分绩点：3.233333333333");
  // With every row ticked the selected results equal the all-course ones.
  EXPECT_EQ(Label("标签3"), "选择科目加权平均分：82.5");
  EXPECT_EQ(Label("标签6"), "选择科目加权学分绩点：3.233333333333");
}

TEST_F(ProgramTest, TellsTheShellTheWidestCaptionsOfEachResultLabelBeforeAnyWindow) {
  FakeShell fresh;
  // Constructing a Program is enough for it to hand the shell the widest captions; no window is
  // loaded, as the final check on `fresh` shows. The shown captions are then read from the
  // fixture's own shell after LogIn.
  const Program told(fresh, [](const Text&) { return Text(); });
  const std::vector<ui::ControlCaption> widest = fresh.WidestCaptions(Window::Grade);
  LogIn();
  // Each label's widest captions begin as its caption does, up to the number.
  std::map<Text, int> perLabel;
  for (const ui::ControlCaption& c : widest) {
    const Text shown = Label(c.control.c_str());
    const size_t colon = shown.find("：");
    ASSERT_NE(colon, Text::npos) << c.control;
    const size_t prefix = colon + 2;  // the full-width colon's two bytes
    EXPECT_EQ(c.caption.substr(0, prefix), shown.substr(0, prefix)) << c.control;
    ++perLabel[c.control];
  }
  EXPECT_EQ(perLabel.size(), 6u);
  // At least two captions per label: one with a number and the one ending in "无".
  for (const auto& [label, count] : perLabel) EXPECT_GE(count, 2) << label << ": and \"无\"";
  EXPECT_FALSE(fresh.IsLoaded(Window::Login));
}

TEST_F(ProgramTest, ReportIsTheSummaryParagraphFollowedByTheGradePageByteForByte) {
  LogIn();
  // The summary holds only the required and all-course results, separated by single spaces; the
  // selected pair is left out of the report.
  EXPECT_EQ(program.ReportText(),
            "<P><B>您的必修加权平均分：82 您的必修加权学分绩点：3.16 "
            "您的全科加权平均分：82.5 您的全科加权学分绩点：3.233333333333</B></P>" +
                server.pages[kGradePath]);
}

TEST_F(ProgramTest, EmptyGradePageStillOpensTheWindowThenSaysSo) {
  const struct {
    web::ExchangeFailure why;
    Text message;
  } cases[] = {
      {web::ExchangeFailure::kNoAnswer, "未能获取成绩列表，请稍后重试。"},
      {web::ExchangeFailure::kTimeOut, "未能获取成绩列表，请稍后重试。"},
      {web::ExchangeFailure::kCertificate, "无法验证教务处系统的证书，连接已取消。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    FreshRun run;
    FakeShell& fresh = run.shell;
    run.server.failure = c.why;
    bool windowShown = false;
    // The hook records whether the grade window was already visible when the message arrived,
    // which proves the order: window first, message second.
    fresh.OnMessage(
        [&](const FakeShell::Message&) { windowShown = fresh.IsVisible(Window::Grade); });
    LogInOn(fresh, "2014000001", "secret");
    EXPECT_TRUE(windowShown);
    EXPECT_TRUE(fresh.IsVisible(Window::Grade));
    EXPECT_EQ(fresh.ListRowCount(), 0);
    EXPECT_TRUE(fresh.IsSelectAllTicked());
    EXPECT_EQ(fresh.GetText(Window::Grade, "标签1"), "");
    // With no courses all four results are empty, leaving only the three spaces that separate
    // them.
    EXPECT_EQ(run.program.ReportText(), "<P><B>   </B></P>");
    ASSERT_EQ(fresh.Messages().size(), 1u);
    EXPECT_EQ(fresh.Messages()[0].text, c.message);
    EXPECT_EQ(fresh.Messages()[0].icon, 16);
    EXPECT_EQ(fresh.Messages()[0].caption, "网络错误：");
  }
}

// Departure 14: a page that is not empty but holds no course row says so once the window shows.
TEST_F(ProgramTest, PageWithoutCoursesGivesTheBlankParagraphThenSaysSo) {
  // Three non-empty pages that yield no course row; none of them should count as a failed
  // exchange.
  const Text pages[] = {
      support::GradePage(std::vector<support::FixtureCourse>{}),  // a student without grades
      "<html>请登录</html>",                                      // the login page again
      // A row marker whose row holds too few lines to be a course.
      support::GradePage(std::vector<Text>{support::GradeRow(std::vector<Text>{"a", "b"})}),
  };
  for (const Text& page : pages) {
    SCOPED_TRACE(page);
    FreshRun run;
    FakeShell& fresh = run.shell;
    run.server.pages[kGradePath] = page;
    bool windowShown = false;
    fresh.OnMessage(
        [&](const FakeShell::Message&) { windowShown = fresh.IsVisible(Window::Grade); });
    LogInOn(fresh, "2014000001", "secret");

    EXPECT_TRUE(fresh.IsVisible(Window::Grade));
    EXPECT_EQ(fresh.ListRowCount(), 0);
    EXPECT_TRUE(fresh.IsSelectAllTicked());
    EXPECT_EQ(fresh.GetText(Window::Grade, "标签1"), "");
    // Unlike an empty answer, a page that did arrive is still appended to the report after the
    // blank paragraph.
    EXPECT_EQ(run.program.ReportText(), "<P><B>   </B></P>" + page);
    ASSERT_EQ(fresh.Messages().size(), 1u);
    EXPECT_EQ(fresh.Messages()[0].text, "成绩页面中没有找到课程记录。");
    EXPECT_EQ(fresh.Messages()[0].icon, 64);
    EXPECT_EQ(fresh.Messages()[0].caption, "澄溪学院成绩计算器");
    EXPECT_TRUE(windowShown) << "the message comes after the window is on screen";
  }
}

TEST_F(ProgramTest, PageWithCoursesSaysNothing) {
  LogIn();
  EXPECT_EQ(shell.ListRowCount(), 3);
  EXPECT_TRUE(shell.Messages().empty());
}

TEST_F(ProgramTest, SecondLoginDuringTheWaitOpensOneGradeWindowAndFetchesTheGradesOnce) {
  shell.SetText(Window::Login, "编辑框1", "2014000001");
  shell.SetText(Window::Login, "编辑框2", "secret");
  // The hook clicks the login button a second time while the first login request is waiting; the
  // program must load the grade window once and fetch the grades once.
  server.duringRequest = [this] { shell.Click(Window::Login, "按钮1"); };
  shell.Click(Window::Login, "按钮1");
  EXPECT_EQ(shell.LoadCount(Window::Grade), 1);
  EXPECT_EQ(server.Count(kGradePath), 1);
  EXPECT_EQ(shell.ListRowCount(), 3);
  EXPECT_FALSE(shell.IsVisible(Window::Login));
}

TEST_F(ProgramTest, ClosingTheLoginWindowDuringTheWaitOpensNoGradeWindow) {
  shell.SetText(Window::Login, "编辑框1", "2014000001");
  shell.SetText(Window::Login, "编辑框2", "secret");
  // Hiding the login window while the login request waits abandons that login: no grade window and
  // no grade request follow.
  server.duringRequest = [this] { shell.SetVisible(Window::Login, false); };
  shell.Click(Window::Login, "按钮1");
  EXPECT_FALSE(shell.IsLoaded(Window::Grade));
  EXPECT_EQ(server.Count(kGradePath), 0);
}

TEST_F(ProgramTest, SelectAllTicksAndUnticksEveryRowWithoutRecomputing) {
  LogIn();
  const Text before3 = Label("标签3"), before6 = Label("标签6");
  // Select-all unticks all three rows but leaves the selected labels as they were, since ticking
  // through it does not recompute.
  shell.ClickSelectAll();
  for (int row = 0; row < 3; ++row) EXPECT_FALSE(shell.ListTicked(row));
  EXPECT_EQ(Label("标签3"), before3);
  EXPECT_EQ(Label("标签6"), before6);
  // A user's toggle of one row recomputes over the ticked rows only.
  shell.ToggleRow(0);
  EXPECT_EQ(Label("标签3"), "选择科目加权平均分：90");
  EXPECT_EQ(Label("标签6"), "选择科目加权学分绩点：3.8");
  shell.ClickSelectAll();
  for (int row = 0; row < 3; ++row) EXPECT_TRUE(shell.ListTicked(row));
  // Select-all ticks every row again, yet 标签3 keeps the 90 from the last toggle.
  EXPECT_EQ(Label("标签3"), "选择科目加权平均分：90");
}

TEST_F(ProgramTest, EvaluationIsShownWithTheInformationIconAndTheWindowTitle) {
  LogIn();
  // Each click shows the evaluation once, so two clicks give two messages; only the first is
  // checked in full.
  shell.Click(Window::Grade, "按钮1");
  shell.Click(Window::Grade, "按钮1");
  ASSERT_EQ(shell.Messages().size(), 2u);
  EXPECT_EQ(shell.Messages()[0].text,
            "你的成绩评价为：良(B)"
            "。\r\n你是个开拓进取的孩子，已经深谙学习之道，相信你会在这条路上越走越远。"
            "记住，天使与你同在，放手拼搏吧。");
  EXPECT_EQ(shell.Messages()[0].icon, 64);
  EXPECT_EQ(shell.Messages()[0].caption, kTitle);
}

// --- 绩点换算 and the copies for a spreadsheet -------------------------------------------------

// The table of 高等数学 (3 credits, 90), 大学英语 (2, 70) and 音乐欣赏 (1, 85, 选修) with 大学英语
// unticked: required over the first two, all over the three, ticked over the first and the third.
const Text kScaleTableText =
    "算法\t必修课程\t全部课程\t选择课程\r\n"
    "加权平均分\t82\t82.5\t88.75\r\n"
    "本校绩点\t3.16\t3.233333333333\t3.75\r\n"
    "标准4.0\t3.2\t3.166666666667\t3.75\r\n"
    "改进4.0(1)\t3.6\t3.666666666667\t4\r\n"
    "改进4.0(2)/WES\t3.2\t3.333333333333\t4\r\n"
    "北大4.0\t3.2\t3.283333333333\t3.925\r\n"
    "北大公式\t3.2125\t3.2734375\t3.75390625\r\n"
    "加拿大4.3\t3.78\t3.816666666667\t4.225\r\n"
    "中科大4.3\t3.2\t3.283333333333\t3.925\r\n"
    "上海交大4.3\t3.48\t3.516666666667\t3.925\r\n";

TEST_F(ProgramTest, ScaleButtonOpensTheTableOverTheTickedRowsModalAndItsButtonsCopyAndClose) {
  LogIn();
  // Unticking 大学英语 leaves 3+1 credits: (270+85)/4 = 88.75 and (11.4+3.6)/4 = 3.75, the last column
  // of kScaleTableText.
  shell.ToggleRow(1);
  shell.Click(Window::Grade, "按钮3");
  ASSERT_TRUE(shell.IsVisible(Window::Scale));
  // The scale window is modal: the grade window takes no input until it closes.
  EXPECT_FALSE(shell.TakesInput(Window::Grade));
  const auto rows = shell.ListRows(Window::Scale, "超级列表框1");
  ASSERT_EQ(rows.size(), 10u);
  // The first two rows are the six labels' numbers.
  const std::pair<const char*, Text> labels[] = {
      {"标签1", "您的必修加权平均分：" + rows[0].cells[1]},
      {"标签2", "您的全科加权平均分：" + rows[0].cells[2]},
      {"标签3", "选择科目加权平均分：" + rows[0].cells[3]},
      {"标签4", "您的必修加权学分绩点：" + rows[1].cells[1]},
      {"标签5", "您的全科加权学分绩点：" + rows[1].cells[2]},
      {"标签6", "选择科目加权学分绩点：" + rows[1].cells[3]},
  };
  for (const auto& [label, caption] : labels) EXPECT_EQ(Label(label), caption) << label;

  shell.Click(Window::Scale, "按钮1");
  EXPECT_EQ(shell.Clipboard(), kScaleTableText);
  // The clipboard is emptied so that the copy made by the keys can be told from the button's.
  shell.CopyToClipboard("");
  shell.PressCopyKeys(Window::Scale, "按钮2");  // Ctrl+C anywhere in the window
  EXPECT_EQ(shell.Clipboard(), kScaleTableText);

  shell.Click(Window::Scale, "按钮2");
  // 按钮2 unloads only the scale window; the grade window takes input again and the program does not
  // end.
  EXPECT_FALSE(shell.IsLoaded(Window::Scale));
  EXPECT_TRUE(shell.IsVisible(Window::Grade));
  EXPECT_TRUE(shell.TakesInput(Window::Grade));
  EXPECT_FALSE(shell.Ending());
  EXPECT_TRUE(shell.Messages().empty());
  EXPECT_EQ(Label("标签3"), "选择科目加权平均分：88.75");
}

// Select-all changes the ticks but not the labels; the table says what holds when it opens.
TEST_F(ProgramTest, ScaleWindowTakesTheTicksAsTheyAreWhenItOpens) {
  LogIn();
  shell.ClickSelectAll();
  shell.Click(Window::Grade, "按钮3");
  for (const auto& row : shell.ListRows(Window::Scale, "超级列表框1")) {
    // With every row unticked, all ten rows show "无" in the selection column, while 标签3 still
    // holds its value from the login.
    EXPECT_EQ(row.cells[3], "无") << row.cells[0];
  }
  EXPECT_EQ(Label("标签3"), "选择科目加权平均分：82.5");
  shell.PressKey(Window::Scale, "超级列表框1", 27);  // Esc closes this window only
  EXPECT_FALSE(shell.IsLoaded(Window::Scale));
  EXPECT_TRUE(shell.IsLoaded(Window::Grade));

  shell.ToggleRow(0);
  shell.Click(Window::Grade, "按钮3");
  const auto rows = shell.ListRows(Window::Scale, "超级列表框1");
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows[0].cells[3], "90");
  EXPECT_EQ(rows[1].cells[3], "3.8");
  EXPECT_EQ(rows[2].cells, (std::vector<Text>{"标准4.0", "3.2", "3.166666666667", "4"}));
  // The window is loaded anew on each open, which is why it sees the ticks as they stand at that
  // moment.
  EXPECT_EQ(shell.LoadCount(Window::Scale), 2);
}

TEST_F(ProgramTest, CtrlCAndTheContextMenuCopyTheCourseListAsShown) {
  LogIn();
  shell.ToggleRow(1);
  // Columns are tick (是/否), name, type, credits, score and points, in list order with CR LF line
  // ends; the untick shows as 否 on row 1.
  const Text expected =
      "选择\t课程名\t课程属性\t学分\t成绩\t绩点\r\n"
      "是\t高等数学\t必修\t3\t90\t3.8\r\n"
      "否\t大学英语\t必修\t2\t70\t2.2\r\n"
      "是\t音乐欣赏\t选修\t1\t85\t3.6\r\n";
  shell.PressCopyKeys(Window::Grade, "超级列表框1");
  EXPECT_EQ(shell.Clipboard(), expected);
  shell.CopyToClipboard("");
  // The preset choice is taken when the menu opens; entry 0 copies the list.
  shell.PresetMenuChoice(0);
  shell.OpenContextMenu(Window::Grade, "超级列表框1");
  EXPECT_EQ(shell.Clipboard(), expected);
  // Ctrl+C elsewhere in the grade window copies nothing.
  shell.CopyToClipboard("");
  shell.PressCopyKeys(Window::Grade, "按钮1");
  EXPECT_EQ(shell.Clipboard(), "");
  EXPECT_TRUE(shell.Messages().empty());
}

class SaveReportTest : public ProgramTest {
 protected:
  void SetUp() override {
    // The seed and the test name keep folders of different tests and runs apart; removing any
    // folder first clears what a crashed run left.
    folder = std::filesystem::temp_directory_path() /
             ("cx-save-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // LogIn runs here, so every save test starts with the grade window open and a report ready.
    LogIn();
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  static std::string Read(const std::filesystem::path& path) {
    // Read in binary, so the comparison is byte for byte, with no line-end translation.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::filesystem::path folder;
};

TEST_F(SaveReportTest, WritesTheReportBytesAndConfirms) {
  const auto target = folder / "report.html";
  shell.QueueSaveAnswer(target);
  shell.Click(Window::Grade, "按钮2");
  EXPECT_EQ(Read(target), program.ReportText());
  ASSERT_EQ(shell.Messages().size(), 1u);
  EXPECT_EQ(shell.Messages()[0].text, "成绩查询结果已保存，请保存好您在澄溪成长的每一步哦亲！~");
  EXPECT_EQ(shell.Messages()[0].icon, 64);
  EXPECT_EQ(shell.Messages()[0].caption, kTitle);
  ASSERT_EQ(shell.ProposedFileNames().size(), 1u);
  EXPECT_NE(shell.ProposedFileNames()[0].find("澄溪成绩查询结果"), std::string::npos);
}

TEST_F(SaveReportTest, CancelWritesNothingAndSaysNothing) {
  shell.QueueSaveAnswer(std::nullopt);
  shell.Click(Window::Grade, "按钮2");
  EXPECT_TRUE(shell.Messages().empty());
  // A cancelled dialog leaves the folder exactly as SetUp made it: empty.
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(SaveReportTest, FailedSaveReportsItAndKeepsTheOldFile) {
  const auto target = folder / "report.html";
  { std::ofstream(target, std::ios::binary) << "old"; }
  std::filesystem::create_directory(folder / "gone");
  // "gone" exists but "missing" does not, so the file cannot be created and the earlier
  // report.html stays as written.
  shell.QueueSaveAnswer(folder / "gone" / "missing" / "report.html");
  shell.Click(Window::Grade, "按钮2");
  ASSERT_EQ(shell.Messages().size(), 1u);
  // A starts-with check: rfind with position 0 returns 0 only when the text begins with "保存失败：".
  EXPECT_EQ(shell.Messages()[0].text.rfind("保存失败：", 0), 0u);
  EXPECT_EQ(shell.Messages()[0].icon, 16);
  EXPECT_EQ(shell.Messages()[0].caption, kTitle);
  EXPECT_EQ(Read(target), "old");
  // The button works again.
  shell.QueueSaveAnswer(target);
  shell.Click(Window::Grade, "按钮2");
  EXPECT_EQ(Read(target), program.ReportText());
}

TEST_F(ProgramTest, ARowsPlanPageLookupComesBeforeTheRowIsListedAndAfterTheRowsBeforeIt) {
  server.pages[kGradePath] =
      support::GradePage(std::vector<support::FixtureCourse>{{"高等数学", "3", "必修", "90"},
                                                             {"体育", "1", "必修", "优秀"},
                                                             {"音乐欣赏", "1", "选修", "85"}});
  server.pages["gradeLnAllAction.do?type=ln&oper=lnjhqk"] =
      support::PlanEntryPage({"planPage.jsp"});
  server.pages["planPage.jsp"] = support::PlanPage({{"体育", "1", "88"}});
  // The third request is the plan page's first, made while 体育 is parsed; the list as it is
  // then, which a window event run by the wait would see.
  std::vector<std::vector<Text>> listDuringLookup;
  // Three nested hooks. The first runs on the login request and installs the second, which runs on
  // the grade page request and installs the third. That one runs on the third request, the plan
  // entry page, and copies the list's five columns as they stand at that moment.
  server.duringRequest = [&] {
    server.duringRequest = [&] {
      server.duringRequest = [&] {
        for (int row = 0; row < shell.ListRowCount(); ++row) {
          std::vector<Text> cells;
          for (int column = 0; column < 5; ++column) cells.push_back(shell.ListCell(row, column));
          listDuringLookup.push_back(cells);
        }
      };
    };
  };
  LogIn();
  // Login, grade page, plan entry page and planPage.jsp: the plan pages are asked for only because
  // 体育's score is a word.
  ASSERT_EQ(server.requests.size(), 4u);
  EXPECT_EQ(server.requests[2], "gradeLnAllAction.do?type=ln&oper=lnjhqk");
  EXPECT_EQ(listDuringLookup,
            (std::vector<std::vector<Text>>{{"高等数学", "必修", "3", "90", "3.8"}}));
  ASSERT_EQ(shell.ListRowCount(), 3);
  // 体育's "优秀" in row 1 is shown as 88, the score taken from the plan page.
  EXPECT_EQ(shell.ListCell(1, 3), "88");
}

TEST_F(ProgramTest, ClosingTheGradeWindowEndsWithCodeZeroAndReleasesTheTextsOnce) {
  server.pages[kGradePath] =
      support::GradePage(std::vector<support::FixtureCourse>{{"体育", "1", "必修", "优秀"}});
  server.pages["gradeLnAllAction.do?type=ln&oper=lnjhqk"] =
      support::PlanEntryPage({"planPage.jsp"});
  // The plan page gives 体育 no score; the test needs only that the plan text was kept, so that it
  // can check the exit routine empties it.
  server.pages["planPage.jsp"] = support::PlanPage({{"体育", "1", ""}});
  LogIn();
  ASSERT_FALSE(program.PlanPageText().empty());
  // The fake shell's Close throws ProgramEnded when the program ends; if Close returns, the
  // program did not end.
  try {
    shell.Close(Window::Grade);
    FAIL() << "the program did not end";
  } catch (const support::ProgramEnded& ended) {
    EXPECT_EQ(ended.exitCode, 0);
  }
  EXPECT_EQ(shell.ExitRoutineRuns(), 1);
  EXPECT_TRUE(program.ReportText().empty());
  EXPECT_TRUE(program.PlanPageText().empty());
}

TEST(StartProgram, EntersTheProgramFolderAndRegistersTheProgramOnlyWhileItRuns) {
  const std::filesystem::path before = std::filesystem::current_path();
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "cx-program-folder";
  std::filesystem::create_directories(folder);
  FakeShell shell;
  shell.SetProgramFolder(folder);
  bool registeredWhileRunning = false;
  std::filesystem::path workingFolder;
  // The run hook checks the registrations while the loop runs and records the working folder. It
  // then closes the login window, which ends the loop without running the exit routine.
  shell.OnRun([&] {
    registeredWhileRunning = shell.HasEventHandler() && shell.HasExitRoutine();
    workingFolder = std::filesystem::current_path();
    shell.Close(Window::Login);  // the login window's road: the loop ends, no exit routine
  });
  // The address is never reached, because no login happens before the login window closes.
  EXPECT_EQ(StartProgram(shell, "http://127.0.0.1:1/"), 0);
  EXPECT_TRUE(registeredWhileRunning);
  EXPECT_TRUE(std::filesystem::equivalent(workingFolder, folder)) << workingFolder;
  EXPECT_EQ(shell.LoadCount(Window::Login), 1);
  // The program is gone: the shell points to nothing of it any more.
  EXPECT_FALSE(shell.HasEventHandler());
  EXPECT_FALSE(shell.HasExitRoutine());
  EXPECT_EQ(shell.ExitRoutineRuns(), 0);
  // StartProgram changes the process's working folder, so it is put back before the next test
  // runs.
  std::filesystem::current_path(before);
  std::filesystem::remove_all(folder);
}

TEST(StartProgram, StaysInTheWorkingFolderWhenTheShellCannotTellItsOwn) {
  const std::filesystem::path before = std::filesystem::current_path();
  FakeShell shell;  // no program folder
  shell.OnRun([&] { shell.Close(Window::Login); });
  EXPECT_EQ(StartProgram(shell, "http://127.0.0.1:1/"), 0);
  // Without a program folder from the shell, the working folder is left where it was.
  EXPECT_EQ(std::filesystem::current_path(), before);
}

}  // namespace
}  // namespace app
