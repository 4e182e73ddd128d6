#include "ui/win32/course_list.h"

#include "ui/win32/gbk.h"

namespace ui {
namespace {

// The state image of a list row: 1 unticked, 2 ticked, 0 none yet.
UINT StateImage(UINT state) {
  return (state & LVIS_STATEIMAGEMASK) >> 12;
}

}  // namespace

CourseList::CourseList(HWND list, const ControlForm& form)
    : list_(list), columns_(static_cast<int>(form.columns.size())) {}

int CourseList::RowCount() const {
  return static_cast<int>(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0));
}

bool CourseList::InRange(int row, int column) const {
  return row >= 0 && row < RowCount() && column >= 0 && column < columns_;
}

int CourseList::AppendRow(const text::Text& firstColumn) {
  std::wstring shown = GbkToWide(firstColumn);
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = RowCount();
  item.pszText = shown.data();
  programChanging_ = true;
  const int row =
      static_cast<int>(SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  programChanging_ = false;
  if (row >= 0) memos_[{row, 0}] = Memo{firstColumn, shown};
  return row;
}

void CourseList::SetCell(int row, int column, const text::Text& value) {
  if (!InRange(row, column)) return;
  std::wstring shown = GbkToWide(value);
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = shown.data();
  SendMessageW(list_, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
  memos_[{row, column}] = Memo{value, shown};
}

text::Text CourseList::Cell(int row, int column) const {
  if (!InRange(row, column)) return {};
  std::wstring shown(256, L'\0');
  for (;;) {
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = shown.data();
    item.cchTextMax = static_cast<int>(shown.size());
    const auto length = static_cast<size_t>(
        SendMessageW(list_, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item)));
    if (length + 1 < shown.size() || shown.size() >= (1u << 20)) {
      shown.resize(length);
      break;
    }
    shown.assign(shown.size() * 4, L'\0');
  }
  const auto memo = memos_.find({row, column});
  if (memo != memos_.end() && memo->second.shown == shown) return memo->second.bytes;
  return WideToGbk(shown);
}

void CourseList::SetTicked(int row, bool ticked) {
  if (row < 0 || row >= RowCount()) return;
  LVITEMW item{};
  item.stateMask = LVIS_STATEIMAGEMASK;
  item.state = INDEXTOSTATEIMAGEMASK(ticked ? 2 : 1);
  programChanging_ = true;
  SendMessageW(list_, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
  programChanging_ = false;
}

bool CourseList::Ticked(int row) const {
  if (row < 0 || row >= RowCount()) return false;
  const auto state =
      static_cast<UINT>(SendMessageW(list_, LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK));
  return StateImage(state) == 2;
}

std::optional<std::pair<int, int>> CourseList::ToggleOf(const NMLISTVIEW& change) const {
  if (programChanging_ || change.hdr.hwndFrom != list_) return std::nullopt;
  const UINT before = StateImage(change.uOldState);
  const UINT after = StateImage(change.uNewState);
  if ((change.uChanged & LVIF_STATE) == 0 || change.iItem < 0 || before == 0 || after == 0 ||
      before == after) {
    return std::nullopt;
  }
  return std::pair{change.iItem, after == 2 ? 1 : 0};
}

}  // namespace ui
