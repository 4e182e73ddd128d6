#include "ui/win32/course_list.h"

#include <windowsx.h>

#include <utility>

#include "ui/win32/gbk.h"

namespace ui {
namespace {

// The state image of a list row: 1 unticked, 2 ticked, 0 none yet.
UINT StateImage(UINT state) {
  return (state & LVIS_STATEIMAGEMASK) >> 12;
}

// What a list view keeps beside its own window procedure; it goes with the list.
struct ListViewData {
  WNDPROC original = nullptr;
  bool rowCheckBoxes = false;
  bool rightButtonOnBox = false;  // since the right button went down on a row's box
  std::function<void(POINT at)> onContextMenu;
};

ListViewData* DataOf(HWND list) {
  return reinterpret_cast<ListViewData*>(GetWindowLongPtrW(list, GWLP_USERDATA));
}

// The row whose check box is at the point of the list's client area; -1 for none.
int RowOfCheckBoxAt(HWND list, POINT point) {
  LVHITTESTINFO hit{};
  hit.pt = point;
  const auto row =
      static_cast<int>(SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  // A full-row list tells of a point beside the box as on the whole item, box flag included.
  return row >= 0 && (hit.flags & LVHT_ONITEM) == LVHT_ONITEMSTATEICON ? row : -1;
}

// The student's toggle of the row's box: the list tells of it as of a click on the box. The row
// becomes the focused and selected one, as under a click.
void ToggleByStudent(HWND list, int row) {
  SetFocus(list);
  LVITEMW focus{};
  focus.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
  focus.state = LVIS_FOCUSED | LVIS_SELECTED;
  SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&focus));
  const auto state =
      static_cast<UINT>(SendMessageW(list, LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK));
  LVITEMW tick{};
  tick.stateMask = LVIS_STATEIMAGEMASK;
  tick.state = INDEXTOSTATEIMAGEMASK(StateImage(state) == 2 ? 1 : 2);
  SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&tick));
}

// Where a menu asked for from the keyboard opens: below the focused row, else at the list's top
// left; on the screen.
POINT KeyboardMenuPoint(HWND list) {
  POINT at{0, 0};
  const auto row =
      static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
  RECT bounds{};
  bounds.left = LVIR_BOUNDS;
  RECT client{};
  GetClientRect(list, &client);
  if (row >= 0 && SendMessageW(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&bounds)) &&
      bounds.bottom > client.top && bounds.bottom <= client.bottom) {
    at = POINT{bounds.left + (bounds.bottom - bounds.top) / 2, bounds.bottom};
  }
  ClientToScreen(list, &at);
  return at;
}

void AskForContextMenu(const ListViewData& data, POINT at) {
  // The routine runs a menu's own loop; it runs from a copy, as the list may go meanwhile.
  if (const auto routine = data.onContextMenu) routine(at);
}

LRESULT CALLBACK ListViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ListViewData* data = DataOf(hwnd);
  const WNDPROC original = data->original;
  switch (message) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: {
      // Where the right button goes down decides.
      const int row = data->rowCheckBoxes
                          ? RowOfCheckBoxAt(hwnd, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})
                          : -1;
      data->rightButtonOnBox = row >= 0;
      if (row >= 0) {
        ToggleByStudent(hwnd, row);
        return 0;
      }
      break;  // the list selects the row and asks for the menu when the button goes up
    }
    case WM_RBUTTONUP:
      if (std::exchange(data->rightButtonOnBox, false)) return 0;
      break;
    case WM_CONTEXTMENU:
      // The header's request comes on to its list: it opens nothing.
      if (reinterpret_cast<HWND>(wParam) == hwnd) {
        AskForContextMenu(*data, lParam == -1 ? KeyboardMenuPoint(hwnd)
                                              : POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      }
      return 0;
    // The menu key and Shift+F10 ask for the menu here, once; the system would ask again.
    case WM_KEYDOWN:
      if (wParam == VK_APPS) return 0;
      break;
    case WM_KEYUP:
      if (wParam == VK_APPS) {
        AskForContextMenu(*data, KeyboardMenuPoint(hwnd));
        return 0;
      }
      break;
    case WM_SYSKEYDOWN:
      if (wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0) {
        AskForContextMenu(*data, KeyboardMenuPoint(hwnd));
        return 0;
      }
      break;
    case WM_NCDESTROY:
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      delete data;
      break;
    default:
      break;
  }
  return CallWindowProcW(original, hwnd, message, wParam, lParam);
}

}  // namespace

void SubclassListView(HWND list, const ControlForm& form) {
  auto* data = new ListViewData{};
  data->rowCheckBoxes = form.rowCheckBoxes;
  SetWindowLongPtrW(list, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(data));
  data->original = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ListViewProc)));
}

void SetContextMenuRoutine(HWND list, std::function<void(POINT at)> routine) {
  if (ListViewData* data = DataOf(list)) data->onContextMenu = std::move(routine);
}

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

void CourseList::RemoveAllRows() {
  programChanging_ = true;
  SendMessageW(list_, LVM_DELETEALLITEMS, 0, 0);
  programChanging_ = false;
  memos_.clear();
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
