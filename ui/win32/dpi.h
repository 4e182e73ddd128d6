// The DPI of a window and the forms' layout scaled to it. The forms are laid out in pixels at
// 96 DPI; at another DPI every position, size, column width and the font grow in proportion, so
// the windows are sharp and whole at 125 %, 150 % or 200 %. At 96 DPI nothing changes.
//
// The per-monitor functions of Windows 10 are looked up by name: on Windows 7 and 8 every window
// has the system's DPI, and the program still starts there.
#pragma once

#include <windows.h>

namespace ui {

inline constexpr int kFormDpi = 96;

// The window's DPI (that of its monitor, or the system's where Windows knows no other).
int WindowDpi(HWND window);

// Form pixels at dpi: pixels * dpi / 96, rounded.
int ScaleToDpi(int pixels, int dpi);

// The client area of a window with the style whose outer size at 96 DPI is formOuter: the room
// the form's controls have, at 96 DPI.
SIZE FormClientSize(SIZE formOuter, DWORD style, DWORD extendedStyle);

// The outer size of a window with the style whose client area is client at dpi: the client area
// inside the frame Windows draws at that DPI (which, on a move to another monitor, is not yet the
// frame the window has).
SIZE OuterSizeForDpi(SIZE client, DWORD style, DWORD extendedStyle, int dpi);

// The default GUI font (DEFAULT_GUI_FONT's face) at its point size for dpi. nullptr when the
// stock font itself is that font (dpi is the DPI it was made for); otherwise the caller owns the
// new font and deletes it with DeleteObject.
HFONT CreateGuiFontForDpi(int dpi);

// The stock default GUI font's description, as the windows at the system's DPI use it.
LOGFONTW StockGuiFont();

// The DPI the stock fonts were made for (the system's).
int SystemDpi();

}  // namespace ui
