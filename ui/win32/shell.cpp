/*
 * Win32Shell carries out Shell over Win32: it builds each form's window, keeps what it built per
 * Window in windows_, and turns window messages into the program's events through Dispatch.
 * WindowProc reads the shell back from the window's GWLP_USERDATA (BuildWindow hands it to
 * MakeWindow) and maps the HWND to its Window with WindowOf before OnMessage handles it. Both
 * pumps pass each message through Deliver, which takes the copy keys before dispatch and Escape
 * and Tab after it. A modal window disables its owner in ShowCentred, and Unload enables the owner
 * again before destroying the window.
 */
#include "ui/win32/shell.h"

#include <commctrl.h>

#include <string>
#include <utility>

#include "ui/win32/clipboard.h"
#include "ui/win32/context_menu.h"
#include "ui/win32/key_codes.h"
#include "ui/win32/message_box.h"
#include "ui/win32/save_dialog.h"

namespace ui {
namespace {

// More messages than this in one pump wait for the next one, so a pump always returns.
constexpr int kMaxMessagesPerPump = 10000;

}  // namespace

std::unique_ptr<Shell> MakeShell() {
  return std::make_unique<Win32Shell>();
}

Win32Shell::Win32Shell() {
  // The registered class's procedure is the static WindowProc, which routes to the shell instance.
  RegisterWindowClass(&Win32Shell::WindowProc);
}

Win32Shell::~Win32Shell() {
  EndBusy();
  // Every built window is destroyed before the map is emptied.
  for (auto& [window, built] : windows_) DestroyWindowOf(built);
  windows_.clear();
}

const BuiltWindow* Win32Shell::Find(Window window) const {
  const auto found = windows_.find(window);
  return found == windows_.end() ? nullptr : &found->second;
}

// A handle of no built window gives nothing; WindowProc then leaves the message to DefWindowProcW,
// as during a window's creation, before BuildWindow has stored it.
std::optional<Window> Win32Shell::WindowOf(HWND top) const {
  for (const auto& [window, built] : windows_) {
    if (built.window == top) return window;
  }
  return std::nullopt;
}

HWND Win32Shell::WindowHandle(Window window) const {
  const BuiltWindow* built = Find(window);
  return built == nullptr ? nullptr : built->window;
}

HWND Win32Shell::Control(Window window, const text::Text& name) const {
  const BuiltWindow* built = Find(window);
  if (built == nullptr) return nullptr;
  const auto found = built->controls.find(name);
  return found == built->controls.end() ? nullptr : found->second;
}

ListOperations* Win32Shell::FindList(Window window, const text::Text& name) const {
  const auto built = windows_.find(window);
  if (built == windows_.end()) return nullptr;
  const auto found = built->second.lists.find(name);
  // The lists live in windows_; callers change them through the returned pointer although this
  // lookup is const.
  return found == built->second.lists.end() ? nullptr : const_cast<CourseList*>(&found->second);
}

void Win32Shell::Wire(Window window, BuiltWindow& built) {
  // Only built controls are wired: edit boxes get the key-down routine, lists with a context menu
  // the menu routine; other kinds get nothing.
  for (const ControlForm& control : FormOf(window).controls) {
    const auto found = built.controls.find(text::Text(control.name));
    if (found == built.controls.end()) continue;
    const text::Text name(control.name);
    if (control.kind == ControlKind::EditBox) {
      // The routines capture window and name by value, since the form's control and this loop are
      // gone when a key goes down.
      SetKeyDownRoutine(found->second, [this, window, name](int keyCode, int modifiers) {
        Dispatch([&](EventHandler& h) { h.KeyDown(window, name, keyCode, modifiers); });
      });
    } else if (control.kind == ControlKind::List && !control.contextMenu.empty()) {
      SetContextMenuRoutine(found->second, [this, window, name](POINT at) {
        OpenContextMenu(window, name, {at.x, at.y});
      });
    }
  }
}

std::filesystem::path Win32Shell::ProgramFolder() const {
  std::wstring path(32768, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  // GetModuleFileNameW returns the buffer's size when it cut the path, so a length that reaches
  // the size counts as failure and gives an empty path.
  if (length == 0 || length >= path.size()) return {};
  path.resize(length);
  return std::filesystem::path(path).parent_path();
}

void Win32Shell::BuildWindow(Window window) {
  // The owner is found first so that the new window is created owned by the owner's handle.
  const std::optional<Window> owner = ModalOwner(window);
  BuiltWindow& built = windows_[window] = MakeWindow(
      FormOf(window), reinterpret_cast<LONG_PTR>(this), owner ? WindowHandle(*owner) : nullptr);
  // Wiring needs the built controls, so it follows MakeWindow.
  Wire(window, built);
}

void Win32Shell::BringToFront(Window window) {
  HWND hwnd = WindowHandle(window);
  // A minimised window is restored; only a shown one is raised and made the foreground window.
  if (IsIconic(hwnd)) {
    ShowWindow(hwnd, SW_RESTORE);
  } else {
    BringWindowToTop(hwnd);
    SetForegroundWindow(hwnd);
  }
}

void Win32Shell::ShowCentred(Window window) {
  HWND hwnd = WindowHandle(window);
  if (hwnd == nullptr) return;
  RECT outer;
  GetWindowRect(hwnd, &outer);
  // Centred on the primary screen by the outer size: on a 1920-pixel-wide screen a 400-pixel-wide
  // window gets left (1920 - 400) / 2 = 760.
  const int left = (GetSystemMetrics(SM_CXSCREEN) - (outer.right - outer.left)) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - (outer.bottom - outer.top)) / 2;
  SetWindowPos(hwnd, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // As a modal dialog does: the window it is modal over takes no input until it closes.
  if (const std::optional<Window> owner = ModalOwner(window)) {
    EnableWindow(WindowHandle(*owner), FALSE);
  }
  // Keyboard cues as the last input asks: hidden after the mouse, shown after the keyboard.
  SendMessageW(hwnd, WM_CHANGEUISTATE, MAKEWPARAM(UIS_INITIALIZE, 0), 0);
  ShowWindow(hwnd, SW_SHOW);
  UpdateWindow(hwnd);
  SetForegroundWindow(hwnd);
  // The first tab stop takes the focus, as in a dialog.
  if (HWND first = GetNextDlgTabItem(hwnd, nullptr, FALSE)) SetFocus(first);
}

void Win32Shell::AskToClose(Window window) {
  // SendMessageW runs the close through OnMessage's WM_CLOSE, so Close has run when this returns.
  SendMessageW(WindowHandle(window), WM_CLOSE, 0, 0);
}

void Win32Shell::Unload(Window window) {
  // The owner takes input again before its modal window goes, so that it becomes the active one
  // (and is made so, should the system have handed the activation elsewhere meanwhile).
  const std::optional<Window> owner = ModalOwner(window);
  HWND ownerWindow = owner ? WindowHandle(*owner) : nullptr;
  if (ownerWindow != nullptr) EnableWindow(ownerWindow, TRUE);
  const auto found = windows_.find(window);
  // The entry is moved out and erased before destruction, so messages the window gets while it
  // goes find no Window and reach only DefWindowProcW.
  const BuiltWindow built = std::move(found->second);
  windows_.erase(found);
  DestroyWindowOf(built);
  if (ownerWindow != nullptr && IsWindowVisible(ownerWindow)) SetForegroundWindow(ownerWindow);
}

bool Win32Shell::IsLoaded(Window window) const {
  return Find(window) != nullptr;
}

text::Text Win32Shell::GetText(Window window, const text::Text& control) const {
  const BuiltWindow* built = Find(window);
  // An empty control name means the window's own caption.
  HWND hwnd = control.empty() ? WindowHandle(window) : Control(window, control);
  return hwnd == nullptr ? text::Text() : built->texts.Get(hwnd);
}

void Win32Shell::SetText(Window window, const text::Text& control, const text::Text& value) {
  HWND hwnd = control.empty() ? WindowHandle(window) : Control(window, control);
  if (hwnd != nullptr) windows_.at(window).texts.Set(hwnd, value);
}

bool Win32Shell::IsVisible(Window window) const {
  HWND hwnd = WindowHandle(window);
  return hwnd != nullptr && IsWindowVisible(hwnd);
}

void Win32Shell::SetVisible(Window window, bool visible) {
  if (HWND hwnd = WindowHandle(window)) ShowWindow(hwnd, visible ? SW_SHOW : SW_HIDE);
}

bool Win32Shell::IsSelectAllTicked() const {
  HWND box = Control(Window::Grade, text::Text(kSelectAllBox));
  return box != nullptr && SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Win32Shell::SetSelectAllTicked(bool ticked) {
  // BM_SETCHECK sends no BN_CLICKED: no event for the program.
  if (HWND box = Control(Window::Grade, text::Text(kSelectAllBox))) {
    SendMessageW(box, BM_SETCHECK, ticked ? BST_CHECKED : BST_UNCHECKED, 0);
  }
}

void Win32Shell::CopyToClipboard(const text::Text& value) {
  // The program's active window owns what it copies; any window of the program will do else.
  HWND owner = GetActiveWindow();
  // When the active window is none of the forms, the first built window in map order owns the
  // clipboard.
  if (!WindowOf(owner)) owner = windows_.empty() ? nullptr : windows_.begin()->second.window;
  PutOnClipboard(value, owner);
}

std::optional<int> Win32Shell::ShowMenu(Window window, std::span<const text::Text> captions,
                                        ScreenPoint at) {
  return ShowContextMenu(WindowHandle(window), captions, POINT{at.x, at.y});
}

void Win32Shell::ShowBox(const text::Text& message, BoxIcon icon, const text::Text& caption) {
  ShowMessageBox(message, icon, caption);
}

std::optional<std::filesystem::path> Win32Shell::ShowSaveDialog(const text::Text& proposedName) {
  // The dialog's owner is the program's visible window, which it disables while it is open.
  HWND owner = IsVisible(Window::Grade) ? WindowHandle(Window::Grade) : nullptr;
  if (owner == nullptr && IsVisible(Window::Login)) owner = WindowHandle(Window::Login);
  return AskSaveFile(proposedName, owner);
}

bool Win32Shell::AskedForCopy(Window window, const MSG& message) {
  // Ctrl+C or Ctrl+Insert with Ctrl alone held; Ctrl+Shift+C does not count, as the modifier bits
  // must equal Ctrl exactly.
  const bool copyKeys = message.message == WM_KEYDOWN &&
                        (message.wParam == 'C' || message.wParam == VK_INSERT) &&
                        ModifierBits() == kModifierCtrl;
  // Edit boxes copy their own selection, so the key goes on to them.
  if (!copyKeys || IsEditBox(message.hwnd)) return false;
  const BuiltWindow* built = Find(window);
  const auto name = built->names.find(message.hwnd);
  // A focused control with no name gives an empty name to the handler.
  const text::Text control = name == built->names.end() ? text::Text() : name->second;
  Dispatch([&](EventHandler& h) { h.CopyAsked(window, control); });
  return true;
}

void Win32Shell::Deliver(MSG& message) {
  const bool keyDown = message.message == WM_KEYDOWN;
  // The root window makes keys in any control count for the form that holds it.
  HWND root = message.hwnd == nullptr ? nullptr : GetAncestor(message.hwnd, GA_ROOT);
  const std::optional<Window> window = WindowOf(root);
  const bool ours = keyDown && window.has_value();
  if (window) ShowKeyboardCues(root, message);
  if (ours && AskedForCopy(*window, message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
  // Dispatch may have closed the form (a key's handler can unload it), so nothing more is done on
  // a destroyed root.
  if (!ours || !IsWindow(root)) return;
  // Escape and Tab are handled after the control has seen the key; Tab follows the tab-stop order,
  // backwards while Shift is held.
  if (message.wParam == VK_ESCAPE) {
    // The same close request as the close button.
    SendMessageW(root, WM_CLOSE, 0, 0);
  } else if (message.wParam == VK_TAB) {
    const bool back = GetKeyState(VK_SHIFT) < 0;
    if (HWND next = GetNextDlgTabItem(root, GetFocus(), back)) SetFocus(next);
  }
}

void Win32Shell::HandlePendingEvents() {
  MSG message;
  for (int i = 0; i < kMaxMessagesPerPump; ++i) {
    // WM_QUIT is only looked at, not removed, so it stays for GetMessageW in HandleNextEvents,
    // which then returns false.
    if (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) break;
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) break;
    Deliver(message);
  }
}

bool Win32Shell::HandleNextEvents() {
  MSG message;
  const BOOL got = GetMessageW(&message, nullptr, 0, 0);
  // Zero means WM_QUIT and -1 an error; either ends the program's loop.
  if (got == 0 || got == -1) return false;
  Deliver(message);
  return true;
}

void Win32Shell::ShowWaitCursor(bool shown) {
  // Sets only the cursor shown now; while Busy, WM_SETCURSOR below keeps the wait cursor on each
  // mouse move.
  SetCursor(LoadCursorW(nullptr, shown ? IDC_WAIT : IDC_ARROW));
}

LRESULT Win32Shell::OnMessage(Window window, HWND hwnd, UINT message, WPARAM wParam,
                              LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      Close(window);
      return 0;
    case WM_GETDPISCALEDSIZE:
      // Before a move to a monitor of another DPI: the size the window takes there, so that the
      // rectangle WM_DPICHANGED suggests has it.
      *reinterpret_cast<SIZE*>(lParam) = ScaledOuterSize(FormOf(window), static_cast<int>(wParam));
      return TRUE;
    case WM_DPICHANGED: {
      const auto found = windows_.find(window);
      if (found != windows_.end()) {
        // LOWORD(wParam) is the new DPI; lParam is the rectangle Windows suggests at it.
        MoveToDpi(FormOf(window), found->second, LOWORD(wParam),
                  *reinterpret_cast<const RECT*>(lParam));
      }
      return 0;
    }
    case WM_SETCURSOR:
      if (Busy()) {
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        return TRUE;
      }
      break;
    case WM_COMMAND: {
      HWND control = reinterpret_cast<HWND>(lParam);
      const BuiltWindow* built = Find(window);
      // Menus and accelerators send no control handle, and IsClickable leaves out group boxes and
      // other controls, whose commands go to DefWindowProcW.
      if (built != nullptr && control != nullptr && HIWORD(wParam) == BN_CLICKED &&
          IsClickable(control)) {
        const auto name = built->names.find(control);
        if (name != built->names.end()) {
          // The name is copied out, as the handler may unload the window and free the names map
          // with it.
          const text::Text controlName = name->second;
          Dispatch([&](EventHandler& h) { h.Clicked(window, controlName); });
        }
        return 0;
      }
      break;
    }
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      const BuiltWindow* built = Find(window);
      // Only item changes of the course list count; ToggleOf drops the program's own changes and
      // every change that is not a box's toggle.
      if (header->code != LVN_ITEMCHANGED || built == nullptr) break;
      const auto list = built->lists.find(text::Text(kCourseList));
      if (list == built->lists.end()) break;
      if (const auto toggle = list->second.ToggleOf(*reinterpret_cast<const NMLISTVIEW*>(lParam))) {
        const int row = toggle->first;
        const int state = toggle->second;
        // state is 1 for ticked, 0 for unticked.
        Dispatch([&](EventHandler& h) { h.ListToggled(row, state); });
      }
      break;
    }
    default:
      break;
  }
  // Every message not answered above, including those that break out of the switch, gets the
  // default handling.
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK Win32Shell::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Until the shell pointer is stored, it reads as null and the message gets the default handling.
  auto* shell = reinterpret_cast<Win32Shell*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (shell != nullptr) {
    if (const std::optional<Window> window = shell->WindowOf(hwnd)) {
      return shell->OnMessage(*window, hwnd, message, wParam, lParam);
    }
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace ui
