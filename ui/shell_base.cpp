/*
 * Implements the toolkit-independent half of a shell: a chain of current shells lets the
 * plain-function stop box reach the newest one, and window loading, the course list, context menus
 * and the event loop run through virtual toolkit steps. Event routines go through Dispatch, which
 * counts nesting with RoutineScope, turns an escaping ProgramEnded into a wake of Run, and calls
 * RoutinesReturned once the outermost routine returns. While unattended, boxes, save dialogs and
 * menus record what they would show and take preset answers from the front of their queues.
 * EndProgram either throws ProgramEnded, keeping the first code, or flushes the streams and ends
 * the process.
 */
#include "ui/shell_base.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <utility>

namespace ui {
namespace {

// The shell the error box of StopWithError reports to (a plain function pointer has no context).
ShellBase* g_current = nullptr;

// Counts a routine (or menu) as running for as long as it is in scope.
class RoutineScope {
 public:
  // The reference binds to the caller's counter after the increment, so the destructor decrements
  // that same counter; two nested scopes take it 0→1→2 and back to 0.
  explicit RoutineScope(int& depth) : depth_(++depth) {}
  ~RoutineScope() { --depth_; }
  RoutineScope(const RoutineScope&) = delete;
  RoutineScope& operator=(const RoutineScope&) = delete;

 private:
  int& depth_;
};

// Any icon number other than the two known ones gets no icon.
BoxIcon IconOf(int icon) {
  switch (icon) {
    case kIconError:
      return BoxIcon::Error;
    case kIconInformation:
      return BoxIcon::Information;
    default:
      return BoxIcon::None;
  }
}

}  // namespace

// Each new shell becomes current and remembers the previous one, like a stack.
ShellBase::ShellBase() : previousShell_(g_current) {
  g_current = this;
  text::SetStopBox(&ShellBase::ShowStopBox);
}

ShellBase::~ShellBase() {
  // Only the current shell restores the previous one; with none left, the stop box is cleared.
  if (g_current != this) return;
  g_current = previousShell_;
  text::SetStopBox(g_current != nullptr ? &ShellBase::ShowStopBox : nullptr);
}

void ShellBase::LoadWindow(Window window) {
  if (IsLoaded(window)) {
    BringToFront(window);
    return;
  }
  BuildWindow(window);
  // Created may close the window or end the program, so loading is checked again before showing.
  if (handler_ != nullptr && !Ended()) handler_->Created(window);
  if (IsLoaded(window)) ShowCentred(window);
}

void ShellBase::CloseWindow(Window window) {
  if (IsLoaded(window)) AskToClose(window);
}

std::optional<Window> ShellBase::ModalOwner(Window window) const {
  const std::optional<Window> owner = FormOf(window).modalOver;
  // An owner that is not loaded counts as none.
  return owner && IsLoaded(*owner) ? owner : std::nullopt;
}

ListOperations* ShellBase::ListOfCourses() const {
  return FindList(Window::Grade, text::Text(kCourseList));
}

int ShellBase::ListRowCount() const {
  const ListOperations* list = ListOfCourses();
  return list == nullptr ? 0 : list->RowCount();
}

int ShellBase::ListAppendRow(const text::Text& firstColumn) {
  ListOperations* list = ListOfCourses();
  return list == nullptr ? -1 : list->AppendRow(firstColumn);
}

void ShellBase::ListSetCell(int row, int column, const text::Text& value) {
  if (ListOperations* list = ListOfCourses()) list->SetCell(row, column, value);
}

text::Text ShellBase::ListCell(int row, int column) const {
  const ListOperations* list = ListOfCourses();
  return list == nullptr ? text::Text() : list->Cell(row, column);
}

void ShellBase::ListSetTicked(int row, bool ticked) {
  if (ListOperations* list = ListOfCourses()) list->SetTicked(row, ticked);
}

bool ShellBase::ListTicked(int row) const {
  const ListOperations* list = ListOfCourses();
  return list != nullptr && list->Ticked(row);
}

void ShellBase::FillList(Window window, const text::Text& list, std::span<const ListRow> rows) {
  ListOperations* operations = FindList(window, list);
  if (operations == nullptr) return;
  operations->RemoveAllRows();
  for (const ListRow& cells : rows) {
    // A row with no cells still gets an empty first column; cells from index 1 go through SetCell,
    // so {"A","B","C"} appends "A" then sets columns 1 and 2.
    const int row = operations->AppendRow(cells.empty() ? text::Text() : cells.front());
    for (size_t column = 1; column < cells.size(); ++column) {
      operations->SetCell(row, static_cast<int>(column), cells[column]);
    }
  }
}

void ShellBase::OpenContextMenu(Window window, const text::Text& control, ScreenPoint at) {
  const ControlForm* form = FindControl(window, control);
  if (form == nullptr || form->contextMenu.empty()) return;
  std::vector<text::Text> captions;
  for (const MenuItemForm& item : form->contextMenu) captions.emplace_back(item.caption);
  std::optional<int> chosen;
  // The captions are recorded even when no choice is queued; an empty queue dismisses the menu.
  if (unattended_) {
    menus_.push_back(captions);
    if (!menuChoices_.empty()) {
      chosen = menuChoices_.front();
      menuChoices_.erase(menuChoices_.begin());
    }
  } else {
    // The open menu counts as a routine, so a window closed meanwhile is not destroyed under it.
    const RoutineScope menu(routineDepth_);
    chosen = ShowMenu(window, captions, at);
  }
  if (!InRoutine()) RoutinesReturned();
  // A choice outside the items, such as 3 of 2, is ignored like a dismissal.
  if (!chosen || *chosen < 0 || *chosen >= static_cast<int>(form->contextMenu.size())) return;
  switch (form->contextMenu[static_cast<size_t>(*chosen)].command) {
    case MenuCommand::Copy:
      Dispatch([&](EventHandler& h) { h.CopyAsked(window, control); });
      break;
  }
}

void ShellBase::Close(Window window) {
  // WillBeDestroyed is raised before the unload, while the window still exists.
  Dispatch([&](EventHandler& h) { h.WillBeDestroyed(window); });
  if (IsLoaded(window)) {
    Unload(window);
    if (!AnyWindowLoaded()) lastWindowClosed_ = true;
  }
  // The loop ends with the last window shown, once the routine that runs returns.
  if (!AnyWindowShown()) WakeRun();
}

void ShellBase::ShowMessage(const text::Text& message, int icon, const text::Text& caption) {
  if (RecordInsteadOfShowing(message, icon, caption)) return;
  ShowBox(message, IconOf(icon), caption);
}

void ShellBase::ShowStopBox(const text::Text& boxText, const text::Text& caption) {
  if (g_current == nullptr) return;
  // A static function has no shell of its own, so it goes through the current one.
  if (g_current->RecordInsteadOfShowing(boxText, kIconError, caption)) return;
  g_current->ShowBox(boxText, BoxIcon::Error, caption);
}

bool ShellBase::RecordInsteadOfShowing(const text::Text& message, int icon,
                                       const text::Text& caption) {
  if (!unattended_) return false;
  messages_.push_back({message, icon, caption});
  return true;
}

std::optional<std::filesystem::path> ShellBase::AskSaveFileName(const text::Text& proposedName) {
  if (!unattended_) return ShowSaveDialog(proposedName);
  proposals_.push_back(proposedName);
  // With no preset answer left the dialog counts as cancelled; the proposed name is still
  // recorded.
  if (presetAnswers_.empty()) return std::nullopt;
  std::optional<std::filesystem::path> answer = presetAnswers_.front();
  presetAnswers_.erase(presetAnswers_.begin());
  return answer;
}

void ShellBase::PumpEvents() {
  const bool endedBefore = Ended();
  HandlePendingEvents();
  // Only an end caused by this pump throws; one that came earlier returns normally.
  if (!endedBefore && Ended()) throw ProgramEnded{*EndedWithCode()};
}

void ShellBase::SetBusy(bool busy) {
  if (busy) {
    // The postfix test shows the cursor only on 0→1; a false at depth 0 changes nothing.
    if (busyDepth_++ == 0) ShowWaitCursor(true);
  } else if (busyDepth_ > 0 && --busyDepth_ == 0) {
    ShowWaitCursor(false);
  }
}

void ShellBase::EndBusy() {
  if (busyDepth_ > 0) {
    busyDepth_ = 0;
    ShowWaitCursor(false);
  }
}

void ShellBase::Run() {
  if (running_) return;
  running_ = true;
  // exchange clears the task so it runs at most once, after pending events have been handled.
  if (std::function<void()> task = std::exchange(whenShown_, nullptr)) {
    HandlePendingEvents();
    if (!Ended()) task();
  }
  // A window that closes while a routine waits may be followed by another that the routine opens
  // before the loop gets back control: the loop ends only with no window left.
  while (AnyWindowShown() && !Ended()) {
    if (!HandleNextEvents()) break;
  }
  running_ = false;
}

void ShellBase::Dispatch(const std::function<void(EventHandler&)>& routine) {
  // Once the program has ended, events go nowhere.
  if (handler_ == nullptr || Ended()) return;
  {
    const RoutineScope running(routineDepth_);
    try {
      routine(*handler_);
    } catch (const ProgramEnded&) {
      WakeRun();  // Run sees the end and stops
    }
  }
  if (!InRoutine()) RoutinesReturned();
}

void ShellBase::EndProgram(int exitCode) {
  // The flag is set before the routine runs, so an EndProgram inside the exit routine does not run
  // it again.
  if (!exitRoutineStarted_) {
    exitRoutineStarted_ = true;
    if (exitRoutine_) exitRoutine_();
  }
  if (throwInsteadOfEnding_) {
    if (!endedWith_) endedWith_ = exitCode;
    throw ProgramEnded{exitCode};
  }
  std::cout.flush();
  std::cerr.flush();
  // _Exit flushes nothing itself, so all C and C++ streams are flushed first.
  std::fflush(nullptr);
  std::_Exit(exitCode);
}

bool ShellBase::AnyWindowShown() const {
  for (const WindowForm& form : Forms()) {
    if (IsVisible(form.window)) return true;
  }
  return false;
}

bool ShellBase::AnyWindowLoaded() const {
  for (const WindowForm& form : Forms()) {
    if (IsLoaded(form.window)) return true;
  }
  return false;
}

}  // namespace ui
