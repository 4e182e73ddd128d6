/*
 * Keeps every window's state in maps keyed by window and control name: texts_ holds the title and
 * the captions, lists_ the rows of each list control, and the sets loaded_, visible_ and blocked_
 * hold which windows exist, show and are covered by a modal one. LoadWindow fills these from the
 * window's form and CloseLoaded erases them, so a window's texts and lists exist only while it is
 * loaded. The student-side acts check TakesInput and then call the registered handler the way the
 * real windows would. Save answers and menu choices are queued by the test and taken front first,
 * one per dialog or menu.
 */
#include "tests/support/fake_shell.h"

#include <utility>

namespace support {

namespace {

// The window itself (its title) or a control of its form.
bool HasControl(ui::Window window, const text::Text& control) {
  // An empty control name stands for the window itself, whose title LoadWindow stores under the
  // empty key.
  return control.empty() || ui::FindControl(window, control) != nullptr;
}

size_t ColumnCount(const FakeShell::ListKey& list) {
  // Callers pass only keys of list controls, which LoadWindow takes from the form, so the control
  // is found.
  return ui::FindControl(list.first, list.second)->columns.size();
}

// Every course-list method of ui::Shell (append, cells, ticks, row count) goes through this one
// key.
const FakeShell::ListKey kCourseList{ui::Window::Grade, text::Text(ui::kCourseList)};

}  // namespace

void FakeShell::LoadWindow(ui::Window window) {
  // Loading a loaded window raises no Created, keeps its texts and lists and leaves its load count
  // unchanged.
  if (IsLoaded(window)) {
    visible_.insert(window);  // restored and brought to the front
    return;
  }
  const ui::WindowForm& form = ui::FormOf(window);
  texts_[{window, ""}] = text::Text(form.title);
  for (const ui::ControlForm& control : form.controls) {
    texts_[{window, text::Text(control.name)}] = text::Text(control.caption);
    // operator[] creates the empty row vector, so FindList finds the list before any row is added.
    if (control.kind == ui::ControlKind::List) lists_[{window, text::Text(control.name)}];
  }
  loaded_.insert(window);
  ++loadCounts_[window];
  // The handler may close the window from inside Created, which the next check catches.
  if (handler_) handler_->Created(window);
  // A window closed during Created is neither shown nor blocks its owner.
  if (!IsLoaded(window)) return;
  visible_.insert(window);
  // The owner is blocked only while it is loaded, and CloseLoaded lifts the block when this window
  // goes.
  if (form.modalOver && IsLoaded(*form.modalOver)) blocked_.insert(*form.modalOver);
}

text::Text FakeShell::GetText(ui::Window window, const text::Text& control) const {
  const auto found = texts_.find({window, control});
  // A missing key reads as empty text and, since this is const, adds no entry.
  return found == texts_.end() ? text::Text() : found->second;
}

void FakeShell::SetText(ui::Window window, const text::Text& control, const text::Text& value) {
  // Writes to an unloaded window or to a control its form lacks are dropped, unlike Type.
  if (IsLoaded(window) && HasControl(window, control)) texts_[{window, control}] = value;
}

void FakeShell::SetSelectAllTicked(bool ticked) {
  // The box only exists while the grade window is loaded; CloseLoaded clears it.
  if (IsLoaded(ui::Window::Grade)) selectAll_ = ticked;
}

void FakeShell::SetVisible(ui::Window window, bool visible) {
  if (!IsLoaded(window)) return;
  if (visible) {
    visible_.insert(window);
  } else {
    visible_.erase(window);
  }
}

std::vector<FakeShell::ListRow>* FakeShell::FindList(ui::Window window, const text::Text& list) {
  const auto found = lists_.find({window, list});
  return found == lists_.end() ? nullptr : &found->second;
}

const std::vector<FakeShell::ListRow>& FakeShell::CourseRows() const {
  // A static empty vector lets the reference stay valid when the grade window is not loaded.
  static const std::vector<ListRow> kNone;
  const auto found = lists_.find(kCourseList);
  return found == lists_.end() ? kNone : found->second;
}

FakeShell::ListRow* FakeShell::CourseRow(int row) {
  std::vector<ListRow>* rows = FindList(kCourseList.first, kCourseList.second);
  // Callers treat nullptr as nothing to do, so out-of-range rows are ignored.
  if (rows == nullptr || row < 0 || row >= static_cast<int>(rows->size())) return nullptr;
  return &(*rows)[static_cast<size_t>(row)];
}

int FakeShell::ListAppendRow(const text::Text& firstColumn) {
  std::vector<ListRow>* rows = FindList(kCourseList.first, kCourseList.second);
  if (rows == nullptr) return -1;
  // A new row is unticked with one empty cell per column; the return is its index, or -1 without
  // the list.
  ListRow row{std::vector<text::Text>(ColumnCount(kCourseList)), false};
  row.cells[0] = firstColumn;
  rows->push_back(std::move(row));
  return static_cast<int>(rows->size()) - 1;
}

void FakeShell::ListSetCell(int row, int column, const text::Text& value) {
  ListRow* listRow = CourseRow(row);
  // A bad row or column leaves the list as it was.
  if (listRow == nullptr || column < 0 || column >= static_cast<int>(listRow->cells.size())) return;
  listRow->cells[static_cast<size_t>(column)] = value;
}

text::Text FakeShell::ListCell(int row, int column) const {
  const std::vector<ListRow>& rows = CourseRows();
  // Out-of-range reads give empty text rather than failing.
  if (row < 0 || row >= static_cast<int>(rows.size())) return {};
  const std::vector<text::Text>& cells = rows[static_cast<size_t>(row)].cells;
  if (column < 0 || column >= static_cast<int>(cells.size())) return {};
  return cells[static_cast<size_t>(column)];
}

void FakeShell::ListSetTicked(int row, bool ticked) {
  if (ListRow* listRow = CourseRow(row)) listRow->ticked = ticked;
}

bool FakeShell::ListTicked(int row) const {
  const std::vector<ListRow>& rows = CourseRows();
  return row >= 0 && row < static_cast<int>(rows.size()) && rows[static_cast<size_t>(row)].ticked;
}

void FakeShell::FillList(ui::Window window, const text::Text& list,
                         std::span<const ui::Shell::ListRow> rows) {
  std::vector<ListRow>* filled = FindList(window, list);
  if (filled == nullptr) return;
  // The list is replaced, not appended to.
  filled->clear();
  for (const ui::Shell::ListRow& cells : rows) {
    ListRow row{std::vector<text::Text>(ColumnCount({window, list})), false};
    // Each row keeps the list's column count: with 3 columns and 5 given cells the last 2 are
    // dropped, with 2 given cells the third stays empty.
    for (size_t column = 0; column < row.cells.size() && column < cells.size(); ++column) {
      row.cells[column] = cells[column];
    }
    filled->push_back(std::move(row));
  }
}

std::vector<FakeShell::ListRow> FakeShell::ListRows(ui::Window window,
                                                    const text::Text& list) const {
  const auto found = lists_.find({window, list});
  return found == lists_.end() ? std::vector<ListRow>() : found->second;
}

void FakeShell::ShowMessage(const text::Text& message, int icon, const text::Text& caption) {
  messages_.push_back(Message{message, icon, caption});
  // The hook runs after the message is recorded, so Messages() already holds it.
  if (messageHook_) messageHook_(messages_.back());
}

std::optional<std::filesystem::path> FakeShell::AskSaveFileName(const text::Text& proposedName) {
  // The proposed name is recorded even when the dialog is answered as cancelled.
  proposedNames_.push_back(proposedName);
  if (saveAnswers_.empty()) return std::nullopt;
  std::optional<std::filesystem::path> answer = saveAnswers_.front();
  saveAnswers_.erase(saveAnswers_.begin());
  return answer;
}

void FakeShell::Run() {
  // The task is cleared before it runs, so it runs once and a task it sets in turn waits for the
  // next Run.
  if (std::function<void()> task = std::exchange(whenShown_, nullptr)) task();
  if (runScript_) runScript_();
}

void FakeShell::EndProgram(int exitCode) {
  // The exit routine runs at most once however often EndProgram is called; the throw lets the test
  // catch the end.
  if (!exitRoutineDone_) {
    exitRoutineDone_ = true;
    if (exitRoutine_) {
      ++exitRoutineRuns_;
      exitRoutine_();
    }
  }
  ending_ = true;
  throw ProgramEnded{exitCode};
}

void FakeShell::Click(ui::Window window, const text::Text& control) {
  // A window covered by a modal one takes no click.
  if (handler_ && TakesInput(window)) handler_->Clicked(window, control);
}

void FakeShell::ClickSelectAll() {
  if (!TakesInput(ui::Window::Grade)) return;
  // The box flips before Clicked so the handler reads its new state.
  selectAll_ = !selectAll_;
  if (handler_) handler_->Clicked(ui::Window::Grade, text::Text(ui::kSelectAllBox));
}

void FakeShell::ToggleRow(int row) {
  ListRow* listRow = CourseRow(row);
  if (listRow == nullptr || !TakesInput(ui::Window::Grade)) return;
  listRow->ticked = !listRow->ticked;
  // The handler gets the new tick as 1 or 0.
  if (handler_) handler_->ListToggled(row, listRow->ticked ? 1 : 0);
}

namespace {

bool IsEditBox(ui::Window window, const text::Text& control) {
  const ui::ControlForm* form = ui::FindControl(window, control);
  return form != nullptr && form->kind == ui::ControlKind::EditBox;
}

constexpr int kEscapeKey = 27;
constexpr int kControlKey = 17;
constexpr int kCopyKey = 'C';

}  // namespace

void FakeShell::PressKey(ui::Window window, const text::Text& control, int keyCode, int modifiers) {
  if (!IsLoaded(window) || !TakesInput(window)) return;
  // Only edit boxes get KeyDown, but Esc closes the window whatever control had the key.
  if (handler_ && IsEditBox(window, control)) {
    handler_->KeyDown(window, control, keyCode, modifiers);
  }
  if (keyCode == kEscapeKey) Close(window);
}

void FakeShell::PressCopyKeys(ui::Window window, const text::Text& control) {
  // An edit box gets the two keys as KeyDown events and no CopyAsked.
  if (IsEditBox(window, control)) {
    PressKey(window, control, kControlKey, ui::kModifierCtrl);
    PressKey(window, control, kCopyKey, ui::kModifierCtrl);
  } else if (handler_ && IsLoaded(window) && TakesInput(window)) {
    handler_->CopyAsked(window, control);
  }
}

void FakeShell::OpenContextMenu(ui::Window window, const text::Text& control) {
  const ui::ControlForm* form = ui::FindControl(window, control);
  if (!IsLoaded(window) || !TakesInput(window) || form == nullptr || form->contextMenu.empty()) {
    return;
  }
  std::vector<text::Text> captions;
  for (const ui::MenuItemForm& item : form->contextMenu) captions.emplace_back(item.caption);
  // The menu's captions are recorded even when it is then dismissed.
  menus_.push_back(captions);
  if (menuChoices_.empty()) return;
  const std::optional<int> chosen = menuChoices_.front();
  menuChoices_.erase(menuChoices_.begin());
  // No preset choice, nullopt or an index outside the menu dismisses it without an event.
  if (!chosen || *chosen < 0 || *chosen >= static_cast<int>(form->contextMenu.size())) return;
  switch (form->contextMenu[static_cast<size_t>(*chosen)].command) {
    case ui::MenuCommand::Copy:
      if (handler_) handler_->CopyAsked(window, control);
      break;
  }
}

void FakeShell::Close(ui::Window window) {
  // The student cannot close a covered window; the program's CloseWindow goes straight to
  // CloseLoaded.
  if (TakesInput(window)) CloseLoaded(window);
}

void FakeShell::CloseLoaded(ui::Window window) {
  if (!IsLoaded(window)) return;
  // The handler is told first, while the window's texts and lists can still be read.
  if (handler_) handler_->WillBeDestroyed(window);
  loaded_.erase(window);
  visible_.erase(window);
  if (const auto owner = ui::FormOf(window).modalOver) blocked_.erase(*owner);
  std::erase_if(texts_, [window](const auto& text) { return text.first.first == window; });
  std::erase_if(lists_, [window](const auto& list) { return list.first.first == window; });
  if (window == ui::Window::Grade) selectAll_ = false;
  // Closing the last loaded window makes Ending() true.
  if (loaded_.empty()) ending_ = true;
}

void FakeShell::Type(ui::Window window, const text::Text& control, const text::Text& value) {
  // Writes even to an unloaded window or unknown control, bypassing the checks of SetText.
  texts_[{window, control}] = value;
}

int FakeShell::LoadCount(ui::Window window) const {
  const auto found = loadCounts_.find(window);
  // A window never loaded counts 0.
  return found == loadCounts_.end() ? 0 : found->second;
}

void FakeShell::QueueSaveAnswer(std::optional<std::filesystem::path> answer) {
  saveAnswers_.push_back(std::move(answer));
}

}  // namespace support
