// ui::Shell over plain Win32: the windows of the forms as top-level windows with fixed frames
// and the standard controls, the list views, the clipboard, the popup menu, the system's message
// box and save dialog, and the message loop; a window modal over another disables it while it
// shows; each window laid out for its DPI (dpi.h) and again when Windows moves it to
// another, keyboard cues once the keyboard is used, as in a dialog.
#pragma once

#include <windows.h>

#include <filesystem>
#include <map>
#include <optional>

#include "ui/shell_base.h"
#include "ui/win32/window.h"

namespace ui {

class Win32Shell : public ShellBase {
 public:
  // Registers the class of the program's windows.
  Win32Shell();
  ~Win32Shell() override;

  std::filesystem::path ProgramFolder() const override;

  bool IsLoaded(Window window) const override;

  text::Text GetText(Window window, const text::Text& control) const override;
  void SetText(Window window, const text::Text& control, const text::Text& value) override;

  bool IsVisible(Window window) const override;
  void SetVisible(Window window, bool visible) override;

  bool IsSelectAllTicked() const override;
  void SetSelectAllTicked(bool ticked) override;

  void CopyToClipboard(const text::Text& value) override;

  // --- Test hooks (and those of ShellBase) ---------------------------------------------------

  // The window, or a control by GBK form name (nullptr when not loaded or no such control).
  HWND WindowHandle(Window window) const;
  HWND Control(Window window, const text::Text& name) const;

 protected:
  void BuildWindow(Window window) override;
  void BringToFront(Window window) override;
  ListOperations* FindList(Window window, const text::Text& name) const override;
  void ShowCentred(Window window) override;
  void AskToClose(Window window) override;
  void Unload(Window window) override;
  void ShowBox(const text::Text& message, BoxIcon icon, const text::Text& caption) override;
  std::optional<std::filesystem::path> ShowSaveDialog(const text::Text& proposedName) override;
  std::optional<int> ShowMenu(Window window, std::span<const text::Text> captions,
                              ScreenPoint at) override;
  void HandlePendingEvents() override;
  bool HandleNextEvents() override;
  void ShowWaitCursor(bool shown) override;

 private:
  // The class's window procedure: the messages of the program's windows go to OnMessage.
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(Window window, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  const BuiltWindow* Find(Window window) const;
  std::optional<Window> WindowOf(HWND top) const;
  // Sends the events of the window's edit boxes and lists to the event handler.
  void Wire(Window window, BuiltWindow& built);
  // One message of the queue: keyboard cues, Ctrl+C that no edit box takes, then the message,
  // then Esc and Tab as a dialog handles them.
  void Deliver(MSG& message);
  // True when the message was Ctrl+C for a control of the window, which asked for a copy.
  bool AskedForCopy(Window window, const MSG& message);

  std::map<Window, BuiltWindow> windows_;
};

}  // namespace ui
