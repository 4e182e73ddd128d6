#include "ui/win32/controls.h"

#include <commctrl.h>

#include <utility>

#include "ui/win32/course_list.h"
#include "ui/win32/gbk.h"
#include "ui/win32/key_codes.h"

namespace ui {
namespace {

struct ControlStyle {
  const wchar_t* windowClass;
  DWORD style;
  DWORD extendedStyle;
};

ControlStyle StyleOf(const ControlForm& form) {
  constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
  switch (form.kind) {
    case ControlKind::GroupBox:
      return {L"BUTTON", kChild | BS_GROUPBOX | BS_LEFT, WS_EX_CONTROLPARENT};
    case ControlKind::Label:
      if (form.alignment == Alignment::Centre) {
        return {L"STATIC", kChild | SS_CENTER | SS_CENTERIMAGE | SS_NOPREFIX, 0};
      }
      return {L"STATIC", kChild | SS_LEFTNOWORDWRAP | SS_CENTERIMAGE | SS_NOPREFIX, 0};
    case ControlKind::EditBox:
      return {L"EDIT",
              kChild | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL | (form.password ? ES_PASSWORD : 0),
              WS_EX_CLIENTEDGE};
    case ControlKind::Button:
      return {L"BUTTON", kChild | WS_TABSTOP | BS_PUSHBUTTON | BS_CENTER | BS_VCENTER, 0};
    case ControlKind::CheckBox:
      return {L"BUTTON",
              kChild | WS_TABSTOP | BS_AUTOCHECKBOX | BS_LEFTTEXT | BS_CENTER | BS_VCENTER, 0};
    case ControlKind::List:
      return {
          WC_LISTVIEWW,
          kChild | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER | LVS_SHOWSELALWAYS,
          WS_EX_CLIENTEDGE};
  }
  return {L"STATIC", kChild, 0};
}

// A group box's own window procedure, before the shell took its messages.
WNDPROC OriginalProc(HWND hwnd) {
  return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

LRESULT CALLBACK GroupProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // A group box is the parent of the controls inside it: their notifications go to the window.
  switch (message) {
    case WM_ERASEBKGND: {
      // A group box paints only its frame and caption; the room inside is the window's colour.
      RECT inside;
      GetClientRect(hwnd, &inside);
      FillRect(reinterpret_cast<HDC>(wParam), &inside, GetSysColorBrush(COLOR_BTNFACE));
      return TRUE;
    }
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
      return SendMessageW(GetAncestor(hwnd, GA_ROOT), message, wParam, lParam);
    default:
      return CallWindowProcW(OriginalProc(hwnd), hwnd, message, wParam, lParam);
  }
}

// What an edit box keeps beside its own window procedure; it goes with the box.
struct EditBoxData {
  WNDPROC original;
  std::function<void(int keyCode, int modifiers)> onKeyDown;
};

EditBoxData* DataOf(HWND edit) {
  return reinterpret_cast<EditBoxData*>(GetWindowLongPtrW(edit, GWLP_USERDATA));
}

LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  EditBoxData* data = DataOf(hwnd);
  const WNDPROC original = data->original;
  // Bit 30 of lParam: the key was down already (a repeat of a held key). A held Enter starts one
  // login, not one per repeat.
  const bool repeat = (lParam & (LPARAM{1} << 30)) != 0;
  if ((message == WM_KEYDOWN || message == WM_SYSKEYDOWN) && !repeat) {
    // The key-down event comes before the edit box handles the key. The routine may destroy
    // the box, and this data with it: it runs from a copy.
    if (const auto onKeyDown = data->onKeyDown) onKeyDown(static_cast<int>(wParam), ModifierBits());
    if (!IsWindow(hwnd)) return 0;
  } else if (message == WM_CHAR && (wParam == L'\r' || wParam == L'\t' || wParam == 0x1B)) {
    return 0;  // Enter, Tab and Esc type nothing (a single-line box would beep)
  } else if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    delete data;
  }
  return CallWindowProcW(original, hwnd, message, wParam, lParam);
}

// Sends the control's messages to proc first; its own procedure goes to the user data.
void Subclass(HWND hwnd, WNDPROC proc) {
  const LONG_PTR original = SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, original);
}

void SubclassEditBox(HWND edit) {
  auto* data = new EditBoxData{};
  SetWindowLongPtrW(edit, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(data));
  data->original = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditProc)));
}

void InsertColumns(HWND list, const ControlForm& form) {
  int column = 0;
  for (const ColumnForm& c : form.columns) {
    std::wstring title = GbkToWide(text::Text(c.title));
    LVCOLUMNW lvColumn{};
    lvColumn.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    lvColumn.fmt = LVCFMT_LEFT;
    lvColumn.cx = c.width;
    lvColumn.pszText = title.data();
    lvColumn.iSubItem = column;
    SendMessageW(list, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&lvColumn));
    ++column;
  }
}

}  // namespace

HWND CreateControl(const ControlForm& form, HWND parent, int id) {
  const ControlStyle style = StyleOf(form);
  HWND hwnd = CreateWindowExW(style.extendedStyle, style.windowClass, L"", style.style, 0, 0, 0, 0,
                              parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              GetModuleHandleW(nullptr), nullptr);
  if (hwnd == nullptr) return nullptr;
  switch (form.kind) {
    case ControlKind::GroupBox:
      Subclass(hwnd, &GroupProc);
      break;
    case ControlKind::EditBox:
      if (form.password) SendMessageW(hwnd, EM_SETPASSWORDCHAR, L'*', 0);
      SendMessageW(hwnd, EM_SETLIMITTEXT, 0, 0);  // no limit but the system's
      SubclassEditBox(hwnd);
      break;
    case ControlKind::List: {
      const DWORD extended = (form.rowCheckBoxes ? LVS_EX_CHECKBOXES : 0) | LVS_EX_FULLROWSELECT;
      SendMessageW(hwnd, LVM_SETEXTENDEDLISTVIEWSTYLE, extended, extended);
      InsertColumns(hwnd, form);
      SubclassListView(hwnd, form);
      break;
    }
    default:
      break;
  }
  return hwnd;
}

void SetKeyDownRoutine(HWND edit, std::function<void(int keyCode, int modifiers)> routine) {
  if (EditBoxData* data = DataOf(edit)) data->onKeyDown = std::move(routine);
}

namespace {

bool IsOfClass(HWND control, const wchar_t* windowClass) {
  wchar_t name[16] = {};
  GetClassNameW(control, name, 16);
  return lstrcmpiW(name, windowClass) == 0;
}

}  // namespace

bool IsClickable(HWND control) {
  const LONG_PTR type = GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK;
  return IsOfClass(control, L"BUTTON") && type != BS_GROUPBOX;
}

bool IsEditBox(HWND control) {
  return IsOfClass(control, L"EDIT");
}

void ControlTexts::Set(HWND control, const text::Text& value) {
  const std::wstring shown = GbkToWide(value);
  SetWindowTextW(control, shown.c_str());
  memos_[control] = Memo{value, shown};
}

text::Text ControlTexts::Get(HWND control) const {
  const int length = GetWindowTextLengthW(control);
  std::wstring shown(static_cast<size_t>(length) + 1, L'\0');
  const int read = GetWindowTextW(control, shown.data(), length + 1);
  shown.resize(static_cast<size_t>(read > 0 ? read : 0));
  const auto memo = memos_.find(control);
  if (memo != memos_.end() && memo->second.shown == shown) return memo->second.bytes;
  return WideToGbk(shown);
}

}  // namespace ui
