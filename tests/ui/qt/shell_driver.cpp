// The shell cases against the Qt shell on the offscreen platform: the student's side through
// QtTest's mouse and keys.
#include <QAbstractButton>
#include <QGroupBox>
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

Qt::Key QtKey(int keyCode) {
  if (keyCode == 13) return Qt::Key_Return;
  return static_cast<Qt::Key>(keyCode);  // letters and digits: the same codes
}

class QtShellDriver : public ShellBaseDriver {
 public:
  QtShellDriver() { Unattend(shell_); }

  Shell& Subject() override { return shell_; }

  std::optional<Laid> Layout(Window window, const text::Text& control) override {
    const QWidget* widget = shell_.Control(window, control);
    if (widget == nullptr) return std::nullopt;
    const QRect r = widget->geometry();
    const QWidget* parent = widget->parentWidget();
    return Laid{
        {r.x(), r.y(), r.width(), r.height()},
        parent == shell_.WindowWidget(window) ? text::Text() : QStringToGbk(parent->objectName())};
  }

  std::vector<std::pair<text::Text, int>> Columns() override {
    std::vector<std::pair<text::Text, int>> columns;
    const auto* list = List();
    for (int i = 0; list != nullptr && i < list->columnCount(); ++i) {
      columns.emplace_back(QStringToGbk(list->headerItem()->text(i)), list->columnWidth(i));
    }
    return columns;
  }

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

  void Click(Window window, const text::Text& control) override {
    QTest::mouseClick(shell_.Control(window, control), Qt::LeftButton);
  }

  void ToggleRow(int row) override {
    CourseList* list = List();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shell_.WindowWidget(Window::Grade)));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->CheckBoxRect(row).center());
  }

  void PressKey(Window window, const text::Text& control, int keyCode) override {
    QWidget* edit = shell_.Control(window, control);
    edit->setFocus();
    QTest::keyClick(edit, QtKey(keyCode));
  }

  void Close(Window window) override { shell_.WindowWidget(window)->close(); }

 private:
  ShellBase& Base() override { return shell_; }
  CourseList* List() const {
    return dynamic_cast<CourseList*>(shell_.Control(Window::Grade, text::Text(kCourseList)));
  }

  QtShell shell_;
};

}  // namespace

std::unique_ptr<ShellDriver> MakeShellDriver() {
  return std::make_unique<QtShellDriver>();
}

INSTANTIATE_TEST_SUITE_P(Qt, ShellCaseTest, ::testing::ValuesIn(AllShellCases()), ShellCaseName);

}  // namespace ui::testing
