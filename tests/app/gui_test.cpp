// The program in its real Qt windows, driven like a student would, against a server on loopback.
#include <gtest/gtest.h>
#include <httplib.h>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "app/program.h"
#include "tests/support/grade_fixtures.h"
#include "ui/qt/shell.h"
#include "web/event_pump.h"
#include "web/fetch.h"

namespace app {
namespace {

using text::Text;
using ui::Window;

// The login answer sets this cookie. The grade route only checks that the request's Cookie header
// contains it.
const Text kSession = "JSESSIONID=gui-test";

// The academic-affairs server as the program meets it: the login answer sets the session cookie,
// and the grade page answers only to it.
class LoopbackServer {
 public:
  LoopbackServer() {
    server_.Get("/loginAction.do", [](const httplib::Request& request, httplib::Response& res) {
      // Only this number with this password logs in. Any other number gets the unknown-number text
      // before the password is looked at.
      const bool known = request.get_param_value("zjh") == "2014000001";
      const bool right = request.get_param_value("mm") == "secret";
      if (!known) {
        res.set_content("你输入的证件号不存在，请您重新输入！", "text/html");
      } else if (!right) {
        res.set_content("您的密码不正确，请您重新输入！", "text/html");
      } else {
        // Only this answer carries the session, so the program must keep the cookie and send it
        // with the grade fetch.
        res.set_header("Set-Cookie", kSession + "; Path=/");
        res.set_content("<html>学生：张三</html>", "text/html");
      }
    });
    server_.Get("/gradeLnAllAction.do", [this](const httplib::Request& request,
                                               httplib::Response& res) {
      const bool loggedIn = request.get_header_value("Cookie").find(kSession) != std::string::npos;
      // Without the cookie the page is a login prompt, so a program that drops the session finds
      // no courses.
      res.set_content(loggedIn ? gradePage : Text("<html>请登录</html>"), "text/html");
    });
    // As real servers answer: no Nagle delay between a head and its body.
    server_.set_tcp_nodelay(true);
    // The system picks a free port on loopback, and Base() reads it back for the program's
    // fetches.
    port_ = server_.bind_to_any_port("127.0.0.1");
    // listen_after_bind blocks, so it runs on its own thread. The constructor waits until the
    // server runs, so no test fetches before it accepts.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~LoopbackServer() {
    // stop() makes listen_after_bind return, which lets the join finish.
    server_.stop();
    thread_.join();
  }
  Text Base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

  // Required: 3x90 + 2x70 = 410 over 5 credits gives 82, and 3x3.8 + 2x2.2 = 15.8 over 5 gives
  // 3.16. Adding 85 and 3.6 at 1 credit gives 495/6 = 82.5 and 19.4/6 = 3.2333 over all courses.
  Text gradePage =
      support::GradePage(std::vector<support::FixtureCourse>{{"高等数学", "3", "必修", "90"},
                                                             {"大学英语", "2", "必修", "70"},
                                                             {"音乐欣赏", "1", "选修", "85"}});

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

class GuiTest : public ::testing::Test {
 protected:
  GuiTest()
      : program(shell, [this](const Text& path) { return web::FetchPage(serverBase, path); }) {
    shell.SetUnattended(true);
    shell.ThrowInsteadOfEnding(true);
    // The pump calls into this fixture's shell.
    web::SetEventPump([this] { shell.PumpEvents(); });
    shell.LoadWindow(Window::Login);
  }
  // The pump is cleared before the shell member is destroyed, since the pump calls into the shell.
  ~GuiTest() override { web::SetEventPump(nullptr); }

  template <typename Widget>
  Widget* Find(Window window, const char* name) {
    // qobject_cast gives null for a missing control or one of another type. EXPECT_NE reports the
    // name without stopping the test.
    auto* widget = qobject_cast<Widget*>(shell.Control(window, name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }

  void Type(const char* box, const QString& value) {
    auto* edit = Find<QLineEdit>(Window::Login, box);
    edit->setFocus();
    QTest::keyClicks(edit, value);
  }

  void LogIn(const QString& number = "2014000001", const QString& password = "secret",
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Type("编辑框1", number);
    Type("编辑框2", password);
    // Logs in by Return in the password box, passing the modifiers through. The button click is
    // driven separately.
    QTest::keyClick(Find<QLineEdit>(Window::Login, "编辑框2"), Qt::Key_Return, modifiers);
  }

  Text Label(const char* name) { return shell.GetText(Window::Grade, name); }

  // Declared first, so the server starts before and stops after the shell and program that fetch
  // from it.
  LoopbackServer server;
  Text serverBase = server.Base();  // where the program's fetches go
  ui::QtShell shell;
  Program program;
  int exitRoutineRuns = 0;
  // Declared last, so it is destroyed first. Its exit routine counts its runs and releases the
  // program's texts, which the Esc test checks happen once.
  const ui::ShellRegistration registration{shell, program, [this] {
                                             ++exitRoutineRuns;
                                             program.ReleaseProgramTexts();
                                           }};
};

TEST_F(GuiTest, WrongPasswordIsReportedAndTheLoginWindowStays) {
  LogIn("2014000001", "wrong1");
  ASSERT_EQ(shell.RecordedMessages().size(), 1u);
  EXPECT_EQ(shell.RecordedMessages()[0].message, "您的密码不正确，请您重新输入！");
  EXPECT_EQ(shell.RecordedMessages()[0].icon, ui::kIconError);
  EXPECT_EQ(shell.RecordedMessages()[0].caption, "用户名/密码错误：");
  EXPECT_TRUE(shell.IsVisible(Window::Login));
  EXPECT_FALSE(shell.IsLoaded(Window::Grade));
}

TEST_F(GuiTest, UnknownNumberByButtonClick) {
  Type("编辑框1", "2099000001");
  Type("编辑框2", "secret");
  QTest::mouseClick(Find<QPushButton>(Window::Login, "按钮1"), Qt::LeftButton);
  ASSERT_EQ(shell.RecordedMessages().size(), 1u);
  EXPECT_EQ(shell.RecordedMessages()[0].message, "你输入的证件号不存在，请您重新输入！");
}

TEST_F(GuiTest, NoServerIsANetworkErrorNotALogin) {
  // The fetch fails, and the program must report a network error with the login window still
  // shown.
  serverBase = "http://127.0.0.1:1/";  // nothing listens on port 1
  LogIn();
  ASSERT_EQ(shell.RecordedMessages().size(), 1u);
  EXPECT_EQ(shell.RecordedMessages()[0].message, "无法连接教务处系统，请检查网络后重试。");
  EXPECT_EQ(shell.RecordedMessages()[0].caption, "网络错误：");
  EXPECT_TRUE(shell.IsVisible(Window::Login));
}

TEST_F(GuiTest, ShiftEnterLogsInAndTheGradeWindowShowsEveryCourseTicked) {
  LogIn("2014000001", "secret", Qt::ShiftModifier);
  EXPECT_TRUE(shell.RecordedMessages().empty());
  EXPECT_FALSE(shell.IsVisible(Window::Login));
  ASSERT_TRUE(shell.IsVisible(Window::Grade));
  auto* list = Find<QTreeWidget>(Window::Grade, "超级列表框1");
  ASSERT_EQ(list->topLevelItemCount(), 3);
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(list->topLevelItem(row)->checkState(0), Qt::Checked);
  }
  EXPECT_EQ(list->topLevelItem(0)->text(0), QString::fromUtf16(u"高等数学"));
  EXPECT_TRUE(Find<QCheckBox>(Window::Grade, "选择框1")->isChecked());
  EXPECT_EQ(Label("标签2"), "您的全科加权平均分：82.5");
  EXPECT_EQ(Label("标签3"), "选择科目加权平均分：82.5");
  // 19.4 / 6 is written to 13 significant digits.
  EXPECT_EQ(Label("标签5"), "您的全科加权学分绩点：3.233333333333");
  EXPECT_EQ(Label("标签6"), "选择科目加权学分绩点：3.233333333333");
}

TEST_F(GuiTest, UserToggleRecomputesTheSelectionWhileSelectAllDoesNot) {
  LogIn();
  auto* list = Find<QTreeWidget>(Window::Grade, "超级列表框1");
  auto* selectAll = Find<QCheckBox>(Window::Grade, "选择框1");
  // Unticking everything through select-all leaves the selected labels as they were. Only a user's
  // row toggle recomputes them.
  QTest::mouseClick(selectAll, Qt::LeftButton);
  EXPECT_FALSE(selectAll->isChecked());
  EXPECT_EQ(list->topLevelItem(1)->checkState(0), Qt::Unchecked);
  EXPECT_EQ(Label("标签3"), "选择科目加权平均分：82.5");  // unchanged

  list->setFocus();
  list->setCurrentItem(list->topLevelItem(0));
  // Space toggles the current row. With only 高等数学 ticked the selection is 3x90/3 = 90, with grade
  // point 3.8.
  QTest::keyClick(list, Qt::Key_Space);
  EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Checked);
  EXPECT_EQ(Label("标签3"), "选择科目加权平均分：90");
  EXPECT_EQ(Label("标签6"), "选择科目加权学分绩点：3.8");
}

// 绩点换算 over the grade window, and both copies as a spreadsheet takes them.
TEST_F(GuiTest, ScaleWindowAndBothCopiesPutUnicodeLinesOnTheClipboard) {
  LogIn();
  auto* list = Find<QTreeWidget>(Window::Grade, "超级列表框1");
  list->setFocus();
  list->setCurrentItem(list->topLevelItem(1));
  // This leaves 3x90 + 1x85 = 355 over 4 credits, giving 88.75. It also gives (11.4 + 3.6) / 4 =
  // 3.75 for the ticked column checked below.
  QTest::keyClick(list, Qt::Key_Space);  // 大学英语 unticked
  // Ctrl+C on the list copies every row, ticked or not, with the tick as a 是/否 first column.
  QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            QString::fromUtf16(u"选择\t课程名\t课程属性\t学分\t成绩\t绩点\r\n"
                               u"是\t高等数学\t必修\t3\t90\t3.8\r\n"
                               u"否\t大学英语\t必修\t2\t70\t2.2\r\n"
                               u"是\t音乐欣赏\t选修\t1\t85\t3.6\r\n"));

  QTest::mouseClick(Find<QPushButton>(Window::Grade, "按钮3"), Qt::LeftButton);
  QWidget* scales = shell.WindowWidget(Window::Scale);
  ASSERT_NE(scales, nullptr);
  EXPECT_TRUE(scales->isVisible());
  EXPECT_EQ(QApplication::activeModalWidget(), scales);
  // Ten rows: 加权平均分, 本校绩点 and the eight other scales.
  EXPECT_EQ(Find<QTreeWidget>(Window::Scale, "超级列表框1")->topLevelItemCount(), 10);
  QTest::mouseClick(Find<QPushButton>(Window::Scale, "按钮1"), Qt::LeftButton);
  const QStringList lines = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 12);  // the header, ten rows, and nothing after the last CR LF
  EXPECT_EQ(lines[0], QString::fromUtf16(u"算法\t必修课程\t全部课程\t选择课程"));
  EXPECT_EQ(lines[1], QString::fromUtf16(u"加权平均分\t82\t82.5\t88.75"));
  EXPECT_EQ(lines[2], QString::fromUtf16(u"本校绩点\t3.16\t3.233333333333\t3.75"));
  EXPECT_EQ(lines[11], QString());

  QTest::keyClick(scales, Qt::Key_Escape);  // closes this window only
  EXPECT_FALSE(shell.IsLoaded(Window::Scale));
  EXPECT_TRUE(shell.IsVisible(Window::Grade));
  // Closing the scale window must neither end the program nor run the exit routine.
  EXPECT_EQ(shell.EndedWithCode(), std::nullopt);
  EXPECT_EQ(exitRoutineRuns, 0);
}

TEST_F(GuiTest, EvaluationAndSaveAndEscEndTheProgramOnce) {
  LogIn();
  QTest::mouseClick(Find<QPushButton>(Window::Grade, "按钮1"), Qt::LeftButton);
  ASSERT_EQ(shell.RecordedMessages().size(), 1u);
  EXPECT_EQ(shell.RecordedMessages()[0].icon, ui::kIconInformation);
  EXPECT_EQ(shell.RecordedMessages()[0].caption, "澄溪学院成绩计算器");
  // The all-course 3.2333 falls in the 3.2 to 3.6 band, which comes before the band that holds the
  // required 3.16.
  EXPECT_EQ(shell.RecordedMessages()[0].message.rfind("你的成绩评价为：良(B)。\r\n", 0), 0u);

  const auto folder = std::filesystem::temp_directory_path() / "cx-gui-save";
  // Starts from an empty folder, so a file left by an earlier run cannot pass the check.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const auto target = folder / "report.html";
  // Supplies the file name the save step uses, so the unattended shell saves without a user.
  shell.PresetSaveFileName(target);
  QTest::mouseClick(Find<QPushButton>(Window::Grade, "按钮2"), Qt::LeftButton);
  ASSERT_EQ(shell.RecordedMessages().size(), 2u);
  EXPECT_EQ(shell.RecordedMessages()[1].message,
            "成绩查询结果已保存，请保存好您在澄溪成长的每一步哦亲！~");
  std::ifstream in(target, std::ios::binary);
  const std::string saved{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The saved file holds the four required and all-course captions in bold, then the grade page
  // exactly as served. The selected results are not saved.
  EXPECT_EQ(saved,
            "<P><B>您的必修加权平均分：82 您的必修加权学分绩点：3.16 "
            "您的全科加权平均分：82.5 您的全科加权学分绩点：3.233333333333</B></P>" +
                server.gradePage);
  std::filesystem::remove_all(folder);

  // Esc on the grade window ends the program with code 0. The exit routine must have run once,
  // leaving the report text released.
  QTest::keyClick(shell.WindowWidget(Window::Grade), Qt::Key_Escape);
  EXPECT_EQ(shell.EndedWithCode(), 0);
  EXPECT_EQ(exitRoutineRuns, 1);
  EXPECT_TRUE(program.ReportText().empty());
}

}  // namespace
}  // namespace app

int main(int argc, char** argv) {
  // This must be set before QApplication is built, so Qt uses the offscreen platform and the
  // windows need no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // One QApplication for all tests, created before any fixture builds its shell's widgets.
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
