// A list of the forms over the common controls' list view: the course list 超级列表框1 with a
// check box in front of each row.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "text/text.h"
#include "ui/forms.h"
#include "ui/shell_base.h"

namespace ui {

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
