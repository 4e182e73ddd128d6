// An in-memory ui::Shell for tests without windows: it keeps the control texts, the lists (the
// course list with its ticks), the select-all box, the clipboard and every message shown, answers
// the save dialog with a preset path and a context menu with a preset choice, and lets a test act
// as the student (clicks, ticks, keys, copies, context menus, closing a window). A window that a
// modal one is shown over takes none of the student's acts.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "text/text.h"
#include "ui/shell.h"

namespace support {

// What EndProgram throws, since a test must go on after the program "ends".
struct ProgramEnded {
  int exitCode;
};

class FakeShell : public ui::Shell {
 public:
  struct Message {
    text::Text text;
    int icon;
    text::Text caption;
  };
  struct ListRow {
    std::vector<text::Text> cells;  // one for each column of the list
    bool ticked = false;
  };
  using ListKey = std::pair<ui::Window, text::Text>;  // a window and a list's form name

  // ui::Shell. A window is created with the title and the captions of its form (ui/forms.h); as
  // in the real shells, the texts are those of a loaded window's controls, and the check box and
  // the list those of the loaded grade window.
  void SetEventHandler(ui::EventHandler* handler) override { handler_ = handler; }
  void SetExitRoutine(std::function<void()> routine) override { exitRoutine_ = std::move(routine); }
  void SetWidestCaptions(ui::Window window, std::vector<ui::ControlCaption> captions) override {
    widestCaptions_[window] = std::move(captions);
  }
  std::filesystem::path ProgramFolder() const override { return programFolder_; }
  void LoadWindow(ui::Window window) override;
  bool IsLoaded(ui::Window window) const override { return loaded_.count(window) != 0; }
  void CloseWindow(ui::Window window) override { CloseLoaded(window); }
  text::Text GetText(ui::Window window, const text::Text& control) const override;
  void SetText(ui::Window window, const text::Text& control, const text::Text& value) override;
  bool IsVisible(ui::Window window) const override { return visible_.count(window) != 0; }
  void SetVisible(ui::Window window, bool visible) override;
  bool IsSelectAllTicked() const override { return selectAll_; }
  void SetSelectAllTicked(bool ticked) override;
  int ListRowCount() const override { return static_cast<int>(CourseRows().size()); }
  int ListAppendRow(const text::Text& firstColumn) override;
  void ListSetCell(int row, int column, const text::Text& value) override;
  text::Text ListCell(int row, int column) const override;
  void ListSetTicked(int row, bool ticked) override;
  bool ListTicked(int row) const override;
  void FillList(ui::Window window, const text::Text& list,
                std::span<const ui::Shell::ListRow> rows) override;
  void CopyToClipboard(const text::Text& value) override { clipboard_ = value; }
  void ShowMessage(const text::Text& message, int icon, const text::Text& caption) override;
  std::optional<std::filesystem::path> AskSaveFileName(const text::Text& proposedName) override;
  void PumpEvents() override { ++pumpCount_; }
  void SetBusy(bool busy) override { busy_ = busy; }
  void Run() override;
  void WhenShown(std::function<void()> task) override { whenShown_ = std::move(task); }
  bool Ending() const override { return ending_; }
  [[noreturn]] void EndProgram(int exitCode) override;

  // The student's side: each raises the event the real windows would raise.
  void Click(ui::Window window, const text::Text& control);
  void ClickSelectAll();    // flips the box, then raises Clicked for 选择框1
  void ToggleRow(int row);  // flips the row's tick, then raises ListToggled
  // A key going down in the control: KeyDown in an edit box; Esc then closes the window.
  void PressKey(ui::Window window, const text::Text& control, int keyCode, int modifiers = 0);
  void Type(ui::Window window, const text::Text& control, const text::Text& value);  // not a write
  void Close(ui::Window window);  // raises WillBeDestroyed and unloads the window with its texts
  // Ctrl+C with the focus on the control: CopyAsked, unless an edit box takes it (its KeyDown).
  void PressCopyKeys(ui::Window window, const text::Text& control);
  // Asks for the control's context menu (a right click beside a row's box, Shift+F10, the menu
  // key): its form's menu records its captions, takes the next preset choice and raises the
  // chosen item's event. Nothing opens for a control without one.
  void OpenContextMenu(ui::Window window, const text::Text& control);

  // What the program did.
  const std::vector<Message>& Messages() const { return messages_; }
  // The rows of a list of a loaded window; none for a list that is not there.
  std::vector<ListRow> ListRows(ui::Window window, const text::Text& list) const;
  const text::Text& Clipboard() const { return clipboard_; }
  // False while a modal window is shown over the window.
  bool TakesInput(ui::Window window) const { return blocked_.count(window) == 0; }
  const std::vector<std::vector<text::Text>>& OpenedMenus() const { return menus_; }
  const std::vector<text::Text>& ProposedFileNames() const { return proposedNames_; }
  int LoadCount(ui::Window window) const;
  // The widest captions the program told of for the window's controls.
  const std::vector<ui::ControlCaption>& WidestCaptions(ui::Window window) {
    return widestCaptions_[window];
  }
  int PumpCount() const { return pumpCount_; }
  bool Busy() const { return busy_; }
  int ExitRoutineRuns() const { return exitRoutineRuns_; }

  // The next answers of the save dialog (nullopt: cancelled); without one it is cancelled.
  void QueueSaveAnswer(std::optional<std::filesystem::path> answer);
  // The next choices of a context menu (an item's index; nullopt: dismissed); without one it is
  // dismissed.
  void PresetMenuChoice(std::optional<int> choice) { menuChoices_.push_back(choice); }
  // Called from inside ShowMessage, e.g. to act while a box is open.
  void OnMessage(std::function<void(const Message&)> hook) { messageHook_ = std::move(hook); }
  // Run() calls this instead of an event loop (a script of the student's actions).
  void OnRun(std::function<void()> script) { runScript_ = std::move(script); }
  // What ProgramFolder answers; empty until set.
  void SetProgramFolder(std::filesystem::path folder) { programFolder_ = std::move(folder); }
  // Whether an event handler, an exit routine is registered now.
  bool HasEventHandler() const { return handler_ != nullptr; }
  bool HasExitRoutine() const { return static_cast<bool>(exitRoutine_); }

 private:
  const std::vector<ListRow>& CourseRows() const;
  std::vector<ListRow>* FindList(ui::Window window, const text::Text& list);
  ListRow* CourseRow(int row);
  // Raises WillBeDestroyed and unloads the window with its texts and lists.
  void CloseLoaded(ui::Window window);

  ui::EventHandler* handler_ = nullptr;
  std::function<void()> exitRoutine_;
  std::filesystem::path programFolder_;
  bool exitRoutineDone_ = false;
  int exitRoutineRuns_ = 0;
  std::set<ui::Window> loaded_, visible_, blocked_;
  std::map<ui::Window, int> loadCounts_;
  std::map<ui::Window, std::vector<ui::ControlCaption>> widestCaptions_;
  std::map<std::pair<ui::Window, text::Text>, text::Text> texts_;
  bool selectAll_ = false;
  std::map<ListKey, std::vector<ListRow>> lists_;  // of the loaded windows
  text::Text clipboard_;
  std::vector<Message> messages_;
  std::vector<std::optional<int>> menuChoices_;
  std::vector<std::vector<text::Text>> menus_;
  std::function<void(const Message&)> messageHook_;
  std::vector<std::optional<std::filesystem::path>> saveAnswers_;
  std::vector<text::Text> proposedNames_;
  std::function<void()> runScript_;
  std::function<void()> whenShown_;
  int pumpCount_ = 0;
  bool busy_ = false;
  bool ending_ = false;
};

}  // namespace support
