/*
 * Puts the shell's forms on screen as Win32 top-level windows: Build creates each window and its
 * child controls from the form tables, Lay places and gives fonts to them at the window's DPI, and
 * MoveToDpi does that again when WM_DPICHANGED arrives. The procedures TopProc, GroupProc and
 * EditProc turn clicks, list ticks and key presses into calls on the event handler through
 * Dispatch, which stops ProgramEnded there. Text goes between GBK bytes and wide strings, and
 * memos keep the bytes last written so that a read gives them back unchanged while the shown text
 * is the same. PumpEvents and Run drain the queue through Deliver, which adds Esc, Tab and
 * keyboard cues as a dialog has them.
 */
#include "ui/win32/win32_shell.h"

#include <commctrl.h>
#include <commdlg.h>

#include "ui/win32/dpi_win32.h"
#include "ui/win32/gbk_win32.h"
#include "ui/win32/window_forms_win32.h"

namespace ui {
namespace {

// The shell the window procedures and the error box of StopWithError report to.
Win32Shell* g_shell = nullptr;

// Registered once per process: the constructor finds an existing registration with GetClassInfoExW
// and then skips RegisterClassExW.
constexpr wchar_t kWindowClass[] = L"ChengxiGradesWindow";
// A fixed single frame with a title bar and the close button only.
constexpr DWORD kFrameStyle = WS_CAPTION | WS_SYSMENU;
// More messages than this in one pump wait for the next one, so a pump always returns.
constexpr int kMaxMessagesPerPump = 10000;

// The window procedure a control had before the shell took its messages.
WNDPROC OriginalProc(HWND hwnd) {
  // Only for controls passed to Subclass, whose GWLP_USERDATA holds the replaced procedure;
  // top-level windows keep the shell pointer in that slot instead.
  return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

// The control's user data must be free, because the replaced procedure is parked there for
// OriginalProc.
void Subclass(HWND hwnd, WNDPROC proc) {
  // SetWindowLongPtrW returns the previous value, so this one call installs proc and yields the
  // procedure it replaces.
  const LONG_PTR original = SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, original);
}

// Maps the shell's icon number to the MB_ flag of MessageBoxW; any number not listed gives 0, a
// box with no icon.
UINT BoxIcon(int icon) {
  switch (icon) {
    case kIconError:
      return MB_ICONERROR;
    case kIconInformation:
      return MB_ICONINFORMATION;
    case 32:
      return MB_ICONQUESTION;
    case 48:
      return MB_ICONWARNING;
    default:
      return 0;
  }
}

// Bits for Ctrl (1), Shift (2) and Alt (4), so Ctrl+Shift gives 3. GetKeyState is negative when
// the key is down and reflects the state as of the message being handled.
int ModifierBits() {
  int bits = 0;
  if (GetKeyState(VK_CONTROL) < 0) bits |= 1;
  if (GetKeyState(VK_SHIFT) < 0) bits |= 2;
  if (GetKeyState(VK_MENU) < 0) bits |= 4;
  return bits;
}

// What CreateWindowExW needs to make one control: its window class, its style and its extended
// style.
struct ControlStyle {
  const wchar_t* windowClass;
  DWORD style;
  DWORD extendedStyle;
};

// Every control is a visible child, and the kinds that take focus get WS_TABSTOP so that
// GetNextDlgTabItem finds them in Build's order of creation.
ControlStyle StyleOf(const ControlForm& form) {
  constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
  switch (form.kind) {
    case ControlKind::GroupBox:
      // WS_EX_CONTROLPARENT lets tab navigation step into the controls inside the group box, which
      // are its children.
      return {L"BUTTON", kChild | BS_GROUPBOX | BS_LEFT, WS_EX_CONTROLPARENT};
    case ControlKind::Label:
      if (form.alignment == Alignment::Centre) {
        return {L"STATIC", kChild | SS_CENTER | SS_CENTERIMAGE | SS_NOPREFIX, 0};
      }
      // SS_CENTERIMAGE centres the single line vertically; SS_NOPREFIX shows an ampersand in a
      // caption as itself instead of underlining the next letter.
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
  // Reached only by a kind outside the switch: a plain static control.
  return {L"STATIC", kChild, 0};
}

// Buttons and check boxes share the BUTTON class with group boxes; BS_TYPEMASK keeps only the type
// bits, so group boxes are excluded whatever other style bits they carry.
bool IsClickable(HWND control) {
  const LONG_PTR type = GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK;
  wchar_t name[16] = {};
  // A longer class name is cut to 15 characters and then never equals BUTTON.
  GetClassNameW(control, name, 16);
  return lstrcmpiW(name, L"BUTTON") == 0 && type != BS_GROUPBOX;
}

int ListColumnCount() {
  // The column count of the course list's form, the columns Build inserted; ListSetCell and
  // ListCell reject any column at or past it.
  return static_cast<int>(FindControl(Window::Grade, kCourseList)->columns.size());
}

// The state image of a list row: 1 unticked, 2 ticked, 0 none yet.
UINT StateImage(UINT state) {
  // Bits 12 to 15 hold the index, so INDEXTOSTATEIMAGEMASK(2), which is 0x2000, shifts back to 2.
  return (state & LVIS_STATEIMAGEMASK) >> 12;
}

// The program's icon (resource 1 of the executable) drawn at size × size pixels; nullptr when
// the executable carries none. The caller destroys it.
HICON LoadProgramIcon(int size) {
  constexpr WORD kProgramIconResource = 1;
  return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr),
                                       MAKEINTRESOURCEW(kProgramIconResource), IMAGE_ICON, size,
                                       size, LR_DEFAULTCOLOR));
}

// The icon of the windows' class, for the title bar and the taskbar at the system's DPI; the
// system's own when the executable carries none.
HICON ClassIcon(int sizeMetric) {
  // GetSystemMetrics gives the icon size at the system's DPI, so the class icons suit windows at
  // that DPI.
  HICON icon = LoadProgramIcon(GetSystemMetrics(sizeMetric));
  return icon != nullptr ? icon : LoadIconW(nullptr, IDI_APPLICATION);
}

// Icons in the title bar (16 px at 96 DPI) and the task switcher (32 px).
constexpr int kSmallIconSize = 16;
constexpr int kBigIconSize = 32;

// The window's outer size at dpi: the form's client area scaled, inside the frame of that DPI.
SIZE ScaledOuterSize(Window window, int dpi) {
  // FormClientSize removes the frame from the form's designed outer size to get its client area;
  // the client area is scaled to dpi and the frame of that DPI is added back instead of being
  // scaled with it.
  const SIZE client = FormClientSize(OuterSize(window), kFrameStyle, 0);
  return OuterSizeForDpi(SIZE{ScaleToDpi(client.cx, dpi), ScaleToDpi(client.cy, dpi)}, kFrameStyle,
                         0, dpi);
}

// Focus rectangles and underlined access keys show once the keyboard is used, as in a dialog:
// Tab and the arrow keys show the focus, Alt shows both.
void ShowKeyboardCues(HWND root, const MSG& message) {
  // UIS_CLEAR of a UISF_HIDE flag clears the hiding, so the cues appear. VK_LEFT to VK_DOWN are
  // the four arrow keys.
  WORD cues = 0;
  if (message.message == WM_KEYDOWN &&
      (message.wParam == VK_TAB || (message.wParam >= VK_LEFT && message.wParam <= VK_DOWN))) {
    cues = UISF_HIDEFOCUS;
  } else if (message.message == WM_SYSKEYDOWN && message.wParam == VK_MENU) {
    cues = UISF_HIDEFOCUS | UISF_HIDEACCEL;
  }
  // Sent to the top window, so the change of cue state reaches its controls as well.
  if (cues != 0) SendMessageW(root, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, cues), 0);
}

}  // namespace

Win32Shell::Win32Shell() {
  // The list view class must be registered before Build creates any list.
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  WNDCLASSEXW windowClass{};
  if (!GetClassInfoExW(GetModuleHandleW(nullptr), kWindowClass, &windowClass)) {
    windowClass = WNDCLASSEXW{};
    windowClass.cbSize = sizeof windowClass;
    // Every window of the class goes through TopProc, which finds the shell in the window's user
    // data.
    windowClass.lpfnWndProc = &Win32Shell::TopProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hIcon = ClassIcon(SM_CXICON);
    windowClass.hIconSm = ClassIcon(SM_CXSMICON);
    // A system colour index plus one, the form WNDCLASS takes in place of a brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass);
  }
  // Shells nest like a stack: the destructor puts the previous one back in g_shell.
  previousShell_ = g_shell;
  g_shell = this;
  // Error boxes from the text layer reach this shell through the static ShowStopBox and g_shell.
  text::SetStopBox(&Win32Shell::ShowStopBox);
}

// Undoes every nested SetBusy first so the arrow cursor comes back. g_shell is restored only when
// this shell is still the current one.
Win32Shell::~Win32Shell() {
  while (busyDepth_ > 0) SetBusy(false);
  if (g_shell == this) {
    g_shell = previousShell_;
    text::SetStopBox(g_shell != nullptr ? &Win32Shell::ShowStopBox : nullptr);
  }
  // Each window is destroyed along with its font and any icons of its own.
  for (auto& [window, form] : windows_) Destroy(form);
  windows_.clear();
}

// nullptr when the window is not loaded; the returned pointer lasts only while windows_ keeps the
// entry.
const Win32Shell::Form* Win32Shell::Find(Window window) const {
  const auto found = windows_.find(window);
  return found == windows_.end() ? nullptr : &found->second;
}

// A linear search over the loaded windows; nullopt for any handle that is not one of their top
// windows.
std::optional<Window> Win32Shell::WindowOf(HWND top) const {
  for (const auto& [window, form] : windows_) {
    if (form.window == top) return window;
  }
  return std::nullopt;
}

HWND Win32Shell::WindowHandle(Window window) const {
  const Form* form = Find(window);
  return form == nullptr ? nullptr : form->window;
}

HWND Win32Shell::Control(Window window, const text::Text& name) const {
  const Form* form = Find(window);
  if (form == nullptr) return nullptr;
  const auto found = form->controls.find(name);
  return found == form->controls.end() ? nullptr : found->second;
}

// The course list of the Grade window; nullptr while that window is not loaded.
HWND Win32Shell::List() const {
  return Control(Window::Grade, text::Text(kCourseList));
}

void Win32Shell::Build(Window window, Form& form) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  const SIZE outer = OuterSize(window);
  const text::Text title(FormOf(window).title);
  // Created at the form's outer size at the design DPI and at a default position; LoadWindow
  // centres it, and the size is fitted below when the DPI differs.
  form.window =
      CreateWindowExW(0, kWindowClass, GbkToWide(title).c_str(), kFrameStyle, CW_USEDEFAULT,
                      CW_USEDEFAULT, outer.cx, outer.cy, nullptr, nullptr, instance, nullptr);
  if (form.window == nullptr) return;
  // Messages sent during CreateWindowExW, before this line, find no shell in TopProc and go to
  // DefWindowProcW.
  SetWindowLongPtrW(form.window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  // Through WriteText, so that the title's bytes are memorised and GetText of the window returns
  // them exactly.
  WriteText(form.window, title);
  // The window's monitor decides its DPI; the controls are placed for it once all exist.
  form.dpi = WindowDpi(form.window);
  form.font = CreateGuiFontForDpi(form.dpi);

  // Each control gets its own ID, counting up from 100; it is made with zero size and placed later
  // by Lay.
  int id = 100;
  for (const ControlForm& control : FormOf(window).controls) {
    // A parent must come before its children in the form's list and must have been created: at()
    // throws std::out_of_range otherwise.
    HWND parent =
        control.parent.empty() ? form.window : form.controls.at(text::Text(control.parent));
    const ControlStyle style = StyleOf(control);
    HWND hwnd = CreateWindowExW(style.extendedStyle, style.windowClass, L"", style.style, 0, 0, 0,
                                0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)),
                                instance, nullptr);
    // A control that fails to be created has no entry in either map, so Control returns nullptr
    // for it and Lay passes over it.
    if (hwnd == nullptr) continue;
    switch (control.kind) {
      case ControlKind::GroupBox:
        // Subclassed so that notifications of the controls inside the group box reach the top
        // window (GroupProc).
        Subclass(hwnd, &Win32Shell::GroupProc);
        break;
      case ControlKind::EditBox:
        if (control.password) SendMessageW(hwnd, EM_SETPASSWORDCHAR, L'*', 0);
        SendMessageW(hwnd, EM_SETLIMITTEXT, 0, 0);  // no limit but the system's
        Subclass(hwnd, &Win32Shell::EditProc);
        break;
      case ControlKind::List: {
        // With LVS_EX_CHECKBOXES each row carries state image 1 or 2, which ListTicked and the
        // LVN_ITEMCHANGED handler read.
        const DWORD extended =
            (control.rowCheckBoxes ? LVS_EX_CHECKBOXES : 0) | LVS_EX_FULLROWSELECT;
        SendMessageW(hwnd, LVM_SETEXTENDEDLISTVIEWSTYLE, extended, extended);
        int column = 0;
        for (const ColumnForm& c : control.columns) {
          std::wstring title = GbkToWide(text::Text(c.title));
          LVCOLUMNW lvColumn{};
          lvColumn.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
          lvColumn.fmt = LVCFMT_LEFT;
          // A width at the design DPI; Lay sets every column again at the window's DPI.
          lvColumn.cx = c.width;
          lvColumn.pszText = title.data();
          lvColumn.iSubItem = column;
          SendMessageW(hwnd, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&lvColumn));
          ++column;
        }
        break;
      }
      default:
        break;
    }
    WriteText(hwnd, text::Text(control.caption));
    // Two maps: name to handle for lookups by the program, and handle to name for naming the
    // source of events.
    form.controls.emplace(control.name, hwnd);
    form.names.emplace(hwnd, control.name);
  }
  Lay(window, form);
  SetIcons(form);
  // At the design DPI the size from CreateWindowExW is already right; any other DPI resizes the
  // window and keeps its place (at is null).
  if (form.dpi != kFormDpi) FitToForm(window, form, nullptr);
}

// With at null, SWP_NOMOVE keeps the position and only the size changes.
void Win32Shell::FitToForm(Window window, const Form& form, const POINT* at) {
  const SIZE outer = ScaledOuterSize(window, form.dpi);
  SetWindowPos(form.window, nullptr, at != nullptr ? at->x : 0, at != nullptr ? at->y : 0, outer.cx,
               outer.cy, SWP_NOZORDER | SWP_NOACTIVATE | (at != nullptr ? 0 : SWP_NOMOVE));
}

void Win32Shell::Lay(Window window, const Form& form) {
  // Falls back to the stock GUI font when no font could be made for the DPI.
  const auto font = reinterpret_cast<WPARAM>(
      form.font != nullptr ? form.font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
  SendMessageW(form.window, WM_SETFONT, font, FALSE);
  for (const ControlForm& control : FormOf(window).controls) {
    const auto found = form.controls.find(text::Text(control.name));
    if (found == form.controls.end()) continue;
    HWND hwnd = found->second;
    const Place& place = control.place;
    // Form positions are in design units and are scaled to the window's DPI.
    SetWindowPos(hwnd, nullptr, ScaleToDpi(place.x, form.dpi), ScaleToDpi(place.y, form.dpi),
                 ScaleToDpi(place.width, form.dpi), ScaleToDpi(place.height, form.dpi),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(hwnd, WM_SETFONT, font, TRUE);
    if (control.kind == ControlKind::List) {
      int column = 0;
      for (const ColumnForm& c : control.columns) {
        SendMessageW(hwnd, LVM_SETCOLUMNWIDTH, column++, ScaleToDpi(c.width, form.dpi));
      }
    }
  }
}

// The new font is created and given to every control by Lay before the old one is deleted, since
// the controls use the old handle until then.
void Win32Shell::MoveToDpi(Window window, Form& form, int dpi, const RECT& suggested) {
  const HFONT oldFont = form.font;
  form.dpi = dpi;
  form.font = CreateGuiFontForDpi(dpi);
  Lay(window, form);
  SetIcons(form);
  if (oldFont != nullptr) DeleteObject(oldFont);
  // Where Windows suggests (on the new monitor), at the size of the form at the new DPI.
  const POINT at{suggested.left, suggested.top};
  // Position from the rectangle Windows suggests on the new monitor, size from the form at the new
  // DPI.
  FitToForm(window, form, &at);
  InvalidateRect(form.window, nullptr, TRUE);
}

std::filesystem::path Win32Shell::ProgramFolder() const {
  // 32768 characters is the longest extended path; a result that fills the buffer may be cut, and
  // then an empty path is returned.
  std::wstring path(32768, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  if (length == 0 || length >= path.size()) return {};
  path.resize(length);
  return std::filesystem::path(path).parent_path();
}

// Loading a window that is already loaded only restores it from the taskbar or brings it to the
// front; nothing is built again.
void Win32Shell::LoadWindow(Window window) {
  if (const Form* loaded = Find(window)) {
    if (IsIconic(loaded->window)) {
      ShowWindow(loaded->window, SW_RESTORE);
    } else {
      BringWindowToTop(loaded->window);
      SetForegroundWindow(loaded->window);
    }
    return;
  }

  // operator[] adds the entry before Build, so it exists while the handler runs even when
  // CreateWindowExW failed and the handle is null.
  Build(window, windows_[window]);
  // The handler hears of the window before it is shown, so it can fill in texts first.
  if (handler_ != nullptr && !Ended()) handler_->Created(window);

  const Form* form = Find(window);
  if (form == nullptr || form->window == nullptr) return;
  RECT outer;
  GetWindowRect(form->window, &outer);
  // Centred on the primary screen by SM_CXSCREEN and SM_CYSCREEN, whichever monitor set the DPI.
  const int left = (GetSystemMetrics(SM_CXSCREEN) - (outer.right - outer.left)) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - (outer.bottom - outer.top)) / 2;
  SetWindowPos(form->window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // Keyboard cues as the last input asks: hidden after the mouse, shown after the keyboard.
  SendMessageW(form->window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_INITIALIZE, 0), 0);
  ShowWindow(form->window, SW_SHOW);
  UpdateWindow(form->window);
  SetForegroundWindow(form->window);
  // The first tab stop in creation order gets the focus.
  if (HWND first = GetNextDlgTabItem(form->window, nullptr, FALSE)) SetFocus(first);
}

bool Win32Shell::IsLoaded(Window window) const {
  return Find(window) != nullptr;
}

// Gets the shown text in wide characters, then returns the bytes last written when the text is
// unchanged. For example, bytes B written as text W come back as B while the box still shows W,
// even where converting W back would give other bytes; once the user edits it, the text is
// converted.
text::Text Win32Shell::ReadText(HWND control) const {
  const int length = GetWindowTextLengthW(control);
  std::wstring shown(static_cast<size_t>(length) + 1, L'\0');
  const int read = GetWindowTextW(control, shown.data(), length + 1);
  // A failed read gives an empty text.
  shown.resize(static_cast<size_t>(read > 0 ? read : 0));
  const auto memo = memos_.find(control);
  if (memo != memos_.end() && memo->second.shown == shown) return memo->second.bytes;
  return WideToGbk(shown);
}

void Win32Shell::WriteText(HWND control, const text::Text& value) {
  const std::wstring shown = GbkToWide(value);
  SetWindowTextW(control, shown.c_str());
  // The memo pairs the bytes with what the control was given, for ReadText to compare against.
  memos_[control] = SetTextMemo{value, shown};
}

text::Text Win32Shell::GetText(Window window, const text::Text& control) const {
  // An empty control name means the window's own title.
  HWND hwnd = control.empty() ? WindowHandle(window) : Control(window, control);
  return hwnd == nullptr ? text::Text() : ReadText(hwnd);
}

void Win32Shell::SetText(Window window, const text::Text& control, const text::Text& value) {
  HWND hwnd = control.empty() ? WindowHandle(window) : Control(window, control);
  if (hwnd != nullptr) WriteText(hwnd, value);
}

bool Win32Shell::IsVisible(Window window) const {
  HWND hwnd = WindowHandle(window);
  return hwnd != nullptr && IsWindowVisible(hwnd);
}

void Win32Shell::SetVisible(Window window, bool visible) {
  if (HWND hwnd = WindowHandle(window)) ShowWindow(hwnd, visible ? SW_SHOW : SW_HIDE);
}

bool Win32Shell::IsSelectAllTicked() const {
  // False while the Grade window is not loaded.
  HWND box = Control(Window::Grade, text::Text(kSelectAllBox));
  return box != nullptr && SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Win32Shell::SetSelectAllTicked(bool ticked) {
  // BM_SETCHECK sends no BN_CLICKED: no event for the program.
  if (HWND box = Control(Window::Grade, text::Text(kSelectAllBox))) {
    SendMessageW(box, BM_SETCHECK, ticked ? BST_CHECKED : BST_UNCHECKED, 0);
  }
}

int Win32Shell::ListRowCount() const {
  HWND list = List();
  return list == nullptr ? 0 : static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
}

int Win32Shell::ListAppendRow(const text::Text& firstColumn) {
  HWND list = List();
  if (list == nullptr) return -1;
  std::wstring shown = GbkToWide(firstColumn);
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  // Inserted as the last row, at an index equal to the current count.
  item.iItem = ListRowCount();
  item.pszText = shown.data();
  // Keeps the LVN_ITEMCHANGED notifications that the insertion raises away from the handler.
  settingTicks_ = true;
  const int row =
      static_cast<int>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  settingTicks_ = false;
  // Memorised like WriteText's texts, keyed by row and column; -1 when there is no list or the
  // insertion fails.
  if (row >= 0) cellMemos_[{row, 0}] = SetTextMemo{firstColumn, shown};
  return row;
}

void Win32Shell::ListSetCell(int row, int column, const text::Text& value) {
  HWND list = List();
  // A row or column out of range does nothing.
  if (list == nullptr || row < 0 || row >= ListRowCount() || column < 0 ||
      column >= ListColumnCount()) {
    return;
  }
  std::wstring shown = GbkToWide(value);
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = shown.data();
  SendMessageW(list, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
  // The memo lets ListCell return these exact bytes while the cell still shows the same text.
  cellMemos_[{row, column}] = SetTextMemo{value, shown};
}

text::Text Win32Shell::ListCell(int row, int column) const {
  HWND list = List();
  if (list == nullptr || row < 0 || row >= ListRowCount() || column < 0 ||
      column >= ListColumnCount()) {
    return {};
  }
  // LVM_GETITEMTEXTW returns the characters copied, so a result that fills the buffer may be cut
  // and the buffer grows fourfold. A 300-character cell gives 255 in 256, then 300 in 1024, and
  // stops there. At 1048576 characters the loop stops even if the text was cut.
  std::wstring shown(256, L'\0');
  for (;;) {
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = shown.data();
    item.cchTextMax = static_cast<int>(shown.size());
    const auto length = static_cast<size_t>(
        SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item)));
    if (length + 1 < shown.size() || shown.size() >= (1u << 20)) {
      shown.resize(length);
      break;
    }
    shown.assign(shown.size() * 4, L'\0');
  }
  const auto memo = cellMemos_.find({row, column});
  if (memo != cellMemos_.end() && memo->second.shown == shown) return memo->second.bytes;
  return WideToGbk(shown);
}

void Win32Shell::ListSetTicked(int row, bool ticked) {
  HWND list = List();
  if (list == nullptr || row < 0 || row >= ListRowCount()) return;
  LVITEMW item{};
  item.stateMask = LVIS_STATEIMAGEMASK;
  // State image 2 is ticked and 1 unticked, the same as StateImage reads.
  item.state = INDEXTOSTATEIMAGEMASK(ticked ? 2 : 1);
  // The tick set by the program is not reported back to it as a user's toggle.
  settingTicks_ = true;
  SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
  settingTicks_ = false;
}

bool Win32Shell::ListTicked(int row) const {
  HWND list = List();
  if (list == nullptr || row < 0 || row >= ListRowCount()) return false;
  const auto state =
      static_cast<UINT>(SendMessageW(list, LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK));
  // A row with state image 0, none yet, counts as unticked.
  return StateImage(state) == 2;
}

void Win32Shell::ShowMessage(const text::Text& message, int icon, const text::Text& caption) {
  // When the base records the message, no box is shown.
  if (RecordInsteadOfShowing(message, icon, caption)) return;
  ShowBox(message, icon, caption);
}

void Win32Shell::ShowBox(const text::Text& message, int icon, const text::Text& caption) {
  // No owner: task-modal disables every window of the program while the box is shown. The
  // window that was active gets the focus back afterwards, as it would from an owned box.
  HWND active = GetActiveWindow();
  MessageBoxW(nullptr, GbkToWide(message).c_str(), GbkToWide(caption).c_str(),
              MB_OK | MB_TASKMODAL | BoxIcon(icon));
  // The box runs its own message loop, so the window that was active may have closed or been
  // hidden in the meantime.
  if (active != nullptr && IsWindow(active) && IsWindowVisible(active)) {
    SetForegroundWindow(active);
    SetActiveWindow(active);
  }
}

// Static so that it can be passed to text::SetStopBox; it reaches the current shell through
// g_shell and does nothing without one.
void Win32Shell::ShowStopBox(const text::Text& boxText, const text::Text& caption) {
  if (g_shell == nullptr) return;
  if (g_shell->RecordInsteadOfShowing(boxText, kIconError, caption)) return;
  g_shell->ShowBox(boxText, kIconError, caption);
}

std::optional<std::filesystem::path> Win32Shell::AskSaveFileName(const text::Text& proposedName) {
  // A preset answer returns without showing the dialog.
  if (auto preset = PresetAnswerInsteadOfDialog(proposedName)) return *preset;

  std::wstring file(32768, L'\0');
  const std::wstring proposed = GbkToWide(proposedName);
  // At most size minus one characters are copied, so the buffer always keeps a terminating zero.
  proposed.copy(file.data(), std::min(proposed.size(), file.size() - 1));
  // One entry; the string ends in two zero characters (the second is the terminator).
  std::wstring filter = GbkToWide("Html网页文件");
  filter += L'\0';
  filter += L"*.html";
  filter += L'\0';

  // The dialog's owner is the program's visible window, which it disables while it is open.
  HWND owner = IsVisible(Window::Grade) ? WindowHandle(Window::Grade) : nullptr;
  if (owner == nullptr && IsVisible(Window::Login)) owner = WindowHandle(Window::Login);

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  // The dialog adds .html when the name typed has no extension.
  dialog.lpstrDefExt = L"html";
  // Asks before overwriting, demands an existing folder, and hides the read-only box.
  dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
  // Cancel or a failure of the dialog gives nullopt.
  if (!GetSaveFileNameW(&dialog)) return std::nullopt;
  // c_str() ends at the first zero, the end of the chosen path inside the large buffer.
  return std::filesystem::path(file.c_str());
}

void Win32Shell::Deliver(MSG& message) {
  const bool keyDown = message.message == WM_KEYDOWN;
  HWND root = message.hwnd == nullptr ? nullptr : GetAncestor(message.hwnd, GA_ROOT);
  // Esc and Tab are handled afterwards only for key-downs in the shell's own windows.
  const bool ours = keyDown && WindowOf(root).has_value();
  if (WindowOf(root)) ShowKeyboardCues(root, message);
  TranslateMessage(&message);
  DispatchMessageW(&message);
  // The message may have closed the window, so it is checked before more is sent to it.
  if (!ours || !IsWindow(root)) return;
  if (message.wParam == VK_ESCAPE) {
    // The same close request as the close button.
    SendMessageW(root, WM_CLOSE, 0, 0);
  } else if (message.wParam == VK_TAB) {
    // Shift held moves the focus backwards, as Shift+Tab does in a dialog.
    const bool back = GetKeyState(VK_SHIFT) < 0;
    if (HWND next = GetNextDlgTabItem(root, GetFocus(), back)) SetFocus(next);
  }
}

void Win32Shell::PumpEvents() {
  const bool endedBefore = Ended();
  MSG message;
  for (int i = 0; i < kMaxMessagesPerPump; ++i) {
    // A pending WM_QUIT is left in the queue for Run's GetMessageW to see and end on.
    if (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) break;
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) break;
    Deliver(message);
  }
  // Throws only when the program ended during this pump, unwinding the routine that pumped; an end
  // from before is not thrown again.
  if (!endedBefore && Ended()) throw ProgramEnded{*EndedWithCode()};
}

// Nested: busy, busy, not busy keeps the wait cursor, and the arrow returns only at the second not
// busy. WM_SETCURSOR keeps the wait cursor while the depth is above zero.
void Win32Shell::SetBusy(bool busy) {
  if (busy) {
    ++busyDepth_;
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  } else if (busyDepth_ > 0) {
    if (--busyDepth_ == 0) SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  }
}

bool Win32Shell::AnyWindowShown() const {
  for (const auto& [window, form] : windows_) {
    if (IsWindowVisible(form.window)) return true;
  }
  return false;
}

void Win32Shell::Run() {
  // A window that closes while a routine waits may be followed by another that the routine opens
  // before the loop gets back control: the loop ends only with no window left.
  MSG message;
  while (AnyWindowShown() && !Ended()) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    // 0 is WM_QUIT and -1 an error; both end the loop.
    if (got == 0 || got == -1) break;
    Deliver(message);
  }
}

void Win32Shell::Closing(Window window) {
  // The handler is told before anything is destroyed, so it can still read the window's texts.
  Dispatch([&](EventHandler& h) { h.WillBeDestroyed(window); });
  const auto found = windows_.find(window);
  if (found == windows_.end()) return;
  // Moved out and erased before DestroyWindow, so messages during destruction find no entry and go
  // to DefWindowProcW.
  const Form form = std::move(found->second);
  windows_.erase(found);
  if (windows_.empty()) LastWindowClosed();
  // The memos of the destroyed handles go too, so a later control given the same handle value does
  // not pick up old bytes.
  for (const auto& [hwnd, name] : form.names) memos_.erase(hwnd);
  memos_.erase(form.window);
  // Cell memos belong to the Grade window's list and go with it.
  if (window == Window::Grade) cellMemos_.clear();
  Destroy(form);
}

void Win32Shell::Destroy(const Form& form) {
  // The window goes first, then the font and icons it was using.
  DestroyWindow(form.window);
  if (form.font != nullptr) DeleteObject(form.font);
  for (HICON icon : {form.smallIcon, form.bigIcon}) {
    if (icon != nullptr) DestroyIcon(icon);
  }
}

void Win32Shell::SetIcons(Form& form) {
  // At the system's DPI the class icons are drawn for it.
  HICON small = nullptr;
  HICON big = nullptr;
  // At the system's DPI both stay null, and WM_SETICON with null lets the window show the class
  // icons.
  if (form.dpi != SystemDpi()) {
    small = LoadProgramIcon(ScaleToDpi(kSmallIconSize, form.dpi));
    big = LoadProgramIcon(ScaleToDpi(kBigIconSize, form.dpi));
  }
  SendMessageW(form.window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
  SendMessageW(form.window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
  // The window's previous icons are destroyed only after new ones have replaced them.
  for (HICON icon : {form.smallIcon, form.bigIcon}) {
    if (icon != nullptr) DestroyIcon(icon);
  }
  form.smallIcon = small;
  form.bigIcon = big;
}

void Win32Shell::Dispatch(const std::function<void(EventHandler&)>& routine) {
  // Nothing happens without a handler or after the program has ended.
  if (handler_ == nullptr || Ended()) return;
  try {
    routine(*handler_);
  } catch (const ProgramEnded&) {
    // Run sees the end and stops.
  }
}

LRESULT Win32Shell::OnTopMessage(Window window, HWND hwnd, UINT message, WPARAM wParam,
                                 LPARAM lParam) {
  const Form* form = Find(window);
  switch (message) {
    case WM_CLOSE:
      // Returns without DefWindowProcW, which would destroy the window; Closing destroys it and
      // releases its resources itself.
      Closing(window);
      return 0;
    case WM_GETDPISCALEDSIZE:
      // Before a move to a monitor of another DPI: the size the window takes there, so that the
      // rectangle WM_DPICHANGED suggests has it.
      *reinterpret_cast<SIZE*>(lParam) = ScaledOuterSize(window, static_cast<int>(wParam));
      return TRUE;
    case WM_DPICHANGED: {
      const auto found = windows_.find(window);
      if (found != windows_.end()) {
        // LOWORD(wParam) is the new DPI; lParam points to the rectangle Windows suggests.
        MoveToDpi(window, found->second, LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      }
      return 0;
    }
    case WM_SETCURSOR:
      if (busyDepth_ > 0) {
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        return TRUE;
      }
      break;
    case WM_COMMAND: {
      HWND control = reinterpret_cast<HWND>(lParam);
      // BN_CLICKED from buttons and check boxes only; group boxes are filtered out by IsClickable.
      if (form != nullptr && control != nullptr && HIWORD(wParam) == BN_CLICKED &&
          IsClickable(control)) {
        const auto name = form->names.find(control);
        if (name != form->names.end()) {
          // Copied before Dispatch, because the handler may close the window and destroy the form
          // and its names.
          const text::Text controlName = name->second;
          Dispatch([&](EventHandler& h) { h.Clicked(window, controlName); });
        }
        return 0;
      }
      break;
    }
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      // Only the course list, and only changes the user made; the program's own changes raise
      // settingTicks_.
      if (header->code == LVN_ITEMCHANGED && header->hwndFrom == List() && !settingTicks_) {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
        const UINT before = StateImage(change->uOldState);
        const UINT after = StateImage(change->uNewState);
        // Only a change between 1 and 2 counts; 0 is a row just inserted. Old 0x1000 and new
        // 0x2000 give before 1 and after 2, reported as state 1.
        if ((change->uChanged & LVIF_STATE) != 0 && change->iItem >= 0 && before != 0 &&
            after != 0 && before != after) {
          const int row = change->iItem;
          const int state = after == 2 ? 1 : 0;
          Dispatch([&](EventHandler& h) { h.ListToggled(row, state); });
        }
      }
      break;
    }
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK Win32Shell::TopProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null until Build stores the shell; a handle no longer in windows_ also goes to DefWindowProcW.
  auto* shell = reinterpret_cast<Win32Shell*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (shell != nullptr) {
    if (const std::optional<Window> window = shell->WindowOf(hwnd)) {
      return shell->OnTopMessage(*window, hwnd, message, wParam, lParam);
    }
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK Win32Shell::GroupProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // A group box is the parent of the controls inside it: their notifications go to the window.
  switch (message) {
    case WM_ERASEBKGND: {
      // A group box paints only its frame and caption; the room inside is the window's colour.
      RECT inside;
      GetClientRect(hwnd, &inside);
      // wParam of WM_ERASEBKGND is the device context to paint on.
      FillRect(reinterpret_cast<HDC>(wParam), &inside, GetSysColorBrush(COLOR_BTNFACE));
      return TRUE;
    }
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
      // GA_ROOT is the top window, whose TopProc handles these messages.
      return SendMessageW(GetAncestor(hwnd, GA_ROOT), message, wParam, lParam);
    default:
      // Anything else goes to the button procedure the group box had before.
      return CallWindowProcW(OriginalProc(hwnd), hwnd, message, wParam, lParam);
  }
}

LRESULT CALLBACK Win32Shell::EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Read first: the handler may destroy the control before the message is passed on.
  const WNDPROC original = OriginalProc(hwnd);
  // Bit 30 of lParam: the key was down already (a repeat of a held key). A held Enter starts one
  // login, not one per repeat.
  const bool repeat = (lParam & (LPARAM{1} << 30)) != 0;
  if ((message == WM_KEYDOWN || message == WM_SYSKEYDOWN) && !repeat) {
    // The key-down event comes before the edit box handles the key.
    Win32Shell* shell = g_shell;
    HWND root = GetAncestor(hwnd, GA_ROOT);
    const std::optional<Window> window = shell == nullptr ? std::nullopt : shell->WindowOf(root);
    if (window) {
      // Not null: WindowOf found the window among the loaded ones.
      const Form* form = shell->Find(*window);
      const auto name = form->names.find(hwnd);
      if (name != form->names.end()) {
        const text::Text controlName = name->second;
        const int keyCode = static_cast<int>(wParam);
        const int modifiers = ModifierBits();
        shell->Dispatch(
            [&](EventHandler& h) { h.KeyDown(*window, controlName, keyCode, modifiers); });
      }
    }
    // The handler may have closed the window; then the key goes no further.
    if (!IsWindow(hwnd)) return 0;
  } else if (message == WM_CHAR && (wParam == L'\r' || wParam == L'\t' || wParam == 0x1B)) {
    return 0;  // Enter, Tab and Esc type nothing (a single-line box would beep)
  }
  return CallWindowProcW(original, hwnd, message, wParam, lParam);
}

}  // namespace ui
