// A list of the forms over the common controls' list view: the course list 超级列表框1 with a
// check box in front of each row and a context menu, the table of the 绩点换算 window.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "text/text.h"
#include "ui/forms.h"
#include "ui/shell_base.h"

namespace ui {

// Gives a list view made for the form the student's side the stock one lacks: the right button
// on a row's box toggles the box (as the left one does) and opens no menu; elsewhere on the rows
// or below them it asks for the context menu, as Shift+F10 and the menu key do; on the header it
// does nothing.
void SubclassListView(HWND list, const ControlForm& form);

// The routine a request for the list's context menu runs, with where on the screen it opens.
void SetContextMenuRoutine(HWND list, std::function<void(POINT at)> routine);

class CourseList : public ListOperations {
 public:
  // The list view made for the form's list.
  CourseList(HWND list, const ControlForm& form);

  HWND Handle() const { return list_; }

  // Ticks set here are the program's: ToggleOf tells of none of them.
  int RowCount() const override;
  int AppendRow(const text::Text& firstColumn) override;
  void SetCell(int row, int column, const text::Text& value) override;
  text::Text Cell(int row, int column) const override;
  void SetTicked(int row, bool ticked) override;
  bool Ticked(int row) const override;
  void RemoveAllRows() override;

  // The student's toggle an item change of the list tells of: a click on a row's box or Space
  // on the focused row, after the box changed. The row and its new state (1 ticked, 0 not), or
  // nothing for any other change.
  std::optional<std::pair<int, int>> ToggleOf(const NMLISTVIEW& change) const;

 private:
  bool InRange(int row, int column) const;

  HWND list_;
  int columns_;
  // What the program set in each cell, and what the cell showed then.
  struct Memo {
    text::Text bytes;
    std::wstring shown;
  };
  std::map<std::pair<int, int>, Memo> memos_;
  bool programChanging_ = false;
};

}  // namespace ui
