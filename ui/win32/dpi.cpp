#include "ui/win32/dpi.h"

namespace ui {

namespace {

// The functions Windows 10 (1607) added, or nullptr on an older Windows.
struct PerMonitorFunctions {
  UINT(WINAPI* getDpiForWindow)(HWND) = nullptr;
  BOOL(WINAPI* adjustWindowRectExForDpi)(LPRECT, DWORD, BOOL, DWORD, UINT) = nullptr;
};

const PerMonitorFunctions& PerMonitor() {
  static const PerMonitorFunctions functions = [] {
    PerMonitorFunctions f;
    if (HMODULE user32 = GetModuleHandleW(L"user32.dll")) {
      f.getDpiForWindow = reinterpret_cast<decltype(f.getDpiForWindow)>(
          reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForWindow")));
      f.adjustWindowRectExForDpi = reinterpret_cast<decltype(f.adjustWindowRectExForDpi)>(
          reinterpret_cast<void*>(GetProcAddress(user32, "AdjustWindowRectExForDpi")));
    }
    return f;
  }();
  return functions;
}

// Grows the client rectangle r by the frame Windows draws at dpi; false (r unchanged) on a Windows
// that knows only the frame at the system's DPI.
bool AddFrameForDpi(RECT& r, DWORD style, DWORD extendedStyle, int dpi) {
  const auto adjust = PerMonitor().adjustWindowRectExForDpi;
  return adjust != nullptr && adjust(&r, style, FALSE, extendedStyle, static_cast<UINT>(dpi));
}

// The frame around a client area at 96 DPI: its width and height together.
SIZE FormFrame(DWORD style, DWORD extendedStyle) {
  RECT r{0, 0, 0, 0};
  if (AddFrameForDpi(r, style, extendedStyle, kFormDpi)) {
    return SIZE{r.right - r.left, r.bottom - r.top};
  }
  // Windows 7 and 8 know only the frame at the system's DPI.
  AdjustWindowRectEx(&r, style, FALSE, extendedStyle);
  const int dpi = SystemDpi();
  return SIZE{MulDiv(r.right - r.left, kFormDpi, dpi), MulDiv(r.bottom - r.top, kFormDpi, dpi)};
}

}  // namespace

int SystemDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : kFormDpi;
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : kFormDpi;
}

int WindowDpi(HWND window) {
  const PerMonitorFunctions& f = PerMonitor();
  const int dpi = f.getDpiForWindow != nullptr ? static_cast<int>(f.getDpiForWindow(window)) : 0;
  return dpi > 0 ? dpi : SystemDpi();
}

int ScaleToDpi(int pixels, int dpi) {
  return MulDiv(pixels, dpi, kFormDpi);
}

SIZE FormClientSize(SIZE formOuter, DWORD style, DWORD extendedStyle) {
  const SIZE frame = FormFrame(style, extendedStyle);
  return SIZE{formOuter.cx - frame.cx, formOuter.cy - frame.cy};
}

SIZE OuterSizeForDpi(SIZE client, DWORD style, DWORD extendedStyle, int dpi) {
  RECT r{0, 0, client.cx, client.cy};
  // Where every window has the system's DPI, its frame is the system's.
  if (!AddFrameForDpi(r, style, extendedStyle, dpi)) {
    AdjustWindowRectEx(&r, style, FALSE, extendedStyle);
  }
  return SIZE{r.right - r.left, r.bottom - r.top};
}

LOGFONTW StockGuiFont() {
  LOGFONTW font{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
  return font;
}

HFONT CreateGuiFontForDpi(int dpi) {
  const int stockDpi = SystemDpi();
  if (dpi == stockDpi) return nullptr;
  LOGFONTW font = StockGuiFont();
  // Through the size at 96 DPI that the stock font was scaled from, so that every DPI gets that
  // point size rounded once, whichever DPI the stock font was made for.
  font.lfHeight = ScaleToDpi(MulDiv(font.lfHeight, kFormDpi, stockDpi), dpi);
  font.lfWidth = ScaleToDpi(MulDiv(font.lfWidth, kFormDpi, stockDpi), dpi);
  return CreateFontIndirectW(&font);
}

}  // namespace ui
