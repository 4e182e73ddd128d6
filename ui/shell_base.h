// What every windowing layer does alike, whatever its toolkit: where the events go and how a
// routine that ends the program stops, the order of loading a window, filling a list, which
// context menu opens and what its items ask, the loop that runs until no window is left, the wait
// cursor's depth, the exit routine and the end of the program, the error box of StopWithError, and
// the hooks that let tests run a shell without anything modal blocking them. A shell over a toolkit
// fills in the steps below "What a toolkit does".
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "ui/shell.h"

namespace ui {

// The icons a message box can have; an icon number of the program's without one of its own gets
// none.
enum class BoxIcon { None, Error, Information };

// A point on the screen, in the toolkit's coordinates.
struct ScreenPoint {
  int x, y;
};

// A list of the forms as each toolkit keeps it, with the operations the shell offers on it. Rows
// and columns count from 0; an empty cell, or one out of range, reads "" and writes out of range
// change nothing. Ticks set here raise no event.
class ListOperations {
 public:
  virtual int RowCount() const = 0;
  virtual int AppendRow(const text::Text& firstColumn) = 0;  // the new row's index
  virtual void SetCell(int row, int column, const text::Text& value) = 0;
  virtual text::Text Cell(int row, int column) const = 0;
  virtual void SetTicked(int row, bool ticked) = 0;
  virtual bool Ticked(int row) const = 0;
  virtual void RemoveAllRows() = 0;

 protected:
  ~ListOperations() = default;
};

class ShellBase : public Shell {
 public:
  // The shell made last is the current one, to which the error box of StopWithError reports,
  // until it goes (then the one before it is again).
  ShellBase();
  ~ShellBase() override;
  ShellBase(const ShellBase&) = delete;
  ShellBase& operator=(const ShellBase&) = delete;

  void SetEventHandler(EventHandler* handler) override { handler_ = handler; }
  void SetExitRoutine(std::function<void()> routine) override { exitRoutine_ = std::move(routine); }
  // A shell whose font is the system's has nothing to choose.
  void SetWidestCaptions(Window, std::vector<ControlCaption>) override {}

  // Creates the window, raises Created, then shows it centred; a loaded window is brought to
  // the front instead.
  void LoadWindow(Window window) override;
  void CloseWindow(Window window) override;
  // The course list of the grade window; nothing happens while that is not loaded.
  int ListRowCount() const override;
  int ListAppendRow(const text::Text& firstColumn) override;
  void ListSetCell(int row, int column, const text::Text& value) override;
  text::Text ListCell(int row, int column) const override;
  void ListSetTicked(int row, bool ticked) override;
  bool ListTicked(int row) const override;
  void FillList(Window window, const text::Text& list, std::span<const ListRow> rows) override;
  void ShowMessage(const text::Text& message, int icon, const text::Text& caption) override;
  std::optional<std::filesystem::path> AskSaveFileName(const text::Text& proposedName) override;
  // An EndProgram in a routine the pump ran throws ProgramEnded on into the routine that pumped.
  void PumpEvents() override;
  // Nests: the wait cursor shows from the first SetBusy(true) until the matching last false.
  void SetBusy(bool busy) override;
  void Run() override;
  void WhenShown(std::function<void()> task) override { whenShown_ = std::move(task); }
  bool Ending() const override { return lastWindowClosed_ || Ended(); }
  // Runs the exit routine (at most once), then ends the process with the code; while
  // ThrowInsteadOfEnding is on it throws ProgramEnded instead of ending.
  [[noreturn]] void EndProgram(int exitCode) override;

  // The error box that StopWithError shows: the current shell's (recorded while unattended).
  static void ShowStopBox(const text::Text& boxText, const text::Text& caption);

  // --- Test hooks ------------------------------------------------------------------------------

  struct RecordedMessage {
    text::Text message;
    int icon = 0;
    text::Text caption;
    bool operator==(const RecordedMessage&) const = default;
  };

  // Unattended: message boxes (and the error box of StopWithError) record their message and
  // return at once; the save dialog records the proposed name and returns the next preset answer
  // (cancel when none is left) without showing itself; a context menu records its captions and
  // takes the next preset choice (dismissed when none is left) without showing itself.
  void SetUnattended(bool unattended) { unattended_ = unattended; }
  // Queues the answer of a later unattended save dialog: a path, or nullopt for cancel.
  void PresetSaveFileName(std::optional<std::filesystem::path> answer) {
    presetAnswers_.push_back(std::move(answer));
  }
  // Queues the choice of a later unattended context menu: the item's index, or nullopt for none.
  void PresetMenuChoice(std::optional<int> choice) { menuChoices_.push_back(choice); }
  const std::vector<RecordedMessage>& RecordedMessages() const { return messages_; }
  const std::vector<text::Text>& ProposedSaveFileNames() const { return proposals_; }
  // The captions of every context menu that opened, in order.
  const std::vector<std::vector<text::Text>>& OpenedMenus() const { return menus_; }

  // Thrown by EndProgram, after the exit routine, while ThrowInsteadOfEnding is on. When it
  // leaves an event routine the shell catches it, as if the process had ended: the event loop of
  // Run stops, later events go nowhere, and PumpEvents throws it again into the routine that
  // pumped, so the routine goes no further.
  struct ProgramEnded {
    int exitCode;
  };
  void ThrowInsteadOfEnding(bool on) { throwInsteadOfEnding_ = on; }
  // The exit code of the EndProgram that ended the program, if one did while throwing was on.
  std::optional<int> EndedWithCode() const { return endedWith_; }

 protected:
  // --- What a toolkit does ---------------------------------------------------------------------

  // Creates the window and all its controls from its form, hidden; owned by the window it is modal
  // over (ModalOwner), if any.
  virtual void BuildWindow(Window window) = 0;
  // A loaded window: restored if minimised, else brought to the front.
  virtual void BringToFront(Window window) = 0;
  // The list of the loaded window by its form name; nullptr when there is none.
  virtual ListOperations* FindList(Window window, const text::Text& name) const = 0;
  // Centres the loaded window on the screen and shows it, active; its modal owner then takes no
  // input.
  virtual void ShowCentred(Window window) = 0;
  // Sends the loaded window the close request of its close button (which ends in Close).
  virtual void AskToClose(Window window) = 0;
  // Forgets the window that is closing and destroys it (or, where a routine may still run in
  // it, hides it and destroys it once InRoutine no longer holds); its modal owner takes input
  // again.
  virtual void Unload(Window window) = 0;
  // A box with one OK button, no owner, modal for the whole program.
  virtual void ShowBox(const text::Text& message, BoxIcon icon, const text::Text& caption) = 0;
  // The save dialog, preset with the proposed name; the chosen path, or nothing when cancelled.
  virtual std::optional<std::filesystem::path> ShowSaveDialog(const text::Text& proposedName) = 0;
  // A popup menu of the captions at the point, over the window, until the student chooses an item
  // or dismisses it; the index of the item chosen.
  virtual std::optional<int> ShowMenu(Window window, std::span<const text::Text> captions,
                                      ScreenPoint at) = 0;
  // Handles every pending event, then returns.
  virtual void HandlePendingEvents() = 0;
  // Waits for events and handles them, returning at the latest after WakeRun; false when the
  // toolkit has been told to quit.
  virtual bool HandleNextEvents() = 0;
  // Makes a HandleNextEvents that waits return, so that Run looks again whether to go on.
  virtual void WakeRun() {}
  virtual void ShowWaitCursor(bool shown) = 0;

  // --- For the toolkits ------------------------------------------------------------------------

  // Runs an event routine on behalf of the toolkit; a ProgramEnded thrown by it stops here.
  void Dispatch(const std::function<void(EventHandler&)>& routine);
  // True while an event routine runs, or a context menu is open: a window closed meanwhile may
  // still have one running in it, its toolkit code further up the stack.
  bool InRoutine() const { return routineDepth_ > 0; }
  // Called once the outermost routine (or menu) has returned, still inside the toolkit's
  // handling of the event that started it.
  virtual void RoutinesReturned() {}
  // The window got a close request (close button, Esc, system close): raises WillBeDestroyed and
  // unloads it.
  void Close(Window window);
  // The student asked for the control's context menu: the menu of its form opens at the point
  // and the item chosen raises its event. Nothing opens for a control without one.
  void OpenContextMenu(Window window, const text::Text& control, ScreenPoint at);
  // The loaded window the window's form is modal over; nothing when there is none.
  std::optional<Window> ModalOwner(Window window) const;
  bool Ended() const { return endedWith_.has_value(); }
  bool Busy() const { return busyDepth_ > 0; }
  // For a shell that goes while busy: no wait cursor is left behind.
  void EndBusy();

  EventHandler* handler_ = nullptr;

 private:
  bool AnyWindowShown() const;
  bool AnyWindowLoaded() const;
  ListOperations* ListOfCourses() const;
  // True when the box was recorded instead of shown (unattended).
  bool RecordInsteadOfShowing(const text::Text& message, int icon, const text::Text& caption);

  ShellBase* previousShell_ = nullptr;
  std::function<void()> exitRoutine_;
  bool exitRoutineStarted_ = false;
  bool unattended_ = false;
  std::vector<RecordedMessage> messages_;
  std::vector<std::optional<std::filesystem::path>> presetAnswers_;
  std::vector<text::Text> proposals_;
  std::vector<std::optional<int>> menuChoices_;
  std::vector<std::vector<text::Text>> menus_;
  bool throwInsteadOfEnding_ = false;
  std::optional<int> endedWith_;
  bool lastWindowClosed_ = false;
  int busyDepth_ = 0;
  int routineDepth_ = 0;
  bool running_ = false;
  std::function<void()> whenShown_;
};

}  // namespace ui
