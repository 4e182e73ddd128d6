// The events the Qt windows raise for the student's keys and clicks (Esc in each control, the key
// codes, Space, the mouse on the check box) and what the shell cases leave to each toolkit: a
// minimised window, what the student types.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>

#include "tests/ui/qt/shell_fixture.h"
#include "ui/qt/gbk.h"
#include "ui/qt/key_codes.h"

namespace ui::testing {
namespace {

using ::testing::ElementsAre;

// A second LoadWindow on a loaded window raises no Created event. It keeps the same widget and its
// typed text, and leaves only one top-level widget named LoginWindow.
TEST_F(ShellTest, SecondLoadCreatesNothingAndRestoresAMinimisedWindow) {
  Load(Window::Login);
  QWidget* first = shell.WindowWidget(Window::Login);
  shell.SetText(Window::Login, "编辑框1", "1234567890");
  shell.LoadWindow(Window::Login);
  EXPECT_TRUE(handler.events.empty());
  EXPECT_EQ(shell.WindowWidget(Window::Login), first);
  EXPECT_EQ(shell.GetText(Window::Login, "编辑框1"), "1234567890");
  int loginWindows = 0;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() == u"LoginWindow") ++loginWindows;
  }
  EXPECT_EQ(loginWindows, 1);

  // The window is then minimised to check that LoadWindow restores it, again without raising an
  // event.
  first->showMinimized();
  ASSERT_TRUE(first->isMinimized());
  shell.LoadWindow(Window::Login);
  EXPECT_FALSE(first->isMinimized());
  EXPECT_TRUE(first->isVisible());
  EXPECT_TRUE(handler.events.empty());
}

// One way to close a window. An empty focusedControl means the focus is on the window itself.
struct CloseCase {
  const char* label;
  Window window;
  const char* focusedControl;  // "" for the window itself
  bool byEscape;
};

// Lets gtest print a case by its label.
void PrintTo(const CloseCase& c, std::ostream* out) {
  *out << c.label;
}

class CloseTest : public ShellTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseTest, EscapeOrCloseRequestRaisesWillBeDestroyedOnceAndDestroysTheWindow) {
  const CloseCase& c = GetParam();
  QWidget* window = Load(c.window);
  ASSERT_NE(window, nullptr);
  text::Text titleDuringEvent;
  // Reads the title while WillBeDestroyed runs, to show that the window still has its title during
  // the event. Afterwards GetText returns "".
  handler.onEvent = [&](const Event& e) {
    if (e.kind == Event::WillBeDestroyed) titleDuringEvent = shell.GetText(e.window, "");
  };
  QWidget* target = *c.focusedControl ? shell.Control(c.window, c.focusedControl) : window;
  target->setFocus();
  if (c.byEscape) {
    // The Escape key goes straight to the focused widget, not through the window handle.
    QTest::keyClick(target, Qt::Key_Escape);
  } else {
    window->close();
  }
  // KeyDown of an edit box comes first: the key goes down in the box before the window closes.
  ASSERT_FALSE(handler.events.empty());
  EXPECT_EQ(handler.events.back(), (Event{Event::WillBeDestroyed, c.window}));
  int destroyed = 0;
  for (const Event& e : handler.events) destroyed += e.kind == Event::WillBeDestroyed;
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(titleDuringEvent, "澄溪学院成绩计算器");
  EXPECT_FALSE(shell.IsLoaded(c.window));
  EXPECT_FALSE(shell.IsVisible(c.window));
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(shell.GetText(c.window, ""), "");

  // A second close request of the same window raises nothing more.
  const size_t eventCount = handler.events.size();
  // The window is already destroyed, so this close must add no event.
  window->close();
  EXPECT_EQ(handler.events.size(), eventCount);
}

// Covers Escape on each focusable control of both windows, plus a plain close request for each
// window.
INSTANTIATE_TEST_SUITE_P(
    Ways, CloseTest,
    ::testing::Values(CloseCase{"LoginEscInNumberBox", Window::Login, "编辑框1", true},
                      CloseCase{"LoginEscInPasswordBox", Window::Login, "编辑框2", true},
                      CloseCase{"LoginEscOnButton", Window::Login, "按钮1", true},
                      CloseCase{"LoginCloseRequest", Window::Login, "", false},
                      CloseCase{"GradeEscInList", Window::Grade, "超级列表框1", true},
                      CloseCase{"GradeEscOnSelectAll", Window::Grade, "选择框1", true},
                      CloseCase{"GradeEscOnButton", Window::Grade, "按钮2", true},
                      CloseCase{"GradeCloseRequest", Window::Grade, "", false}),
    [](const auto& info) { return std::string(info.param.label); });

// Closing the grade window unloads only that window, and the login window stays loaded.
TEST_F(ShellTest, CloseWithALoadedWindowLeftKeepsTheOther) {
  Load(Window::Login);
  Load(Window::Grade);
  shell.WindowWidget(Window::Grade)->close();
  EXPECT_TRUE(shell.IsLoaded(Window::Login));
  EXPECT_FALSE(shell.IsLoaded(Window::Grade));
  // Loading it again after it was destroyed makes a new one.
  shell.LoadWindow(Window::Grade);
  EXPECT_TRUE(shell.IsVisible(Window::Grade));
}

// code and modifierBits are what the KeyDown event should carry.
struct KeyCase {
  const char* label;
  const char* control;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  int code;
  int modifierBits;
};

void PrintTo(const KeyCase& c, std::ostream* out) {
  *out << c.label;
}

class EditKeyTest : public ShellTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(EditKeyTest, KeyDownCarriesTheVirtualKeyCodeAndFocusStays) {
  const KeyCase& c = GetParam();
  Load(Window::Login);
  auto* edit = Get<QLineEdit>(Window::Login, c.control);
  edit->setFocus();
  ASSERT_TRUE(edit->hasFocus());
  QTest::keyClick(edit, c.key, c.modifiers);
  // A modifier key goes down first and has its own event.
  ASSERT_FALSE(handler.events.empty());
  EXPECT_EQ(handler.events.back(),
            (Event{Event::KeyDown, Window::Login, c.control, c.code, c.modifierBits}));
  // With a modifier, QTest presses the modifier key first. For example, ShiftEnter gives a KeyDown
  // for Shift and then Return as (13, kModifierShift), so there are two events.
  EXPECT_EQ(handler.events.size(), c.modifierBits == 0 ? 1u : 2u);
  EXPECT_TRUE(edit->hasFocus());
}

// KeypadEnter must give 13 with no modifier bits, the same as Return. Letter gives 'A' (65) even
// though the box receives a lowercase letter.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditKeyTest,
    ::testing::Values(
        KeyCase{"EnterInNumber", "编辑框1", Qt::Key_Return, Qt::NoModifier, 13, 0},
        KeyCase{"EnterInPassword", "编辑框2", Qt::Key_Return, Qt::NoModifier, 13, 0},
        KeyCase{"ShiftEnter", "编辑框2", Qt::Key_Return, Qt::ShiftModifier, 13, kModifierShift},
        KeyCase{"CtrlEnter", "编辑框1", Qt::Key_Return, Qt::ControlModifier, 13, kModifierCtrl},
        KeyCase{"KeypadEnter", "编辑框1", Qt::Key_Enter, Qt::KeypadModifier, 13, 0},
        KeyCase{"Letter", "编辑框1", Qt::Key_A, Qt::NoModifier, 'A', 0},
        KeyCase{"Digit", "编辑框2", Qt::Key_7, Qt::NoModifier, '7', 0}),
    [](const auto& info) { return std::string(info.param.label); });

// Auto-repeated presses are sent directly, flagged as repeats. Only the first press raises
// KeyDown, and the release raises nothing.
TEST_F(ShellTest, HeldEnterRaisesKeyDownOnceNotForEveryRepeat) {
  Load(Window::Login);
  auto* edit = Get<QLineEdit>(Window::Login, "编辑框2");
  edit->setFocus();
  QTest::keyPress(edit, Qt::Key_Return);
  for (int repeat = 0; repeat < 5; ++repeat) {
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", /*autorep*/ true);
    QApplication::sendEvent(edit, &again);
  }
  QTest::keyRelease(edit, Qt::Key_Return);
  EXPECT_EQ(handler.events.size(), 1u);
}

TEST_F(ShellTest, KeyDownComesBeforeTheBoxTakesTheCharacter) {
  Load(Window::Login);
  auto* edit = Get<QLineEdit>(Window::Login, "编辑框1");
  text::Text textAtKeyDown = "unset";
  // Records the box's text at the moment KeyDown is handled. The test expects it to still be empty
  // then and "x" afterwards.
  handler.onEvent = [&](const Event&) { textAtKeyDown = shell.GetText(Window::Login, "编辑框1"); };
  QTest::keyClick(edit, Qt::Key_X);
  EXPECT_EQ(textAtKeyDown, "");
  EXPECT_EQ(shell.GetText(Window::Login, "编辑框1"), "x");
}

// Space on a focused button clicks it. Enter and a right click do not, so only three Clicked
// events are expected.
TEST_F(ShellTest, ButtonClicksByMouseAndSpaceRaiseClicked) {
  Load(Window::Login);
  Load(Window::Grade);
  QTest::mouseClick(Get<QPushButton>(Window::Login, "按钮1"), Qt::LeftButton);
  QTest::mouseClick(Get<QPushButton>(Window::Grade, "按钮1"), Qt::LeftButton);
  auto* save = Get<QPushButton>(Window::Grade, "按钮2");
  save->setFocus();
  QTest::keyClick(save, Qt::Key_Space);
  // Enter on a button is not a click, and a right click is not either.
  QTest::keyClick(save, Qt::Key_Return);
  QTest::mouseClick(save, Qt::RightButton);
  EXPECT_THAT(handler.events, ElementsAre(Event{Event::Clicked, Window::Login, "按钮1"},
                                          Event{Event::Clicked, Window::Grade, "按钮1"},
                                          Event{Event::Clicked, Window::Grade, "按钮2"}));
}

// Starts unticked, since SetSelectAllTicked(false) raises nothing. Each of the three user toggles
// raises Clicked after the state has changed, so the states seen are true, false, true.
TEST_F(ShellTest, SelectAllRaisesClickedAfterItsStateChangedByTheUserOnly) {
  Load(Window::Grade);
  auto* box = Get<QCheckBox>(Window::Grade, "选择框1");
  std::vector<bool> statesSeen;
  handler.onEvent = [&](const Event&) { statesSeen.push_back(shell.IsSelectAllTicked()); };

  shell.SetSelectAllTicked(true);
  EXPECT_TRUE(box->isChecked());
  EXPECT_TRUE(shell.IsSelectAllTicked());
  shell.SetSelectAllTicked(false);
  EXPECT_TRUE(handler.events.empty());

  QTest::mouseClick(box, Qt::LeftButton);  // on the caption, left of the box
  // A second click near the right edge, 6 pixels in, so clicks at both ends of the check box
  // count.
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 6, box->height() / 2));
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Space);
  const Event clicked{Event::Clicked, Window::Grade, "选择框1"};
  EXPECT_THAT(handler.events, ElementsAre(clicked, clicked, clicked));
  EXPECT_EQ(statesSeen, (std::vector<bool>{true, false, true}));
}

// 0xFF 0x81 are not valid GBK, so each byte shows as U+FFFD. In the edit box, that U+FFFD and the
// typed 한 both have no GBK form. The commit is added at the end, giving "x?学号?".
TEST_F(ShellTest, BytesThatAreNotGbkShowAsReplacementsAndWhatIsTypedIsConverted) {
  Load(Window::Login);
  Load(Window::Grade);
  shell.SetText(Window::Grade, "标签2", "成绩\xFF\x81");
  EXPECT_EQ(Get<QLabel>(Window::Grade, "标签2")->text(), QString::fromUtf16(u"成绩\uFFFD\uFFFD"));
  // Typed text: a character GBK lacks reads back as "?".
  auto* edit = Get<QLineEdit>(Window::Login, "编辑框1");
  shell.SetText(Window::Login, "编辑框1", "x\xFF");
  CommitText(edit, QString::fromUtf16(u"学号한"));
  EXPECT_EQ(shell.GetText(Window::Login, "编辑框1"), "x?学号?");
}

TEST_F(ShellTest, ProgramFolderIsTheFolderOfTheRunningExecutable) {
  // /proc/self/exe is the Linux link to the running executable. equivalent compares the resolved
  // paths.
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe");
  EXPECT_TRUE(std::filesystem::equivalent(shell.ProgramFolder(), executable.parent_path()))
      << shell.ProgramFolder();
}

}  // namespace
}  // namespace ui::testing
