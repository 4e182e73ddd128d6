#include "ui/win32/window.h"

#include <commctrl.h>

#include "ui/win32/dpi.h"
#include "ui/win32/gbk.h"

namespace ui {
namespace {

constexpr wchar_t kWindowClass[] = L"ChengxiGradesWindow";

// Icons in the title bar (16 px at 96 DPI) and the task switcher (32 px).
constexpr int kSmallIconSize = 16;
constexpr int kBigIconSize = 32;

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
  HICON icon = LoadProgramIcon(GetSystemMetrics(sizeMetric));
  return icon != nullptr ? icon : LoadIconW(nullptr, IDI_APPLICATION);
}

// Places every control of the window and sets the fonts for the window's DPI.
void Lay(const WindowForm& form, const BuiltWindow& built) {
  const auto font = reinterpret_cast<WPARAM>(
      built.font != nullptr ? built.font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
  SendMessageW(built.window, WM_SETFONT, font, FALSE);
  for (const ControlForm& control : form.controls) {
    const auto found = built.controls.find(text::Text(control.name));
    if (found == built.controls.end()) continue;
    HWND hwnd = found->second;
    const Place& place = control.place;
    SetWindowPos(hwnd, nullptr, ScaleToDpi(place.x, built.dpi), ScaleToDpi(place.y, built.dpi),
                 ScaleToDpi(place.width, built.dpi), ScaleToDpi(place.height, built.dpi),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(hwnd, WM_SETFONT, font, TRUE);
    if (control.kind == ControlKind::List) {
      int column = 0;
      for (const ColumnForm& c : control.columns) {
        SendMessageW(hwnd, LVM_SETCOLUMNWIDTH, column++, ScaleToDpi(c.width, built.dpi));
      }
    }
  }
}

// Gives the window the program's icons drawn for its DPI.
void SetIcons(BuiltWindow& built) {
  // At the system's DPI the class icons are drawn for it.
  HICON small = nullptr;
  HICON big = nullptr;
  if (built.dpi != SystemDpi()) {
    small = LoadProgramIcon(ScaleToDpi(kSmallIconSize, built.dpi));
    big = LoadProgramIcon(ScaleToDpi(kBigIconSize, built.dpi));
  }
  SendMessageW(built.window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
  SendMessageW(built.window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
  for (HICON icon : {built.smallIcon, built.bigIcon}) {
    if (icon != nullptr) DestroyIcon(icon);
  }
  built.smallIcon = small;
  built.bigIcon = big;
}

// Sizes the window so that its client area is the form's, scaled to its DPI, inside the frame
// of that DPI; moves it to at.
void FitToForm(const WindowForm& form, const BuiltWindow& built, const POINT* at) {
  const SIZE outer = ScaledOuterSize(form, built.dpi);
  SetWindowPos(built.window, nullptr, at != nullptr ? at->x : 0, at != nullptr ? at->y : 0,
               outer.cx, outer.cy,
               SWP_NOZORDER | SWP_NOACTIVATE | (at != nullptr ? 0 : SWP_NOMOVE));
}

}  // namespace

void RegisterWindowClass(WNDPROC procedure) {
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  WNDCLASSEXW windowClass{};
  if (GetClassInfoExW(GetModuleHandleW(nullptr), kWindowClass, &windowClass)) return;
  windowClass = WNDCLASSEXW{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hIcon = ClassIcon(SM_CXICON);
  windowClass.hIconSm = ClassIcon(SM_CXSMICON);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kWindowClass;
  RegisterClassExW(&windowClass);
}

SIZE ScaledOuterSize(const WindowForm& form, int dpi) {
  const SIZE client = FormClientSize(SIZE{form.outerWidth, form.outerHeight}, kFrameStyle, 0);
  return OuterSizeForDpi(SIZE{ScaleToDpi(client.cx, dpi), ScaleToDpi(client.cy, dpi)}, kFrameStyle,
                         0, dpi);
}

BuiltWindow MakeWindow(const WindowForm& form, LONG_PTR userData, HWND owner) {
  BuiltWindow built;
  const text::Text title(form.title);
  built.window = CreateWindowExW(0, kWindowClass, GbkToWide(title).c_str(), kFrameStyle,
                                 CW_USEDEFAULT, CW_USEDEFAULT, form.outerWidth, form.outerHeight,
                                 owner, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (built.window == nullptr) return built;
  SetWindowLongPtrW(built.window, GWLP_USERDATA, userData);
  built.texts.Set(built.window, title);
  // The window's monitor decides its DPI; the controls are placed for it once all exist.
  built.dpi = WindowDpi(built.window);
  built.font = CreateGuiFontForDpi(built.dpi);

  int id = 100;
  for (const ControlForm& control : form.controls) {
    HWND parent =
        control.parent.empty() ? built.window : built.controls.at(text::Text(control.parent));
    HWND hwnd = CreateControl(control, parent, id++);
    if (hwnd == nullptr) continue;
    if (control.kind == ControlKind::List) {
      built.lists.emplace(control.name, CourseList(hwnd, control));
    }
    built.texts.Set(hwnd, text::Text(control.caption));
    built.controls.emplace(control.name, hwnd);
    built.names.emplace(hwnd, control.name);
  }
  Lay(form, built);
  SetIcons(built);
  if (built.dpi != kFormDpi) FitToForm(form, built, nullptr);
  return built;
}

void MoveToDpi(const WindowForm& form, BuiltWindow& built, int dpi, const RECT& suggested) {
  const HFONT oldFont = built.font;
  built.dpi = dpi;
  built.font = CreateGuiFontForDpi(dpi);
  Lay(form, built);
  SetIcons(built);
  if (oldFont != nullptr) DeleteObject(oldFont);
  // Where Windows suggests (on the new monitor), at the size of the form at the new DPI.
  const POINT at{suggested.left, suggested.top};
  FitToForm(form, built, &at);
  InvalidateRect(built.window, nullptr, TRUE);
}

void DestroyWindowOf(const BuiltWindow& built) {
  DestroyWindow(built.window);
  if (built.font != nullptr) DeleteObject(built.font);
  for (HICON icon : {built.smallIcon, built.bigIcon}) {
    if (icon != nullptr) DestroyIcon(icon);
  }
}

void ShowKeyboardCues(HWND root, const MSG& message) {
  WORD cues = 0;
  if (message.message == WM_KEYDOWN &&
      (message.wParam == VK_TAB || (message.wParam >= VK_LEFT && message.wParam <= VK_DOWN))) {
    cues = UISF_HIDEFOCUS;
  } else if (message.message == WM_SYSKEYDOWN && message.wParam == VK_MENU) {
    cues = UISF_HIDEFOCUS | UISF_HIDEACCEL;
  }
  if (cues != 0) SendMessageW(root, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, cues), 0);
}

}  // namespace ui
