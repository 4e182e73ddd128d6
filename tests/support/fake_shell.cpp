#include "tests/support/fake_shell.h"

namespace support {

namespace {

// The window itself (its title) or a control of its form.
bool HasControl(ui::Window window, const text::Text& control) {
  return control.empty() || ui::FindControl(window, control) != nullptr;
}

int ListColumnCount() {
  return static_cast<int>(ui::FindControl(ui::Window::Grade, ui::kCourseList)->columns.size());
}

}  // namespace

void FakeShell::LoadWindow(ui::Window window) {
  if (IsLoaded(window)) {
    visible_.insert(window);  // restored and brought to the front
    return;
  }
  const ui::WindowForm& form = ui::FormOf(window);
  texts_[{window, ""}] = text::Text(form.title);
  for (const ui::ControlForm& control : form.controls) {
    texts_[{window, text::Text(control.name)}] = text::Text(control.caption);
  }
  loaded_.insert(window);
  ++loadCounts_[window];
  if (handler_) handler_->Created(window);
  visible_.insert(window);
}

text::Text FakeShell::GetText(ui::Window window, const text::Text& control) const {
  const auto found = texts_.find({window, control});
  return found == texts_.end() ? text::Text() : found->second;
}

void FakeShell::SetText(ui::Window window, const text::Text& control, const text::Text& value) {
  if (IsLoaded(window) && HasControl(window, control)) texts_[{window, control}] = value;
}

void FakeShell::SetSelectAllTicked(bool ticked) {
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

int FakeShell::ListAppendRow(const text::Text& firstColumn) {
  if (!IsLoaded(ui::Window::Grade)) return -1;
  ListRow row{std::vector<text::Text>(static_cast<size_t>(ListColumnCount())), false};
  row.cells[0] = firstColumn;
  rows_.push_back(std::move(row));
  return static_cast<int>(rows_.size()) - 1;
}

void FakeShell::ListSetCell(int row, int column, const text::Text& value) {
  if (row < 0 || row >= ListRowCount() || column < 0 || column >= ListColumnCount()) return;
  rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(column)] = value;
}

text::Text FakeShell::ListCell(int row, int column) const {
  if (row < 0 || row >= ListRowCount() || column < 0 || column >= ListColumnCount()) return {};
  return rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(column)];
}

void FakeShell::ListSetTicked(int row, bool ticked) {
  if (row < 0 || row >= ListRowCount()) return;
  rows_[static_cast<size_t>(row)].ticked = ticked;
}

bool FakeShell::ListTicked(int row) const {
  return row >= 0 && row < ListRowCount() && rows_[static_cast<size_t>(row)].ticked;
}

void FakeShell::ShowMessage(const text::Text& message, int icon, const text::Text& caption) {
  messages_.push_back(Message{message, icon, caption});
  if (messageHook_) messageHook_(messages_.back());
}

std::optional<std::filesystem::path> FakeShell::AskSaveFileName(const text::Text& proposedName) {
  proposedNames_.push_back(proposedName);
  if (saveAnswers_.empty()) return std::nullopt;
  std::optional<std::filesystem::path> answer = saveAnswers_.front();
  saveAnswers_.erase(saveAnswers_.begin());
  return answer;
}

void FakeShell::Run() {
  if (runScript_) runScript_();
}

void FakeShell::EndProgram(int exitCode) {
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
  if (handler_) handler_->Clicked(window, control);
}

void FakeShell::ClickSelectAll() {
  selectAll_ = !selectAll_;
  if (handler_) handler_->Clicked(ui::Window::Grade, text::Text(ui::kSelectAllBox));
}

void FakeShell::ToggleRow(int row) {
  if (row < 0 || row >= ListRowCount()) return;
  ListRow& listRow = rows_[static_cast<size_t>(row)];
  listRow.ticked = !listRow.ticked;
  if (handler_) handler_->ListToggled(row, listRow.ticked ? 1 : 0);
}

void FakeShell::PressKey(ui::Window window, const text::Text& control, int keyCode, int modifiers) {
  if (handler_) handler_->KeyDown(window, control, keyCode, modifiers);
}

void FakeShell::Close(ui::Window window) {
  if (!IsLoaded(window)) return;
  if (handler_) handler_->WillBeDestroyed(window);
  loaded_.erase(window);
  visible_.erase(window);
  std::erase_if(texts_, [window](const auto& text) { return text.first.first == window; });
  if (window == ui::Window::Grade) {
    rows_.clear();
    selectAll_ = false;
  }
  if (loaded_.empty()) ending_ = true;
}

void FakeShell::Type(ui::Window window, const text::Text& control, const text::Text& value) {
  texts_[{window, control}] = value;
}

int FakeShell::LoadCount(ui::Window window) const {
  const auto found = loadCounts_.find(window);
  return found == loadCounts_.end() ? 0 : found->second;
}

void FakeShell::QueueSaveAnswer(std::optional<std::filesystem::path> answer) {
  saveAnswers_.push_back(std::move(answer));
}

}  // namespace support
