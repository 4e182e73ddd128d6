// The shell cases against the Qt shell on the offscreen platform: the student's side through
// QtTest's mouse and keys, given to the windows as the window system gives them (so that a window
// under a modal one takes none of them).
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "tests/ui/shell_base_driver.h"
#include "ui/qt/course_list.h"
#include "ui/qt/gbk.h"
#include "ui/qt/shell.h"

namespace ui::testing {
namespace {

// Maps the shell cases' key codes to Qt keys: 13 becomes Return and 27 becomes Escape. Any other
// code is cast as it is, since Qt numbers letters and digits by their ASCII codes, so 'A' (65) is
// Qt::Key_A.
Qt::Key QtKey(int keyCode) {
  if (keyCode == 13) return Qt::Key_Return;
  if (keyCode == 27) return Qt::Key_Escape;
  return static_cast<Qt::Key>(keyCode);  // letters and digits: the same codes
}

// Runs the shared shell cases against a QtShell that it owns. The constructor passes the shell to
// Unattend before any case can use it.
class QtShellDriver : public ShellBaseDriver {
 public:
  QtShellDriver() { Unattend(shell_); }

  Shell& Subject() override { return shell_; }

  // Gives the control's geometry relative to its parent widget. The second part is the parent's
  // object name in GBK, or empty text when the parent is the window itself. An unknown control
  // yields nullopt.
  std::optional<Laid> Layout(Window window, const text::Text& control) override {
    const QWidget* widget = shell_.Control(window, control);
    if (widget == nullptr) return std::nullopt;
    const QRect r = widget->geometry();
    const QWidget* parent = widget->parentWidget();
    return Laid{
        {r.x(), r.y(), r.width(), r.height()},
        parent == shell_.WindowWidget(window) ? text::Text() : QStringToGbk(parent->objectName())};
  }

  // Gives each column's header text and width. A name that is not a CourseList makes the
  // dynamic_cast return null, so the loop never runs and the result is empty.
  std::vector<std::pair<text::Text, int>> Columns(Window window, const text::Text& name) override {
    std::vector<std::pair<text::Text, int>> columns;
    const auto* list = List(window, name);
    for (int i = 0; list != nullptr && i < list->columnCount(); ++i) {
      columns.emplace_back(QStringToGbk(list->headerItem()->text(i)), list->columnWidth(i));
    }
    return columns;
  }

  // Builds one vector per top-level item, holding every column's text in GBK. Child items are
  // never read.
  std::vector<std::vector<text::Text>> ListRows(Window window, const text::Text& name) override {
    std::vector<std::vector<text::Text>> rows;
    const auto* list = List(window, name);
    for (int row = 0; list != nullptr && row < list->topLevelItemCount(); ++row) {
      std::vector<text::Text>& cells = rows.emplace_back();
      for (int column = 0; column < list->columnCount(); ++column) {
        cells.push_back(QStringToGbk(list->topLevelItem(row)->text(column)));
      }
    }
    return rows;
  }

  // With empty control text it reads the window itself, so the title is returned. The isWindow
  // test comes first for that reason. A widget of none of the listed kinds gives an empty string,
  // while nullopt means only that there is no such widget.
  std::optional<std::u16string> Shown(Window window, const text::Text& control) override {
    const QWidget* widget =
        control.empty() ? shell_.WindowWidget(window) : shell_.Control(window, control);
    QString shown;
    if (widget == nullptr) return std::nullopt;
    if (widget->isWindow()) {
      shown = widget->windowTitle();
    } else if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
      shown = edit->text();
    } else if (const auto* label = qobject_cast<const QLabel*>(widget)) {
      shown = label->text();
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
      shown = button->text();
    } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
      shown = group->title();
    }
    return shown.toStdU16String();
  }

  // Clipboard gives the GBK bytes the program would read, and ShownClipboard gives the same text
  // as UTF-16.
  text::Text Clipboard() override { return QStringToGbk(QGuiApplication::clipboard()->text()); }
  std::optional<std::u16string> ShownClipboard() override {
    return QGuiApplication::clipboard()->text().toStdU16String();
  }

  // Counts every top-level ShellWindow that Qt still holds, hidden ones included, because
  // topLevelWidgets lists those as well.
  std::optional<int> WindowsAlive() override {
    int alive = 0;
    for (const QWidget* top : QApplication::topLevelWidgets()) {
      if (dynamic_cast<const ShellWindow*>(top) != nullptr) ++alive;
    }
    return alive;
  }

  // Clicks the centre of the control through the window system, so a modal window on top takes the
  // click instead.
  void Click(Window window, const text::Text& control) override {
    QWidget* widget = shell_.Control(window, control);
    MouseClick(window, Qt::LeftButton, widget, widget->rect().center());
  }

  // The check box rectangle is valid only once the grade window is exposed. The click goes
  // straight to the viewport, not through the window handle.
  void ToggleRow(int row) override {
    CourseList* list = CourseListOf();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shell_.WindowWidget(Window::Grade)));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->CheckBoxRect(row).center());
  }

  // The key goes to the window handle, which delivers it to the focused widget, as a real key
  // press would.
  void PressKey(Window window, const text::Text& control, int keyCode) override {
    shell_.Control(window, control)->setFocus();
    QTest::keyClick(WindowHandle(window), QtKey(keyCode));
  }

  void PressCopyKeys(Window window, const text::Text& control) override {
    shell_.Control(window, control)->setFocus();
    QTest::keyClick(WindowHandle(window), Qt::Key_C, Qt::ControlModifier);
  }

  // Uses close(), the same path as the close-request cases in window_events_test.
  void Close(Window window) override { shell_.WindowWidget(window)->close(); }

  // Each spot is given in the coordinates of the widget clicked. Row is 10 pixels into column 2 at
  // the row's vertical centre. BelowRows is 5 pixels above the viewport's bottom edge, which is
  // below the rows only while they don't fill the viewport. Header is 10 pixels into column 1,
  // halfway down the header.
  void RightClick(ListSpot spot, int row) override {
    CourseList* list = CourseListOf();
    ASSERT_NE(list, nullptr);
    const QRect rowRect = list->visualItemRect(list->topLevelItem(row));
    switch (spot) {
      case ListSpot::CheckBox:
        MouseClick(Window::Grade, Qt::RightButton, list->viewport(),
                   list->CheckBoxRect(row).center());
        break;
      case ListSpot::Row:
        MouseClick(Window::Grade, Qt::RightButton, list->viewport(),
                   {list->header()->sectionViewportPosition(2) + 10, rowRect.center().y()});
        break;
      case ListSpot::BelowRows:
        MouseClick(Window::Grade, Qt::RightButton, list->viewport(),
                   {list->viewport()->width() / 2, list->viewport()->height() - 5});
        break;
      case ListSpot::Header:
        MouseClick(Window::Grade, Qt::RightButton, list->header()->viewport(),
                   {list->header()->sectionViewportPosition(1) + 10, list->header()->height() / 2});
        break;
    }
  }

  // Making the row current gives the menu key a row to act on. Shift+F10 and the Menu key are the
  // two ways to ask for the menu.
  void PressMenuKey(bool shiftF10, int row) override {
    CourseList* list = CourseListOf();
    ASSERT_NE(list, nullptr);
    list->setFocus();
    list->setCurrentItem(list->topLevelItem(row));
    if (shiftF10) {
      QTest::keyClick(WindowHandle(Window::Grade), Qt::Key_F10, Qt::ShiftModifier);
    } else {
      QTest::keyClick(WindowHandle(Window::Grade), Qt::Key_Menu);
    }
  }

 private:
  ShellBase& Base() override { return shell_; }
  CourseList* List(Window window, const text::Text& name) const {
    return dynamic_cast<CourseList*>(shell_.Control(window, name));
  }
  // The grade window's course list, found by the kCourseList name.
  CourseList* CourseListOf() const { return List(Window::Grade, text::Text(kCourseList)); }

  // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
  // The wait makes sure the window is exposed before events are sent to its handle.
  QWindow* WindowHandle(Window window) {
    QWidget* top = shell_.WindowWidget(window);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(top));
    return top->windowHandle();
  }

  // A click at a point of a widget of the window, through the window system.
  void MouseClick(Window window, Qt::MouseButton button, QWidget* widget, QPoint at) {
    QWindow* handle = WindowHandle(window);
    // QTest::mouseClick on a QWindow takes window coordinates, so the point is mapped from the
    // widget up to the top-level widget.
    QTest::mouseClick(handle, button, {}, widget->mapTo(shell_.WindowWidget(window), at));
  }

  QtShell shell_;
};

}  // namespace

// The factory the shared cases call to get a fresh driver, and with it a fresh QtShell, for each
// case.
std::unique_ptr<ShellDriver> MakeShellDriver() {
  return std::make_unique<QtShellDriver>();
}

// Each shell case becomes a test with the Qt prefix, named by ShellCaseName.
INSTANTIATE_TEST_SUITE_P(Qt, ShellCaseTest, ::testing::ValuesIn(AllShellCases()), ShellCaseName);

}  // namespace ui::testing
