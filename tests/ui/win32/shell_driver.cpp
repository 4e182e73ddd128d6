// The shell cases against the Win32 shell under Wine: the student's side through the messages
// the controls get from the mouse and the keyboard.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include "tests/ui/shell_base_driver.h"
#include "ui/win32/gbk.h"
#include "ui/win32/shell.h"

namespace ui::testing {
namespace {

class Win32ShellDriver : public ShellBaseDriver {
 public:
  Win32ShellDriver() { Unattend(shell_); }

  Shell& Subject() override { return shell_; }

  std::optional<Laid> Layout(Window window, const text::Text& control) override {
    HWND hwnd = shell_.Control(window, control);
    if (hwnd == nullptr) return std::nullopt;
    RECT r;
    GetWindowRect(hwnd, &r);
    HWND parent = GetParent(hwnd);
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
    text::Text parentName;
    for (const ControlForm& c : FormOf(window).controls) {
      if (shell_.Control(window, text::Text(c.name)) == parent) parentName = c.name;
    }
    return Laid{{r.left, r.top, r.right - r.left, r.bottom - r.top}, parentName};
  }

  std::vector<std::pair<text::Text, int>> Columns() override {
    std::vector<std::pair<text::Text, int>> columns;
    HWND list = shell_.Control(Window::Grade, text::Text(kCourseList));
    for (int i = 0; list != nullptr; ++i) {
      wchar_t title[64] = {};
      LVCOLUMNW column{};
      column.mask = LVCF_TEXT | LVCF_WIDTH;
      column.pszText = title;
      column.cchTextMax = 64;
      if (!SendMessageW(list, LVM_GETCOLUMNW, i, reinterpret_cast<LPARAM>(&column))) break;
      columns.emplace_back(WideToGbk(title), column.cx);
    }
    return columns;
  }

  std::optional<std::u16string> Shown(Window window, const text::Text& control) override {
    HWND hwnd = control.empty() ? shell_.WindowHandle(window) : shell_.Control(window, control);
    if (hwnd == nullptr) return std::nullopt;
    std::wstring shown(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    shown.resize(
        static_cast<size_t>(GetWindowTextW(hwnd, shown.data(), static_cast<int>(shown.size()))));
    return std::u16string(shown.begin(), shown.end());
  }

  void Click(Window window, const text::Text& control) override {
    SendMessageW(shell_.Control(window, control), BM_CLICK, 0, 0);
    Pump();
  }

  // Space on the focused row, as the student toggles it from the keyboard.
  void ToggleRow(int row) override {
    HWND list = shell_.Control(Window::Grade, text::Text(kCourseList));
    ASSERT_NE(list, nullptr);
    SetFocus(list);
    LVITEMW focus{};
    focus.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
    focus.state = LVIS_FOCUSED | LVIS_SELECTED;
    SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&focus));
    SendMessageW(list, WM_KEYDOWN, VK_SPACE, 0);
    SendMessageW(list, WM_KEYUP, VK_SPACE, 0);
    Pump();
  }

  void PressKey(Window window, const text::Text& control, int keyCode) override {
    HWND edit = shell_.Control(window, control);
    SetFocus(edit);
    SendMessageW(edit, WM_KEYDOWN, static_cast<WPARAM>(keyCode), 1);
    SendMessageW(edit, WM_KEYUP, static_cast<WPARAM>(keyCode), 1 | (LPARAM{3} << 30));
    Pump();
  }

  void Close(Window window) override {
    SendMessageW(shell_.WindowHandle(window), WM_CLOSE, 0, 0);
    Pump();
  }

 private:
  ShellBase& Base() override { return shell_; }
  void Pump() {
    for (int i = 0; i < 5; ++i) shell_.PumpEvents();
  }

  Win32Shell shell_;
};

}  // namespace

std::unique_ptr<ShellDriver> MakeShellDriver() {
  return std::make_unique<Win32ShellDriver>();
}

INSTANTIATE_TEST_SUITE_P(Win32, ShellCaseTest, ::testing::ValuesIn(AllShellCases()), ShellCaseName);

}  // namespace ui::testing
