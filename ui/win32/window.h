// A window of the forms (ui/forms.h) as a Win32 top-level window with a fixed frame: its controls
// at their places scaled to the window's DPI (dpi.h), laid out again when Windows moves it to a
// monitor of another DPI, with the program's icons drawn for that DPI.
#pragma once

#include <windows.h>

#include <map>

#include "text/text.h"
#include "ui/forms.h"
#include "ui/win32/controls.h"
#include "ui/win32/course_list.h"

namespace ui {

// A fixed single frame with a title bar and the close button only.
inline constexpr DWORD kFrameStyle = WS_CAPTION | WS_SYSMENU;

// Registers the class of the program's windows, whose messages go to procedure, once for the
// process; and the common controls' list view.
void RegisterWindowClass(WNDPROC procedure);

struct BuiltWindow {
  HWND window = nullptr;
  std::map<text::Text, HWND> controls;  // by GBK form name
  std::map<HWND, text::Text> names;
  std::map<text::Text, CourseList> lists;  // the list controls, by form name
  ControlTexts texts;                      // of the window and its controls
  int dpi = 96;                            // the window's DPI, to which the layout is scaled
  HFONT font = nullptr;                    // the GUI font made for that DPI; nullptr: the stock one
  HICON smallIcon = nullptr;  // the program's icons drawn for that DPI; nullptr: the class's
  HICON bigIcon = nullptr;
};

// Creates the window of the form and its controls, hidden, laid out for the DPI of its monitor;
// the window's user data is userData (for the class's procedure). Owned by the owner when there
// is one: it stays in front of it and has no button of its own in the taskbar. No window when
// Windows refuses it.
BuiltWindow MakeWindow(const WindowForm& form, LONG_PTR userData, HWND owner);

// Lays the window out for dpi and moves it to where Windows suggests.
void MoveToDpi(const WindowForm& form, BuiltWindow& built, int dpi, const RECT& suggested);

// The window's outer size at dpi: the form's client area scaled, inside the frame of that DPI.
SIZE ScaledOuterSize(const WindowForm& form, int dpi);

// Destroys the window with its controls, and its font and icons.
void DestroyWindowOf(const BuiltWindow& built);

// Focus rectangles and underlined access keys show once the keyboard is used, as in a dialog:
// Tab and the arrow keys show the focus, Alt shows both. For each message before it is handled.
void ShowKeyboardCues(HWND root, const MSG& message);

}  // namespace ui
