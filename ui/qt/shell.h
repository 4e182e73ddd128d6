// ui::Shell over Qt Widgets: the windows of the forms as widgets, the lists, the clipboard, the
// context menu, the message box, the save dialog and the loop, in the toolkit's own language and
// the program's font.
#pragma once

#include <QApplication>
#include <QEventLoop>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "ui/qt/font.h"
#include "ui/qt/window.h"
#include "ui/shell_base.h"

namespace ui {

class ToolkitTranslator;

class QtShell : public ShellBase {
 public:
  // Uses the running QApplication, or starts one when there is none.
  QtShell();
  ~QtShell() override;

  // Chooses the program's font so that every caption told of, of every window, fits its control
  // (ui/qt/font.h); the windows loaded later and the dialogs have it.
  void SetWidestCaptions(Window window, std::vector<ControlCaption> captions) override;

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

  // The widgets themselves, for tests that drive them: a window, or a control by GBK form name
  // (nullptr when the window is not loaded or has no such control).
  QWidget* WindowWidget(Window window) const;
  QWidget* Control(Window window, const text::Text& name) const;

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
  void WakeRun() override;
  void ShowWaitCursor(bool shown) override;

 private:
  const BuiltWindow* Find(Window window) const;
  // Sends the events of the window's controls to the event handler.
  void Wire(Window window, BuiltWindow& built);
  // The form name of the window's control that has the focus; "" for none.
  text::Text FocusedControl(Window window) const;

  std::unique_ptr<QApplication> ownedApplication_;
  std::unique_ptr<ToolkitTranslator> translator_;
  std::map<Window, std::vector<CaptionRoom>> widestCaptions_;
  QFont font_;
  std::map<Window, BuiltWindow> windows_;
  // Destroyed windows stay allocated until the shell goes: a routine may still be running in one.
  std::vector<BuiltWindow> closedWindows_;
  QEventLoop* runLoop_ = nullptr;
};

}  // namespace ui
