// The shell cases against the Win32 shell under Wine: the student's side through the messages
// the controls get from the mouse and the keyboard, posted to the thread's queue as input is, so
// that the shell's loop sees them; a disabled window (under a modal one) gets no input at all.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include "tests/ui/shell_base_driver.h"
#include "ui/win32/gbk.h"
#include "ui/win32/shell.h"

namespace ui::testing {
namespace {

// Runs the shared shell cases against the Win32 shell by acting on its real controls and reading
// them back. Win32ShellDriver owns a Win32Shell and hands it to ShellBaseDriver through Base.
// Reads use list-view, header and window-text messages, and GBK text comes from WideToGbk. Student
// actions send or post messages to the controls. Pump then runs the shell's own loop so that
// posted input is handled as if a user had typed or clicked. PointParameter packs a client point
// into the lParam of a mouse message.
LPARAM PointParameter(POINT at) {
  return MAKELPARAM(at.x, at.y);
}

class Win32ShellDriver : public ShellBaseDriver {
 public:
  // The cases expect a new shell that is unattended and has no window loaded, as MakeShellDriver
  // promises.
  Win32ShellDriver() { Unattend(shell_); }

  Shell& Subject() override { return shell_; }

  // Places are in the parent's client coordinates. parentName stays empty when the parent is the
  // top-level window, because no form control has that handle, so the window itself reads as "".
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

  std::vector<std::pair<text::Text, int>> Columns(Window window, const text::Text& name) override {
    std::vector<std::pair<text::Text, int>> columns;
    HWND list = shell_.Control(window, name);
    // Asks for columns 0, 1, 2… until LVM_GETCOLUMNW fails, so a list that was not found gives no
    // columns.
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

  std::vector<std::vector<text::Text>> ListRows(Window window, const text::Text& name) override {
    std::vector<std::vector<text::Text>> rows;
    HWND list = shell_.Control(window, name);
    if (list == nullptr) return rows;
    // A list view has no message that reports its column count, so the count is read from its
    // header.
    const auto columns = static_cast<int>(SendMessageW(
        reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)), HDM_GETITEMCOUNT, 0, 0));
    const auto count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
      std::vector<text::Text>& cells = rows.emplace_back();
      for (int column = 0; column < columns; ++column) {
        wchar_t cell[256] = {};
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = cell;
        item.cchTextMax = 256;
        SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
        cells.push_back(WideToGbk(cell));
      }
    }
    return rows;
  }

  std::optional<std::u16string> Shown(Window window, const text::Text& control) override {
    HWND hwnd = control.empty() ? shell_.WindowHandle(window) : shell_.Control(window, control);
    if (hwnd == nullptr) return std::nullopt;
    // One extra unit makes room for the terminator. The string is then cut to the count
    // GetWindowTextW actually copied.
    std::wstring shown(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    shown.resize(
        static_cast<size_t>(GetWindowTextW(hwnd, shown.data(), static_cast<int>(shown.size()))));
    // On Windows wchar_t is 16 bits, so each unit copies unchanged into the UTF-16 string.
    return std::u16string(shown.begin(), shown.end());
  }

  text::Text Clipboard() override { return WideToGbk(ClipboardText()); }
  std::optional<std::u16string> ShownClipboard() override {
    const std::wstring wide = ClipboardText();
    return std::u16string(wide.begin(), wide.end());
  }

  // The thread's top-level windows that carry the shell as their user data, as the shell's
  // windows do.
  std::optional<int> WindowsAlive() override {
    // Only windows whose GWLP_USERDATA equals this shell's address are counted, so windows of
    // other shells, or windows without that data, are left out.
    struct Count {
      LONG_PTR shell;
      int alive = 0;
    } count{reinterpret_cast<LONG_PTR>(&shell_)};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM counted) {
          auto* c = reinterpret_cast<Count*>(counted);
          if (GetWindowLongPtrW(hwnd, GWLP_USERDATA) == c->shell) ++c->alive;
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count.alive;
  }

  void Click(Window window, const text::Text& control) override {
    if (!TakesInput(window)) return;
    // BM_CLICK is sent, so the button acts at once. Pump then handles whatever the click posted.
    SendMessageW(shell_.Control(window, control), BM_CLICK, 0, 0);
    Pump();
  }

  // Space on the focused row, as the student toggles it from the keyboard.
  void ToggleRow(int row) override {
    HWND list = CourseList();
    ASSERT_NE(list, nullptr);
    SetFocus(list);
    FocusRow(list, row);
    // A list view with check boxes toggles the focused row on Space. The key is sent straight to
    // the list, without the shell's loop.
    SendMessageW(list, WM_KEYDOWN, VK_SPACE, 0);
    SendMessageW(list, WM_KEYUP, VK_SPACE, 0);
    Pump();
  }

  void PressKey(Window window, const text::Text& control, int keyCode) override {
    if (!TakesInput(window)) return;
    HWND hwnd = shell_.Control(window, control);
    SetFocus(hwnd);
    PostKey(hwnd, keyCode);
    Pump();
  }

  // Ctrl goes down first, as on a keyboard.
  void PressCopyKeys(Window window, const text::Text& control) override {
    if (!TakesInput(window)) return;
    HWND hwnd = shell_.Control(window, control);
    SetFocus(hwnd);
    // GetKeyState reads the thread's keyboard state, not the posted messages, so Ctrl must be
    // marked down while 'C' is handled. Otherwise the shell would see a plain C.
    HoldKey(VK_CONTROL, true);
    PostMessageW(hwnd, WM_KEYDOWN, VK_CONTROL, 1);
    PostKey(hwnd, 'C');
    // For a key going up, bit 30 (key was down) and bit 31 (transition) are set. 3 << 30 sets
    // both.
    PostMessageW(hwnd, WM_KEYUP, VK_CONTROL, 1 | (LPARAM{3} << 30));
    Pump();
    // Ctrl is released only after pumping, so it stays down for every message posted above.
    HoldKey(VK_CONTROL, false);
  }

  void Close(Window window) override {
    SendMessageW(shell_.WindowHandle(window), WM_CLOSE, 0, 0);
    Pump();
  }

  // The button goes down and up at once: the list's own wait for a drag ends at the second.
  void RightClick(ListSpot spot, int row) override {
    HWND list = CourseList();
    ASSERT_NE(list, nullptr);
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    RECT cell{};
    // For LVM_GETSUBITEMRECT, top holds the subitem index (column 2 here) and left holds the part
    // of the cell to measure.
    cell.top = 2;
    cell.left = LVIR_LABEL;
    SendMessageW(list, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&cell));
    RECT client;
    GetClientRect(list, &client);
    HWND target = list;
    POINT at{};
    switch (spot) {
      case ListSpot::CheckBox:
        at = CheckBoxPoint(list, row);
        break;
      case ListSpot::Row:
        at = POINT{cell.left + 10, (cell.top + cell.bottom) / 2};
        break;
      case ListSpot::BelowRows:
        // This point is centred across the list, 5 px above the bottom of its client area.
        at = POINT{client.right / 2, client.bottom - 5};
        break;
      case ListSpot::Header: {
        RECT section{};
        // The click lands 10 px into the header's second section (index 1).
        SendMessageW(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&section));
        target = header;
        at = POINT{section.left + 10, (section.top + section.bottom) / 2};
        break;
      }
    }
    PostMessageW(target, WM_RBUTTONDOWN, MK_RBUTTON, PointParameter(at));
    // The up message carries no MK_RBUTTON because the button has already been released.
    PostMessageW(target, WM_RBUTTONUP, 0, PointParameter(at));
    Pump();
  }

  void PressMenuKey(bool shiftF10, int row) override {
    HWND list = CourseList();
    ASSERT_NE(list, nullptr);
    SetFocus(list);
    FocusRow(list, row);
    if (shiftF10) {
      HoldKey(VK_SHIFT, true);
      PostMessageW(list, WM_KEYDOWN, VK_SHIFT, 1);
      // F10 arrives as a system key, so it is posted as WM_SYSKEYDOWN and WM_SYSKEYUP.
      PostMessageW(list, WM_SYSKEYDOWN, VK_F10, 1);
      PostMessageW(list, WM_SYSKEYUP, VK_F10, 1 | (LPARAM{3} << 30));
      PostMessageW(list, WM_KEYUP, VK_SHIFT, 1 | (LPARAM{3} << 30));
      Pump();
      HoldKey(VK_SHIFT, false);
    } else {
      PostKey(list, VK_APPS);
      Pump();
    }
  }

 private:
  ShellBase& Base() override { return shell_; }
  void Pump() {
    // Handling one message can post another, for example a click that leads to a menu or a dialog.
    // Five rounds let such chains finish before the case checks the results.
    for (int i = 0; i < 5; ++i) shell_.PumpEvents();
  }
  HWND CourseList() const { return shell_.Control(Window::Grade, text::Text(kCourseList)); }
  // A disabled window gets no input from the mouse or the keyboard.
  bool TakesInput(Window window) const { return IsWindowEnabled(shell_.WindowHandle(window)); }

  // A point on the row's check box, found the way the list finds it.
  static POINT CheckBoxPoint(HWND list, int row) {
    // For LVM_GETITEMRECT, left chooses the part of the row to measure; LVIR_BOUNDS gives the
    // whole row.
    RECT bounds{};
    bounds.left = LVIR_BOUNDS;
    SendMessageW(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&bounds));
    // Scans the first 40 px of the row along its middle and stops at the first x that the list's
    // own hit test puts on this row's state icon. The point returned is x + 4, a little way inside
    // the box.
    for (int x = bounds.left; x < bounds.left + 40; ++x) {
      LVHITTESTINFO hit{};
      hit.pt = POINT{x, (bounds.top + bounds.bottom) / 2};
      if (SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)) == row &&
          (hit.flags & LVHT_ONITEM) == LVHT_ONITEMSTATEICON) {
        return POINT{x + 4, hit.pt.y};
      }
    }
    ADD_FAILURE() << "no check box on row " << row;
    // When no box is found, the failure is recorded and the row's top-left corner is returned so
    // the case can go on.
    return POINT{bounds.left, bounds.top};
  }

  static void FocusRow(HWND list, int row) {
    LVITEMW focus{};
    // Both flags are set so that the row has the focus and the selection, and keys and the menu
    // act on it.
    focus.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
    focus.state = LVIS_FOCUSED | LVIS_SELECTED;
    SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&focus));
  }

  // The key going down and up, for the shell's loop to handle.
  static void PostKey(HWND hwnd, int keyCode) {
    PostMessageW(hwnd, WM_KEYDOWN, static_cast<WPARAM>(keyCode), 1);
    PostMessageW(hwnd, WM_KEYUP, static_cast<WPARAM>(keyCode), 1 | (LPARAM{3} << 30));
  }

  // The state of a modifier key, as the thread's messages find it.
  static void HoldKey(int key, bool down) {
    BYTE keys[256];
    GetKeyboardState(keys);
    // The high bit (0x80) marks a key as down, and 0 marks it as up.
    keys[key] = down ? 0x80 : 0;
    SetKeyboardState(keys);
  }

  static std::wstring ClipboardText() {
    std::wstring text;
    // An empty string comes back when the clipboard cannot be opened or holds no CF_UNICODETEXT.
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
      if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
        text = chars;
        GlobalUnlock(data);
      }
    }
    CloseClipboard();
    return text;
  }

  Win32Shell shell_;
};

}  // namespace

// Each case gets its own new driver, and with it a new Win32Shell.
std::unique_ptr<ShellDriver> MakeShellDriver() {
  return std::make_unique<Win32ShellDriver>();
}

// Every case in the table runs under the Win32 name, with ShellCaseName naming each test.
INSTANTIATE_TEST_SUITE_P(Win32, ShellCaseTest, ::testing::ValuesIn(AllShellCases()), ShellCaseName);

}  // namespace ui::testing
