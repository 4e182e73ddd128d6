// The windowing layer as the rest of the program sees it: the windows of ui/forms.h, their
// controls addressed by form name, the course list and the other lists, the clipboard, the
// message box, the save dialog and the end of the program. ui/qt implements it over Qt Widgets,
// ui/win32 over Win32; tests use an in-memory one.
//
// Every text that crosses this interface is GBK (control names included, e.g. "标签1"); only
// the implementation converts to and from the toolkit's own strings.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "text/text.h"
#include "ui/forms.h"

namespace ui {

// Message box icons, as the program's texts number them.
inline constexpr int kIconError = 16;
inline constexpr int kIconInformation = 64;

// The modifier state passed with a key-down event: a bit set.
inline constexpr int kModifierCtrl = 1;
inline constexpr int kModifierShift = 2;
inline constexpr int kModifierAlt = 4;

// A caption a control of a window may be given.
struct ControlCaption {
  text::Text control;  // form name
  text::Text caption;
};

// The routines bound to the events of the windows. The shell calls them on the GUI thread.
class EventHandler {
 public:
  virtual ~EventHandler() = default;
  // After the window and all its controls exist, before it is first shown.
  virtual void Created(Window window) = 0;
  // The window is being destroyed: close button, Esc or system close.
  virtual void WillBeDestroyed(Window window) = 0;
  // A button or the check box was clicked by the user (or Space while it had the focus); for the
  // check box after it changed its state. Never raised by changes made from code.
  virtual void Clicked(Window window, const text::Text& control) = 0;
  // A key went down in an edit box; keyCode is the virtual key code (Enter is 13), modifiers the
  // kModifier bits of the keys held.
  virtual void KeyDown(Window window, const text::Text& control, int keyCode, int modifiers) = 0;
  // The user toggled a row's check box in the course list (mouse on the box, or Space on the
  // focused row); state is 1 ticked, 0 unticked. Ticks set from code raise nothing.
  virtual void ListToggled(int row, int state) = 0;
  // The student asked for a copy of a control: Ctrl+C while it has the focus (one that copies by
  // itself, an edit box, takes it instead), or the copy item of its context menu. control is ""
  // when no control of the window has the focus.
  virtual void CopyAsked(Window window, const text::Text& control) = 0;
};

class Shell {
 public:
  virtual ~Shell() = default;

  // Where the events go; set once at start-up, before the first window is loaded, and taken
  // back (nullptr) before the handler goes. ShellRegistration does both for a scope.
  virtual void SetEventHandler(EventHandler* handler) = 0;
  // The routine EndProgram runs before the process ends; an empty one runs nothing.
  virtual void SetExitRoutine(std::function<void()> routine) = 0;

  // The widest captions the program gives controls of the window: a shell that chooses its own
  // font chooses one in which each of them shows whole in its control. Told before the first
  // window is loaded.
  virtual void SetWidestCaptions(Window window, std::vector<ControlCaption> captions) = 0;

  // The folder that holds the program's executable; empty when it cannot be told.
  virtual std::filesystem::path ProgramFolder() const = 0;

  // Creates the window and its controls, raises Created, then shows it, centred. A window that is
  // already loaded is not created again: it is restored if minimised, else brought to the front.
  // A window whose form is modal over another that is loaded shows owned by it, and that one
  // takes no input until this one closes; LoadWindow returns once it shows, all the same.
  virtual void LoadWindow(Window window) = 0;
  virtual bool IsLoaded(Window window) const = 0;
  // The same close request as the window's close button: raises WillBeDestroyed and unloads it.
  virtual void CloseWindow(Window window) = 0;

  // A control's text: edit box text, label or group box caption, button or check box caption.
  // The empty control name addresses the window itself (its title).
  virtual text::Text GetText(Window window, const text::Text& control) const = 0;
  virtual void SetText(Window window, const text::Text& control, const text::Text& value) = 0;
  // The window's title: GetText with the empty control name.
  text::Text WindowTitle(Window window) const { return GetText(window, text::Text()); }

  virtual bool IsVisible(Window window) const = 0;
  virtual void SetVisible(Window window, bool visible) = 0;

  // The check box 选择框1 of the grade window. Setting it from code raises no Clicked.
  virtual bool IsSelectAllTicked() const = 0;
  virtual void SetSelectAllTicked(bool ticked) = 0;

  // The course list 超级列表框1; rows and columns count from 0, an empty cell reads "".
  virtual int ListRowCount() const = 0;
  virtual int ListAppendRow(const text::Text& firstColumn) = 0;  // returns the new row's index
  virtual void ListSetCell(int row, int column, const text::Text& value) = 0;
  virtual text::Text ListCell(int row, int column) const = 0;
  virtual void ListSetTicked(int row, bool ticked) = 0;  // raises no ListToggled
  virtual bool ListTicked(int row) const = 0;

  // Any list of a loaded window: its rows become these, each row's cells in column order (cells
  // beyond the list's columns are dropped, missing ones are empty), none of them ticked. Raises
  // nothing.
  using ListRow = std::vector<text::Text>;
  virtual void FillList(Window window, const text::Text& list, std::span<const ListRow> rows) = 0;

  // Puts the text on the clipboard, as Unicode text.
  virtual void CopyToClipboard(const text::Text& value) = 0;

  // A box with one OK button, modal for the whole program; returns when it is closed.
  virtual void ShowMessage(const text::Text& message, int icon, const text::Text& caption) = 0;

  // The save dialog (filter "Html网页文件 (*.html)", default suffix html, asks before replacing)
  // preset with the proposed file name; the chosen path, or nothing when cancelled.
  virtual std::optional<std::filesystem::path> AskSaveFileName(const text::Text& proposedName) = 0;

  // Handles every pending window event, then returns. Called while a request waits.
  virtual void PumpEvents() = 0;
  // A wait cursor over the program's windows while a request runs.
  virtual void SetBusy(bool busy) = 0;

  // Runs the event loop until no window of the program is left.
  virtual void Run() = 0;
  // Has Run call task once, when the windows loaded before it are on screen and before it waits
  // for the student: for work that should not hold the first window back.
  virtual void WhenShown(std::function<void()> task) = 0;
  // True once the program is ending: its last window has been closed (the event loop ends as
  // soon as the routine that runs returns) or EndProgram has run. A routine that waits for the
  // network asks this after each PumpEvents and gives up its wait at once when it is true.
  virtual bool Ending() const = 0;
  // Runs the registered exit routine (at most once) and ends the process with the code.
  [[noreturn]] virtual void EndProgram(int exitCode) = 0;
};

// The shell of the platform the program is built for (ui/qt or ui/win32, whichever the program
// links).
std::unique_ptr<Shell> MakeShell();

// Hands the shell an event handler and an exit routine for the life of this object, and takes
// both back when it goes, so neither outlives what it points to. Declare it after the handler
// and whatever the routine uses: it goes before them. One at a time: registrations do not nest,
// and one that ends leaves nothing registered, not the one before it.
class ShellRegistration {
 public:
  ShellRegistration(Shell& shell, EventHandler& handler, std::function<void()> exitRoutine)
      : shell_(shell) {
    shell_.SetEventHandler(&handler);
    shell_.SetExitRoutine(std::move(exitRoutine));
  }
  ~ShellRegistration() {
    shell_.SetExitRoutine(nullptr);
    shell_.SetEventHandler(nullptr);
  }
  ShellRegistration(const ShellRegistration&) = delete;
  ShellRegistration& operator=(const ShellRegistration&) = delete;

 private:
  Shell& shell_;
};

}  // namespace ui
