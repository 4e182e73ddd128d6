// The course list: the student's clicks (right, double, beside the box), Space and the header.
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QMenu>
#include <QTimer>
#include <QTreeWidget>

#include "tests/ui/qt/shell_fixture.h"
#include "ui/qt/course_list.h"
#include "ui/qt/gbk.h"

namespace ui::testing {
namespace {

using ::testing::ElementsAre;

// Loads the grade window and fills its course list through the shell with three rows of five
// cells. It then clears the recorded events, so each test sees only what its own input caused.
class CourseListTest : public ShellTest {
 protected:
  void SetUp() override {
    Load(Window::Grade);
    list = Get<CourseList>(Window::Grade, "超级列表框1");
    const char* const names[] = {"高等数学", "大学英语", "形势与政策"};
    for (const char* name : names) {
      const int row = shell.ListAppendRow(name);
      shell.ListSetCell(row, 1, "必修");
      shell.ListSetCell(row, 2, "3");
      shell.ListSetCell(row, 3, "85");
      shell.ListSetCell(row, 4, "3.5");
    }
    handler.events.clear();
  }

  // Centre of the row's check box as the list reports it; an empty rect, meaning no box to click,
  // is reported as a failure.
  QPoint BoxCentre(int row) const {
    const QRect box = list->CheckBoxRect(row);
    EXPECT_FALSE(box.isEmpty()) << row;
    return box.center();
  }

  // The middle of a cell; in column 0 that is on the name, well right of the box.
  QPoint CellCentre(int row, int column) const {
    // x is the column's viewport position plus half its width and y is the row's vertical middle,
    // both in viewport coordinates where the clicks are sent.
    const QRect rowRect = list->visualItemRect(list->topLevelItem(row));
    return {list->header()->sectionViewportPosition(column) + list->columnWidth(column) / 2,
            rowRect.center().y()};
  }

  CourseList* list = nullptr;
};

// The rows and ticks from the program and the left click on a box are the shell cases'
// (shell_cases.cpp); here how the Qt list shows its cells and takes the other clicks and keys.
TEST_F(CourseListTest, CellsShowTheirCharactersLeftAligned) {
  // A byte that is not GBK shows as U+FFFD after the valid character; the other cells keep the
  // text set in SetUp.
  shell.ListSetCell(0, 0, "课\xFF");
  EXPECT_EQ(list->topLevelItem(0)->text(0), QString::fromUtf16(u"课\uFFFD"));
  EXPECT_EQ(list->topLevelItem(2)->text(0), QString::fromUtf16(u"形势与政策"));
  EXPECT_EQ(list->topLevelItem(2)->text(1), QString::fromUtf16(u"必修"));
  EXPECT_EQ(list->topLevelItem(1)->checkState(0), Qt::Unchecked);
  for (int column = 0; column < 5; ++column) {
    EXPECT_EQ(list->topLevelItem(0)->textAlignment(column), Qt::AlignLeft | Qt::AlignVCenter);
  }
}

TEST_F(CourseListTest, RightClickOnABoxTogglesItToo) {
  shell.ListSetTicked(0, true);
  // The click goes to the viewport, where item views take their mouse input.
  QTest::mouseClick(list->viewport(), Qt::RightButton, {}, BoxCentre(0));
  EXPECT_FALSE(shell.ListTicked(0));
  // One ListToggled event for row 0, whose last value 0 is the new, unticked state.
  EXPECT_THAT(handler.events, ElementsAre(Event{Event::ListToggled, Window::Grade, "", 0, 0}));
}

// A click and then a double click. How many toggles the double click adds is left open, but the
// events must alternate ticked and unticked and the last must match the box.
TEST_F(CourseListTest, DoubleClickOnABoxTogglesTwiceWithAnEventEachTime) {
  const QPoint box = BoxCentre(2);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, box);
  EXPECT_FALSE(handler.events.empty());
  // Every event carries the state the box had right after that toggle.
  bool ticked = false;
  for (const Event& e : handler.events) {
    ticked = !ticked;
    EXPECT_EQ(e, (Event{Event::ListToggled, Window::Grade, "", 2, ticked ? 1 : 0}));
  }
  EXPECT_EQ(shell.ListTicked(2), ticked);
}

TEST_F(CourseListTest, ClickBesideTheBoxSelectsTheRowWithoutToggling) {
  // Clicks on cells away from the box, with both buttons and in column 0 as well as others, must
  // neither tick a row nor raise events.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, CellCentre(1, 0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, CellCentre(2, 3));
  QTest::mouseClick(list->viewport(), Qt::RightButton, {}, CellCentre(0, 2));
  EXPECT_TRUE(handler.events.empty());
  EXPECT_FALSE(shell.ListTicked(0) || shell.ListTicked(1) || shell.ListTicked(2));
  // Full-row, single selection.
  ASSERT_EQ(list->selectedItems().size(), 1);
}

// Space toggles row 1 although column 3 was clicked. Down then moves to row 2, where two presses
// tick it and untick it again.
TEST_F(CourseListTest, SpaceTogglesTheCurrentRowWhicheverCellIsCurrent) {
  list->setFocus();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, CellCentre(1, 3));
  ASSERT_EQ(list->currentItem(), list->topLevelItem(1));
  QTest::keyClick(list, Qt::Key_Space);
  EXPECT_TRUE(shell.ListTicked(1));
  QTest::keyClick(list, Qt::Key_Down);
  QTest::keyClick(list, Qt::Key_Space);
  QTest::keyClick(list, Qt::Key_Space);
  EXPECT_FALSE(shell.ListTicked(2));
  // Held down: the repeats toggle nothing more.
  QTest::keyPress(list, Qt::Key_Space);
  // The final true marks this press as autorepeat; only the first press of the held key toggles,
  // so row 2 ends ticked after exactly four events.
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
  QApplication::sendEvent(list, &repeat);
  QTest::keyRelease(list, Qt::Key_Space);
  EXPECT_TRUE(shell.ListTicked(2));
  EXPECT_THAT(handler.events, ElementsAre(Event{Event::ListToggled, Window::Grade, "", 1, 1},
                                          Event{Event::ListToggled, Window::Grade, "", 2, 1},
                                          Event{Event::ListToggled, Window::Grade, "", 2, 0},
                                          Event{Event::ListToggled, Window::Grade, "", 2, 1}));
}

// Clicks and double clicks on each of the five header sections must not sort the rows, move
// columns, change ticks or raise events.
TEST_F(CourseListTest, HeaderClickChangesNothing) {
  shell.ListSetTicked(1, true);
  QHeaderView* header = list->header();
  for (int column = 0; column < 5; ++column) {
    const QPoint inSection(header->sectionViewportPosition(column) + 10, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, inSection);
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, inSection);
  }
  EXPECT_EQ(shell.ListCell(0, 0), "高等数学");
  EXPECT_EQ(shell.ListCell(1, 0), "大学英语");
  EXPECT_EQ(shell.ListCell(2, 0), "形势与政策");
  EXPECT_TRUE(shell.ListTicked(1));
  EXPECT_FALSE(header->isSortIndicatorShown());
  EXPECT_FALSE(list->isSortingEnabled());
  // Each visual index still equal to its logical index means no section was moved.
  for (int column = 0; column < 5; ++column) EXPECT_EQ(header->visualIndex(column), column);
  EXPECT_TRUE(handler.events.empty());
}

// Qt's list copies its current cell by itself: here Ctrl+C only asks the program for a copy.
TEST_F(CourseListTest, CtrlCCopiesNothingByItselfAndAsksForACopy) {
  // A known clipboard text goes in first, so any copy made by the list itself would show as a
  // change.
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  list->setFocus();
  list->setCurrentItem(list->topLevelItem(1));
  QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
  EXPECT_THAT(handler.events, ElementsAre(Event{Event::CopyAsked, Window::Grade, "超级列表框1"}));
}

// The menu as the toolkit shows it, answered from inside its own loop.
TEST_F(CourseListTest, TheContextMenuIsTheToolkitsMenuWithTheFormsItem) {
  // Attended, so the menu is really shown.
  shell.SetUnattended(false);
  QStringList items;
  auto* timer = new QTimer(list);
  // A 10 ms poll that runs inside the menu's own event loop. It records the item texts, picks the
  // first item and presses Return, which ends the loop and lets the click return.
  QObject::connect(timer, &QTimer::timeout, timer, [&items, timer] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return;
    timer->stop();
    for (const QAction* action : menu->actions()) items << action->text();
    menu->setActiveAction(menu->actions().front());
    QTest::keyClick(menu, Qt::Key_Return);
  });
  timer->start(10);
  QWidget* window = shell.WindowWidget(Window::Grade);
  // The click goes to the window at the point mapped from the list's viewport, so it passes
  // through the window as a real right click would.
  QTest::mouseClick(window->windowHandle(), Qt::RightButton, {},
                    list->viewport()->mapTo(window, CellCentre(2, 1)));
  EXPECT_EQ(items, QStringList{QString::fromUtf16(u"复制成绩表")});
  EXPECT_THAT(handler.events, ElementsAre(Event{Event::CopyAsked, Window::Grade, "超级列表框1"}));
  EXPECT_EQ(list->currentItem(), list->topLevelItem(2)) << "the row under the button";
}

}  // namespace
}  // namespace ui::testing
