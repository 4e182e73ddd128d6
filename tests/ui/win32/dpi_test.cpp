// The windows at 96, 120, 144 and 192 DPI: every control at its form place scaled to the
// window's DPI, the list's column widths, the default GUI font at its point size for that DPI,
// every caption whole and every control inside the window. The windows are laid out for their
// DPI when they are created (tools/windows-test.sh runs this suite again with Wine's LogPixels at
// 120, 144 and 192) and again when Windows moves them to another DPI (WM_DPICHANGED).
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>

#include "ui/forms.h"
#include "ui/win32/dpi.h"
#include "ui/win32/shell.h"

namespace ui {
namespace {

int Scaled(int pixels, int dpi) {
  return MulDiv(pixels, dpi, 96);
}

// The default GUI font's height in pixels at each DPI: its point size, 8.25 pt (11 px at 96 DPI).
constexpr std::pair<int, int> kGuiFontHeights[] = {{96, -11}, {120, -14}, {144, -17}, {192, -22}};

int GuiFontHeightAt(int dpi) {
  for (const auto& [at, height] : kGuiFontHeights) {
    if (at == dpi) return height;
  }
  ADD_FAILURE() << "no font height for " << dpi << " DPI";
  return 0;
}

// The control's place relative to its parent's client area.
RECT PlaceOf(HWND control) {
  RECT r;
  GetWindowRect(control, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

SIZE TextSize(HWND control, const std::wstring& text) {
  HDC dc = GetDC(control);
  const HGDIOBJ old =
      SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return size;
}

std::wstring TextOf(HWND control) {
  wchar_t text[256] = {};
  GetWindowTextW(control, text, 256);
  return text;
}

// The room a caption has in its control at dpi: less the box of a check box, the frame of a
// button, the indent of a group box's caption.
int CaptionRoom(ControlKind kind, int width, int dpi) {
  switch (kind) {
    case ControlKind::CheckBox:
      return width - Scaled(13 + 4, dpi);
    case ControlKind::Button:
      return width - Scaled(2 * 3, dpi);
    case ControlKind::GroupBox:
      return width - Scaled(2 * 8, dpi);
    default:
      return width;
  }
}

void ExpectLaidOutAt(const Win32Shell& shell, Window window, int dpi) {
  LOGFONTW stock{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof stock, &stock);
  HWND top = shell.WindowHandle(window);
  ASSERT_NE(top, nullptr);
  RECT client;
  GetClientRect(top, &client);
  // A window told of a DPI it does not really have keeps the frame of its real one, so its client
  // area is whole only at that DPI (ExpectSizedFor checks the size for the frame of another).
  const bool frameOfDpi = dpi == static_cast<int>(GetDpiForWindow(top));

  for (const ControlForm& form : FormOf(window).controls) {
    SCOPED_TRACE(std::string(form.name) + " at " + std::to_string(dpi) + " DPI");
    HWND control = shell.Control(window, std::string(form.name));
    ASSERT_NE(control, nullptr);
    const RECT r = PlaceOf(control);
    EXPECT_EQ(r.left, Scaled(form.place.x, dpi));
    EXPECT_EQ(r.top, Scaled(form.place.y, dpi));
    EXPECT_EQ(r.right - r.left, Scaled(form.place.width, dpi));
    EXPECT_EQ(r.bottom - r.top, Scaled(form.place.height, dpi));
    if (form.parent.empty() && frameOfDpi) {
      EXPECT_LE(r.right, client.right + 1);  // MulDiv's rounding of the parts
      EXPECT_LE(r.bottom, client.bottom + 1);
    }

    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font,
               &font);
    EXPECT_EQ(std::wstring(font.lfFaceName), std::wstring(stock.lfFaceName));
    EXPECT_EQ(font.lfHeight, GuiFontHeightAt(dpi));

    const std::wstring caption = TextOf(control);
    if (!caption.empty() && form.kind != ControlKind::EditBox) {
      const SIZE text = TextSize(control, caption);
      EXPECT_LE(text.cx, CaptionRoom(form.kind, r.right - r.left, dpi)) << "caption cut";
      EXPECT_LE(text.cy, r.bottom - r.top) << "caption cut";
    }

    if (form.kind == ControlKind::List) {
      HWND header = reinterpret_cast<HWND>(SendMessageW(control, LVM_GETHEADER, 0, 0));
      int column = 0;
      for (const ColumnForm& c : form.columns) {
        const int width = static_cast<int>(SendMessageW(control, LVM_GETCOLUMNWIDTH, column, 0));
        EXPECT_EQ(width, Scaled(c.width, dpi));
        wchar_t title[64] = {};
        HDITEMW item{};
        item.mask = HDI_TEXT;
        item.pszText = title;
        item.cchTextMax = 64;
        SendMessageW(header, HDM_GETITEMW, column, reinterpret_cast<LPARAM>(&item));
        EXPECT_LE(TextSize(header, title).cx, width) << "column title cut";
        ++column;
      }
    }
  }
}

// The window's size at dpi: its outer size the form's client area scaled to dpi inside the frame
// Windows draws at dpi, the size it answers WM_GETDPISCALEDSIZE with; and, where dpi is the DPI
// the window really has (the frame it has is that DPI's), its client area exactly the form's.
void ExpectSizedFor(HWND top, Window window, int dpi) {
  SCOPED_TRACE("window size at " + std::to_string(dpi) + " DPI");
  const auto style = static_cast<DWORD>(GetWindowLongW(top, GWL_STYLE));
  const auto extendedStyle = static_cast<DWORD>(GetWindowLongW(top, GWL_EXSTYLE));
  RECT frame96{0, 0, 0, 0};
  AdjustWindowRectExForDpi(&frame96, style, FALSE, extendedStyle, 96);
  const SIZE form{FormOf(window).outerWidth, FormOf(window).outerHeight};
  const SIZE client{Scaled(form.cx - (frame96.right - frame96.left), dpi),
                    Scaled(form.cy - (frame96.bottom - frame96.top), dpi)};
  RECT expected{0, 0, client.cx, client.cy};
  AdjustWindowRectExForDpi(&expected, style, FALSE, extendedStyle, static_cast<UINT>(dpi));

  RECT outer;
  GetWindowRect(top, &outer);
  EXPECT_EQ(outer.right - outer.left, expected.right - expected.left);
  EXPECT_EQ(outer.bottom - outer.top, expected.bottom - expected.top);
  SIZE answered{};
  EXPECT_TRUE(SendMessageW(top, WM_GETDPISCALEDSIZE, dpi, reinterpret_cast<LPARAM>(&answered)));
  EXPECT_EQ(answered.cx, expected.right - expected.left);
  EXPECT_EQ(answered.cy, expected.bottom - expected.top);
  if (dpi == static_cast<int>(GetDpiForWindow(top))) {
    RECT inner;
    GetClientRect(top, &inner);
    EXPECT_EQ(inner.right, client.cx);
    EXPECT_EQ(inner.bottom, client.cy);
  }
}

// The program's icons in the title bar and the task switcher: drawn for the window's DPI, or the
// class's (drawn for the system's DPI) at the system's DPI.
void ExpectIconsAt(HWND top, int dpi) {
  SCOPED_TRACE("icons at " + std::to_string(dpi) + " DPI");
  for (const auto& [which, size] : {std::pair{ICON_SMALL, 16}, std::pair{ICON_BIG, 32}}) {
    auto* icon = reinterpret_cast<HICON>(SendMessageW(top, WM_GETICON, which, 0));
    if (dpi == SystemDpi()) {
      EXPECT_EQ(icon, nullptr);
      continue;
    }
    ICONINFO info{};
    ASSERT_TRUE(icon != nullptr && GetIconInfo(icon, &info));
    BITMAP bitmap{};
    GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmWidth, Scaled(size, dpi));
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
  }
}

const char* NameOf(Window window) {
  return FormOf(window).name.data();
}

constexpr Window kWindows[] = {Window::Login, Window::Grade, Window::Scale};

class Win32Dpi : public ::testing::Test {
 protected:
  void SetUp() override { shell_.SetUnattended(true); }
  Win32Shell shell_;
};

// The 绩点换算 window, loaded last, is modal over the grade window.
TEST_F(Win32Dpi, TheWindowsAreLaidOutForTheDpiTheyAreCreatedAt) {
  for (const Window window : kWindows) {
    shell_.LoadWindow(window);
    HWND top = shell_.WindowHandle(window);
    const int dpi = static_cast<int>(GetDpiForWindow(top));
    std::printf("%s created at %d DPI\n", NameOf(window), dpi);
    ExpectLaidOutAt(shell_, window, dpi);
    ExpectSizedFor(top, window, dpi);
    RECT r;
    GetWindowRect(top, &r);
    EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2);
    EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2);
  }
}

TEST_F(Win32Dpi, AWindowMovedToAnotherDpiIsLaidOutAgain) {
  for (const Window window : kWindows) {
    shell_.LoadWindow(window);
    HWND top = shell_.WindowHandle(window);
    for (const int dpi : {120, 144, 192, 96}) {
      RECT suggested;
      GetWindowRect(top, &suggested);
      SendMessageW(top, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
      ExpectLaidOutAt(shell_, window, dpi);
      ExpectSizedFor(top, window, dpi);
      ExpectIconsAt(top, dpi);
      RECT now;
      GetWindowRect(top, &now);
      EXPECT_EQ(now.left, suggested.left);
      EXPECT_EQ(now.top, suggested.top);
    }
  }
}

}  // namespace
}  // namespace ui
