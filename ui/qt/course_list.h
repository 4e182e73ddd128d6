// A list of the forms as a flat Qt list: the course list 超级列表框1 with a check box in front of
// each row and a context menu, the table of the 绩点换算 window.
#pragma once

#include <QTreeWidget>
#include <functional>
#include <span>

#include "text/text.h"
#include "ui/forms.h"
#include "ui/shell_base.h"

namespace ui {

class CourseList : public QTreeWidget, public ListOperations {
 public:
  // The list of the form: its columns, and the check boxes of its rows if it has them.
  CourseList(QWidget* parent, const ControlForm& form);

  // Raised after the student toggled a row's box: a click (left or right, single or double) on
  // the box, or Space on the current row. Changes made through the methods below raise nothing.
  std::function<void(int row, int state)> onToggled;
  // Raised when the student asks for the list's context menu, with where on the screen it opens:
  // the right button on a row beside its box or on the empty part of the list (on a box it
  // toggles the box instead; the header has none), Shift+F10 or the menu key. A list whose form
  // has no context menu raises nothing.
  std::function<void(const QPoint& at)> onContextMenu;

  int RowCount() const override;
  int AppendRow(const text::Text& firstColumn) override;
  void SetCell(int row, int column, const text::Text& value) override;
  text::Text Cell(int row, int column) const override;
  void SetTicked(int row, bool ticked) override;
  bool Ticked(int row) const override;
  void RemoveAllRows() override;

  // Where the row's check box is drawn, in viewport coordinates (empty for a row that does not
  // exist or is scrolled out of view).
  QRect CheckBoxRect(int row) const;

 protected:
  // Space toggles the current row's box; Ctrl+C is left to the window (the stock list would copy
  // the current cell alone); Shift+F10 and the menu key open the context menu.
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // Asks for the context menu below the current row (the list's top left when there is none).
  void ContextMenuFromKeyboard();

  // Counts the changes the program makes, so itemChanged can tell them from the student's.
  class ProgramChange;
  int programChanges_ = 0;
  bool rowCheckBoxes_;
  bool contextMenu_;
};

}  // namespace ui
