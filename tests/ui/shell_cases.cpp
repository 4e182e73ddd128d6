// The table of shell cases, run against the driver of the suite's shell.
#include "tests/ui/shell_cases.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace ui::testing {

// One table-driven case: a display name and a body that gets the suite's driver and the event log
// attached to its shell.
struct ShellCase {
  const char* name;
  std::function<void(ShellDriver&, EventLog&)> run;
};

// Cases are passed as pointers, so this prints the case's name rather than an address.
void PrintTo(const ShellCase* c, std::ostream* out) {
  *out << c->name;
}

namespace {

using ::testing::ElementsAre;
using text::Text;

// The windows as the program's forms give them: every control's place in its parent's client
// area at 96 DPI, its parent ("" the window) and its caption.
struct ExpectedControl {
  // The window the control belongs to; name is its form name, used to look it up through the
  // driver and the shell.
  Window window;
  const char* name;
  // The parent control's name, with "" meaning the window's client area itself.
  const char* parent;
  // Position and size in the parent's client area at 96 DPI, compared field by field with the
  // driver's layout.
  Place place;
  // The text the shell must return for the control right after loading; "" for edit boxes, lists
  // and the blank result labels.
  const char* caption;
};

// Controls are grouped by window, and each group is listed parent first. The first case compares
// every entry after loading all three windows.
const ExpectedControl kExpectedControls[] = {
    {Window::Login, "分组框1", "", {8, 8, 312, 176}, "登录教务处系统"},
    {Window::Login, "标签1", "分组框1", {16, 32, 40, 32}, "学号："},
    {Window::Login, "标签2", "分组框1", {16, 72, 40, 32}, "密码："},
    {Window::Login, "编辑框1", "分组框1", {64, 32, 224, 32}, ""},
    {Window::Login, "编辑框2", "分组框1", {64, 72, 224, 32}, ""},
    {Window::Login, "按钮1", "分组框1", {224, 120, 64, 32}, "登录"},
    {Window::Login, "标签3", "分组框1", {9, 120, 216, 32}, "我们承诺不会上传或保存您的个人信息"},
    {Window::Grade, "分组框1", "", {8, 0, 464, 232}, ""},
    {Window::Grade, "超级列表框1", "分组框1", {8, 16, 444, 184}, ""},
    {Window::Grade, "选择框1", "分组框1", {8, 208, 88, 16}, "全选"},
    {Window::Grade, "按钮1", "分组框1", {192, 202, 72, 24}, "查看评价"},
    {Window::Grade, "按钮2", "分组框1", {296, 202, 72, 24}, "保存成绩"},
    {Window::Grade, "按钮3", "分组框1", {380, 202, 72, 24}, "绩点换算"},
    {Window::Grade, "标签1", "", {8, 232, 224, 32}, ""},
    {Window::Grade, "标签2", "", {8, 264, 224, 32}, ""},
    {Window::Grade, "标签3", "", {8, 296, 224, 32}, ""},
    {Window::Grade, "标签4", "", {240, 232, 224, 32}, ""},
    {Window::Grade, "标签5", "", {240, 264, 224, 32}, ""},
    {Window::Grade, "标签6", "", {240, 296, 224, 32}, ""},
    {Window::Scale, "超级列表框1", "", {8, 8, 463, 232}, ""},
    {Window::Scale,
     "标签1",
     "",
     {8, 244, 463, 20},
     "按各课程成绩换算，等级制成绩按本校换算后的分数计。"},
    {Window::Scale, "按钮1", "", {312, 272, 72, 24}, "复制"},
    {Window::Scale, "按钮2", "", {392, 272, 72, 24}, "关闭"},
};

// Column captions keep their leading spaces byte for byte. The widths add up to 190+80+50+50+50 =
// 420, inside the 444-wide course list.
const std::pair<Text, int> kExpectedCourseColumns[] = {
    {"         课程名", 190}, {"  课程属性", 80}, {"学分", 50}, {"成绩", 50}, {"绩点", 50}};
// Widths add up to 150+100+100+100 = 450, inside the 463-wide list of the scale window.
const std::pair<Text, int> kExpectedScaleColumns[] = {
    {"算法", 150}, {"必修课程", 100}, {"全部课程", 100}, {"选择课程", 100}};

void LoadBoth(ShellDriver& driver) {
  driver.Subject().LoadWindow(Window::Login);
  // Login is loaded before grade, so cases that clear the log afterwards start with both windows
  // present.
  driver.Subject().LoadWindow(Window::Grade);
}

// The grade window, and the 绩点换算 window modal over it.
void LoadScales(ShellDriver& driver) {
  LoadBoth(driver);
  // The scale window is loaded only after the grade window, which it is modal over.
  driver.Subject().LoadWindow(Window::Scale);
}

// Three courses, none ticked.
void ListCourses(Shell& shell) {
  for (const Text name : {"高等数学", "大学英语", "形势与政策"}) {
    // Rows are appended in order, so the courses land in rows 0, 1 and 2. Column 2 of each gets
    // "3", and every other cell stays empty.
    const int row = shell.ListAppendRow(name);
    shell.ListSetCell(row, 2, "3");
  }
}

const ShellCase kShellCases[] = {
    {"FormsAreLaidOutAsDescribed",
     [](ShellDriver& driver, EventLog&) {
       LoadScales(driver);
       Shell& shell = driver.Subject();
       for (const ExpectedControl& e : kExpectedControls) {
         SCOPED_TRACE(e.name);
         // Layout returns nothing for a control the window lacks, as the check after the loop
         // shows for the login window.
         const auto laid = driver.Layout(e.window, e.name);
         ASSERT_TRUE(laid.has_value());
         EXPECT_EQ(laid->parent, e.parent);
         EXPECT_EQ(laid->place.x, e.place.x);
         EXPECT_EQ(laid->place.y, e.place.y);
         EXPECT_EQ(laid->place.width, e.place.width);
         EXPECT_EQ(laid->place.height, e.place.height);
         EXPECT_EQ(shell.GetText(e.window, e.name), e.caption);
       }
       EXPECT_EQ(driver.Layout(Window::Login, "超级列表框1"), std::nullopt);
       EXPECT_THAT(driver.Columns(Window::Grade, "超级列表框1"),
                   ::testing::ElementsAreArray(kExpectedCourseColumns));
       EXPECT_THAT(driver.Columns(Window::Scale, "超级列表框1"),
                   ::testing::ElementsAreArray(kExpectedScaleColumns));
       const std::pair<Window, std::u16string> titles[] = {{Window::Login, u"澄溪学院成绩计算器"},
                                                           {Window::Grade, u"澄溪学院成绩计算器"},
                                                           {Window::Scale, u"绩点换算"}};
       for (const auto& [window, title] : titles) {
         // Shown yields a value only when the driver can read what is on screen; otherwise the
         // on-screen check is skipped and only the shell's own text is compared.
         if (const auto shown = driver.Shown(window, "")) {
           EXPECT_EQ(*shown, title);
         }
       }
       EXPECT_EQ(shell.WindowTitle(Window::Scale), "绩点换算");
       EXPECT_EQ(shell.WindowTitle(Window::Grade), "澄溪学院成绩计算器");
       if (const auto shown = driver.Shown(Window::Login, "标签3")) {
         EXPECT_EQ(*shown, u"我们承诺不会上传或保存您的个人信息");
       }
     }},

    {"CreatedComesOnceBeforeTheWindowShowsWithItsCaptions",
     [](ShellDriver& driver, EventLog& log) {
       Shell& shell = driver.Subject();
       shell.LoadWindow(Window::Grade);
       EXPECT_TRUE(shell.IsLoaded(Window::Grade));
       EXPECT_TRUE(shell.IsVisible(Window::Grade));
       EXPECT_FALSE(shell.IsLoaded(Window::Login));
       shell.SetText(Window::Grade, "标签1", "不变");
       // A second load of a loaded window leaves the text set on it in place, so nothing was
       // created again.
       shell.LoadWindow(Window::Grade);  // loaded: nothing is created again
       EXPECT_EQ(shell.GetText(Window::Grade, "标签1"), "不变");
       shell.SetVisible(Window::Grade, false);
       EXPECT_FALSE(shell.IsVisible(Window::Grade));
       EXPECT_TRUE(shell.IsLoaded(Window::Grade));
       // Showing a window that was never loaded changes nothing: it stays unloaded and invisible.
       shell.SetVisible(Window::Login, true);  // not loaded: nothing to show
       EXPECT_FALSE(shell.IsVisible(Window::Login));
       // Exactly one event is logged across both loads. Its text shows the window was still hidden
       // at creation and already had 按钮2's caption.
       EXPECT_THAT(log.events, ElementsAre("created grade hidden 保存成绩"));
     }},

    {"RunCallsTheWhenShownTaskOnceWithTheWindowShown",
     [](ShellDriver& driver, EventLog&) {
       Shell& shell = driver.Subject();
       shell.LoadWindow(Window::Login);
       int runs = 0;
       bool shown = false;
       // The task closes the login window itself, which is what lets Run return; runs counts how
       // often it was called.
       shell.WhenShown([&] {
         ++runs;
         shown = shell.IsVisible(Window::Login);
         driver.Close(Window::Login);
       });
       shell.Run();
       EXPECT_EQ(runs, 1);
       EXPECT_TRUE(shown);
     }},

    {"TextsKeepTheProgramsGbkBytes",
     [](ShellDriver& driver, EventLog&) {
       Shell& shell = driver.Subject();
       // Before loading, reads give "" and the write on the next line is dropped, so the label
       // still reads "" once loaded.
       EXPECT_EQ(shell.GetText(Window::Grade, "标签1"), "") << "not loaded";
       shell.SetText(Window::Grade, "标签1", "x");
       LoadBoth(driver);
       EXPECT_EQ(shell.GetText(Window::Grade, "标签1"), "");
       // Bytes that are not GBK read back as they were set.
       const Text broken = "成绩\xFF\x81";
       shell.SetText(Window::Grade, "标签2", broken);
       EXPECT_EQ(shell.GetText(Window::Grade, "标签2"), broken);
       shell.SetText(Window::Login, "编辑框1", "2020登录");
       EXPECT_EQ(shell.GetText(Window::Login, "编辑框1"), "2020登录");
       if (const auto shown = driver.Shown(Window::Login, "编辑框1")) {
         EXPECT_EQ(*shown, u"2020登录");
       }
       // The empty control name addresses the window, so this sets its title.
       shell.SetText(Window::Login, "", "新标题");
       EXPECT_EQ(shell.WindowTitle(Window::Login), "新标题");
       if (const auto shown = driver.Shown(Window::Login, "")) {
         EXPECT_EQ(*shown, u"新标题");
       }
       shell.SetText(Window::Grade, "分组框1", "框");
       EXPECT_EQ(shell.GetText(Window::Grade, "分组框1"), "框");
       // A control the window lacks reads as empty and takes no text.
       shell.SetText(Window::Login, "没有这个", "x");
       EXPECT_EQ(shell.GetText(Window::Login, "没有这个"), "");
       // The list has no text of its own; its contents go through the list operations.
       EXPECT_EQ(shell.GetText(Window::Grade, "超级列表框1"), "");
     }},

    {"ListRowsAndCellsFromTheProgram",
     [](ShellDriver& driver, EventLog& log) {
       Shell& shell = driver.Subject();
       // The grade window is not loaded: there is no list and no check box.
       EXPECT_EQ(shell.ListAppendRow("x"), -1);
       EXPECT_EQ(shell.ListRowCount(), 0);
       EXPECT_EQ(shell.ListCell(0, 0), "");
       shell.ListSetTicked(0, true);
       EXPECT_FALSE(shell.ListTicked(0));
       shell.SetSelectAllTicked(true);
       EXPECT_FALSE(shell.IsSelectAllTicked());
       shell.LoadWindow(Window::Grade);
       // The log is cleared after loading so the final check covers only the list operations.
       log.events.clear();
       EXPECT_EQ(shell.ListRowCount(), 0);
       EXPECT_EQ(shell.ListAppendRow("高等数学"), 0);
       EXPECT_EQ(shell.ListAppendRow("课\xFF"), 1);
       EXPECT_EQ(shell.ListRowCount(), 2);
       shell.ListSetCell(0, 4, "3.6");
       EXPECT_EQ(shell.ListCell(0, 0), "高等数学");
       EXPECT_EQ(shell.ListCell(0, 4), "3.6");
       EXPECT_EQ(shell.ListCell(0, 1), "") << "never set";
       EXPECT_EQ(shell.ListCell(1, 0), "课\xFF") << "bytes that are not GBK read back";
       // Out of range: reads are empty, writes change nothing.
       const std::pair<int, int> outside[] = {{2, 0}, {0, 5}, {-1, 0}, {0, -1}};
       for (const auto& [row, column] : outside) {
         shell.ListSetCell(row, column, "x");
         EXPECT_EQ(shell.ListCell(row, column), "") << row << ", " << column;
       }
       // Ticking a missing row neither adds it nor ticks it.
       shell.ListSetTicked(7, true);
       EXPECT_FALSE(shell.ListTicked(7));
       EXPECT_EQ(shell.ListRowCount(), 2);
       EXPECT_FALSE(shell.ListTicked(0)) << "a new row is unticked";
       EXPECT_TRUE(log.events.empty());
     }},

    {"TicksFromTheProgramRaiseNothingAndTheStudentsRaiseToggled",
     [](ShellDriver& driver, EventLog& log) {
       Shell& shell = driver.Subject();
       shell.LoadWindow(Window::Grade);
       ListCourses(shell);
       log.events.clear();
       shell.ListSetTicked(0, true);
       shell.ListSetTicked(2, true);
       // Ticking row 2 twice is allowed and leaves it ticked; none of these program ticks logs an
       // event.
       shell.ListSetTicked(2, true);
       shell.ListSetTicked(0, false);
       EXPECT_TRUE(log.events.empty());
       EXPECT_FALSE(shell.ListTicked(0));
       EXPECT_TRUE(shell.ListTicked(2));
       // The event comes after the box changed, with its new state.
       driver.ToggleRow(1);
       driver.ToggleRow(2);
       driver.ToggleRow(1);
       // Each toggle of row 1 or 2 logs the row, the new state as 1 or 0, and a word. The second
       // toggle of row 1 undoes the first.
       EXPECT_THAT(log.events, ElementsAre("toggled 1 1 ticked", "toggled 2 0 unticked",
                                           "toggled 1 0 unticked"));
       EXPECT_EQ(shell.ListCell(1, 0), "大学英语");
     }},

    {"ClicksKeysAndClosingRaiseTheirEvents",
     [](ShellDriver& driver, EventLog& log) {
       Shell& shell = driver.Subject();
       LoadBoth(driver);
       log.events.clear();
       // The program ticks select-all, so the student's click below unticks it, and its event
       // already reports unticked.
       shell.SetSelectAllTicked(true);  // from the program: no event
       EXPECT_TRUE(shell.IsSelectAllTicked());
       driver.Click(Window::Login, "按钮1");
       driver.Click(Window::Grade, "选择框1");  // the box changes before its event
       driver.Click(Window::Grade, "按钮2");
       // The key events log the key's code: 'A' is logged as 65.
       driver.PressKey(Window::Login, "编辑框2", 13);
       driver.PressKey(Window::Login, "编辑框1", 'A');
       driver.Close(Window::Grade);
       EXPECT_THAT(log.events, ElementsAre("clicked login 按钮1", "clicked grade 选择框1 unticked",
                                           "clicked grade 按钮2", "key login 编辑框2 13",
                                           "key login 编辑框1 65", "destroyed grade"));
       EXPECT_FALSE(shell.IsSelectAllTicked());
       EXPECT_FALSE(shell.IsLoaded(Window::Grade));
       EXPECT_FALSE(shell.IsVisible(Window::Grade));
       EXPECT_EQ(shell.GetText(Window::Grade, ""), "");
       EXPECT_TRUE(shell.IsLoaded(Window::Login));
       // Closing the grade window destroys it, but the login window is still loaded, so the shell
       // is not ending.
       EXPECT_FALSE(shell.Ending()) << "a window is left";
     }},

    {"AModalWindowTakesTheInputOfItsOwnerUntilItCloses",
     [](ShellDriver& driver, EventLog& log) {
       Shell& shell = driver.Subject();
       LoadBoth(driver);
       log.events.clear();
       shell.LoadWindow(Window::Scale);
       EXPECT_TRUE(shell.IsVisible(Window::Scale));
       EXPECT_TRUE(shell.IsVisible(Window::Grade));
       // Both clicks on the grade window come while the scale window is modal over it, so neither
       // logs an event or changes the select-all box.
       driver.Click(Window::Grade, "按钮1");
       driver.Click(Window::Grade, "选择框1");
       driver.Click(Window::Scale, "按钮1");
       // Loading it again only brings it to the front; the log shows a single created event.
       shell.LoadWindow(Window::Scale);  // loaded: brought to the front
       // Esc closes the modal window only, and its owner takes input again.
       driver.PressKey(Window::Scale, "按钮1", 27);
       EXPECT_FALSE(shell.IsLoaded(Window::Scale));
       EXPECT_TRUE(shell.IsVisible(Window::Grade));
       driver.Click(Window::Grade, "按钮1");
       EXPECT_THAT(log.events, ElementsAre("created scale hidden 关闭", "clicked scale 按钮1",
                                           "destroyed scale", "clicked grade 按钮1"));
       EXPECT_FALSE(shell.IsSelectAllTicked());
       // The close request from the program is the close button's.
       log.events.clear();
       shell.LoadWindow(Window::Scale);
       // The program's close logs the same destroyed event as the close button. A second close on
       // the window, no longer loaded, does nothing.
       shell.CloseWindow(Window::Scale);
       shell.CloseWindow(Window::Scale);  // no longer loaded: nothing
       EXPECT_FALSE(shell.IsLoaded(Window::Scale));
       driver.Click(Window::Grade, "按钮2");
       EXPECT_THAT(log.events, ElementsAre("created scale hidden 关闭", "destroyed scale",
                                           "clicked grade 按钮2"));
       EXPECT_FALSE(shell.Ending());
     }},

    {"AClosedWindowGoesOnceTheLoopHasControlBack",
     [](ShellDriver& driver, EventLog&) {
       Shell& shell = driver.Subject();
       LoadBoth(driver);
       // By Esc, by its close button, by the program: opened anew each time, none stays.
       for (int round = 0; round < 3; ++round) {
         shell.LoadWindow(Window::Scale);
         driver.PressKey(Window::Scale, "按钮1", 27);
         shell.LoadWindow(Window::Scale);
         driver.Close(Window::Scale);
         shell.LoadWindow(Window::Scale);
         shell.CloseWindow(Window::Scale);
         // Pumping hands control back to the event loop, which is when the closed windows go.
         // After that only login and grade remain, so the count is 2.
         shell.PumpEvents();
         // WindowsAlive is optional, and the count is checked only when the driver can report it.
         if (const auto alive = driver.WindowsAlive()) {
           EXPECT_EQ(*alive, 2) << "round " << round;
         }
       }
       // Closing login leaves only the grade window alive, which stays visible.
       driver.Close(Window::Login);
       shell.PumpEvents();
       if (const auto alive = driver.WindowsAlive()) {
         EXPECT_EQ(*alive, 1);
       }
       EXPECT_TRUE(shell.IsVisible(Window::Grade));
     }},

    {"FillListMakesTheRowsOfAnyList",
     [](ShellDriver& driver, EventLog& log) {
       Shell& shell = driver.Subject();
       // Rows of different lengths: the short row is padded with "" to the list's four columns,
       // and the five-cell row loses its extra cell.
       const std::vector<Shell::ListRow> table = {
           {"加权平均分", "90.06", "84.2875", "82.8"},
           {"本校绩点", "无"},
           {"标准4.0", "3.55", "2.96875", "2.96", "beyond the columns"},
       };
       // Filling a list in a window that is not loaded does nothing, so the later fill starts from
       // an empty list.
       shell.FillList(Window::Scale, "超级列表框1", table);  // not loaded: nothing
       LoadScales(driver);
       log.events.clear();
       shell.FillList(Window::Scale, "超级列表框1", table);
       EXPECT_THAT(driver.ListRows(Window::Scale, "超级列表框1"),
                   ElementsAre(std::vector<Text>{"加权平均分", "90.06", "84.2875", "82.8"},
                               std::vector<Text>{"本校绩点", "无", "", ""},
                               std::vector<Text>{"标准4.0", "3.55", "2.96875", "2.96"}));
       // A second fill replaces all earlier rows rather than appending to them.
       shell.FillList(Window::Scale, "超级列表框1", std::vector<Shell::ListRow>{{"北大4.0"}});
       EXPECT_THAT(driver.ListRows(Window::Scale, "超级列表框1"),
                   ElementsAre(std::vector<Text>{"北大4.0", "", "", ""}));
       // The course list too, its rows unticked; the program's list operations read it.
       ListCourses(shell);
       shell.ListSetTicked(0, true);
       // Filling the course list replaces the three courses, including the ticked one. The new
       // single row is unticked, and the scale list keeps its own row.
       shell.FillList(Window::Grade, "超级列表框1",
                      std::vector<Shell::ListRow>{{"高等数学", "必修", "3", "92", "3.8"}});
       EXPECT_EQ(shell.ListRowCount(), 1);
       EXPECT_EQ(shell.ListCell(0, 4), "3.8");
       EXPECT_FALSE(shell.ListTicked(0));
       EXPECT_THAT(driver.ListRows(Window::Scale, "超级列表框1"),
                   ElementsAre(std::vector<Text>{"北大4.0", "", "", ""}));
       EXPECT_TRUE(log.events.empty());
     }},

    {"TheClipboardHoldsTheCopiedTextAsUnicode",
     [](ShellDriver& driver, EventLog&) {
       Shell& shell = driver.Subject();
       LoadBoth(driver);
       // Tabs and CR LF line ends must survive the clipboard both as GBK bytes and as the Unicode
       // that other programs read.
       const Text copied = "选择\t课程名\t绩点\r\n是\t形势与政策（一）\t3.8\r\n";
       shell.CopyToClipboard(copied);
       EXPECT_EQ(driver.Clipboard(), copied);
       if (const auto shown = driver.ShownClipboard()) {
         EXPECT_EQ(*shown, u"选择\t课程名\t绩点\r\n是\t形势与政策（一）\t3.8\r\n");
       }
       shell.CopyToClipboard("算法");
       EXPECT_EQ(driver.Clipboard(), "算法");
     }},

    {"CtrlCAsksTheFocusedControlForACopyUnlessAnEditBoxTakesIt",
     [](ShellDriver& driver, EventLog& log) {
       Shell& shell = driver.Subject();
       LoadBoth(driver);
       ListCourses(shell);
       log.events.clear();
       // The list and a button of the grade window each get a copy request and no key events.
       driver.PressCopyKeys(Window::Grade, "超级列表框1");
       driver.PressCopyKeys(Window::Grade, "按钮2");
       // The box copies what is selected in it; its key-down events see Ctrl, then C.
       driver.PressCopyKeys(Window::Login, "编辑框1");
       shell.LoadWindow(Window::Scale);
       driver.PressCopyKeys(Window::Scale, "超级列表框1");
       driver.PressCopyKeys(Window::Scale, "按钮2");
       // With the scale window modal over it, the grade list gets neither a copy request nor keys.
       driver.PressCopyKeys(Window::Grade, "超级列表框1");  // under the modal window: nothing
       EXPECT_THAT(log.events,
                   ElementsAre("copy grade 超级列表框1", "copy grade 按钮2", "key login 编辑框1 17",
                               "key login 编辑框1 67", "created scale hidden 关闭",
                               "copy scale 超级列表框1", "copy scale 按钮2"));
     }},

    {"TheCourseListsContextMenuOpensByWhereTheRightButtonGoesDown",
     [](ShellDriver& driver, EventLog& log) {
       Shell& shell = driver.Subject();
       shell.LoadWindow(Window::Grade);
       ListCourses(shell);
       log.events.clear();
       // Menu answers are queued and used in the order menus open: 0, none, 0, 0.
       driver.PresetMenuChoice(0);
       driver.PresetMenuChoice(std::nullopt);
       driver.PresetMenuChoice(0);
       driver.PresetMenuChoice(0);
       // The check-box click and the header click open no menu. So the row uses the first 0, the
       // space below the rows gets the dismissal, and the two menu keys take the last two 0s.
       driver.RightClick(ShellDriver::ListSpot::CheckBox, 1);   // toggles, as a left click does
       driver.RightClick(ShellDriver::ListSpot::Row, 0);        // copy chosen
       driver.RightClick(ShellDriver::ListSpot::Header, 0);     // nothing
       driver.RightClick(ShellDriver::ListSpot::BelowRows, 0);  // dismissed
       driver.PressMenuKey(false, 2);                           // copy chosen
       driver.PressMenuKey(true, 1);                            // copy chosen
       EXPECT_THAT(log.events, ElementsAre("toggled 1 1 ticked", "copy grade 超级列表框1",
                                           "copy grade 超级列表框1", "copy grade 超级列表框1"));
       const std::vector<Text> menu = {"复制成绩表"};
       // Four menus opened, each with the single item 复制成绩表; two of the six clicks opened none.
       EXPECT_THAT(driver.OpenedMenus(), ElementsAre(menu, menu, menu, menu));
     }},

    {"UnattendedDialogsAnswerAsPreset",
     [](ShellDriver& driver, EventLog&) {
       Shell& shell = driver.Subject();
       // In unattended mode messages are only recorded in order with caption and icon; kIconError
       // reads back as 16 and kIconInformation as 64.
       shell.ShowMessage("您的密码不正确，请您重新输入！", kIconError, "用户名/密码错误：");
       shell.ShowMessage("成绩查询结果已保存", kIconInformation, "澄溪学院成绩计算器");
       EXPECT_THAT(
           driver.Messages(),
           ElementsAre(
               ShellDriver::Message{"您的密码不正确，请您重新输入！", 16, "用户名/密码错误："},
               ShellDriver::Message{"成绩查询结果已保存", 64, "澄溪学院成绩计算器"}));
       // Save answers are queued, with a path first and then a cancel. A third question finds the
       // queue empty and also gets nothing.
       driver.PresetSaveAnswer(std::filesystem::path("a.html"));
       driver.PresetSaveAnswer(std::nullopt);
       EXPECT_EQ(shell.AskSaveFileName("2014111澄溪成绩查询结果"), std::filesystem::path("a.html"));
       EXPECT_EQ(shell.AskSaveFileName("2014112澄溪成绩查询结果"), std::nullopt);
       EXPECT_EQ(shell.AskSaveFileName("2014113澄溪成绩查询结果"), std::nullopt) << "none left";
       // Every proposed file name is recorded, including the one asked after the answers ran out.
       EXPECT_THAT(driver.ProposedFileNames(),
                   ElementsAre("2014111澄溪成绩查询结果", "2014112澄溪成绩查询结果",
                               "2014113澄溪成绩查询结果"));
     }},
};

}  // namespace

// The log is built on the driver's shell and then registered as its event handler, so every event
// a case causes lands in log_.
ShellCaseTest::ShellCaseTest() : driver_(MakeShellDriver()), log_(driver_->Subject()) {
  driver_->Subject().SetEventHandler(&log_);
}

ShellCaseTest::~ShellCaseTest() {
  // The handler is unset before the members are destroyed, so the shell keeps no pointer to a log
  // that is going away.
  driver_->Subject().SetEventHandler(nullptr);
}

TEST_P(ShellCaseTest, Holds) {
  // Runs one table entry against this fixture's driver and log.
  GetParam()->run(*driver_, log_);
}

std::vector<const ShellCase*> AllShellCases() {
  std::vector<const ShellCase*> cases;
  // The pointers refer to the static table, so they stay valid for every instantiated test.
  for (const ShellCase& c : kShellCases) cases.push_back(&c);
  return cases;
}

std::string ShellCaseName(const ::testing::TestParamInfo<const ShellCase*>& info) {
  // Each case's name becomes the suffix of its test name.
  return info.param->name;
}

}  // namespace ui::testing
