// The shell cases against the in-memory shell of the program's tests: the fake has no layout and
// shows nothing, so its windows are laid out as their forms describe them.
#include "tests/support/fake_shell.h"
#include "tests/ui/shell_cases.h"

namespace ui::testing {
namespace {

class FakeShellDriver : public ShellDriver {
 public:
  Shell& Subject() override { return shell_; }

  std::optional<Laid> Layout(Window window, const text::Text& control) override {
    const ControlForm* form = FindControl(window, control);
    if (!shell_.IsLoaded(window) || form == nullptr) return std::nullopt;
    return Laid{form->place, text::Text(form->parent)};
  }
  std::vector<std::pair<text::Text, int>> Columns() override {
    std::vector<std::pair<text::Text, int>> columns;
    for (const ColumnForm& c : FindControl(Window::Grade, kCourseList)->columns) {
      columns.emplace_back(c.title, c.width);
    }
    return columns;
  }
  std::optional<std::u16string> Shown(Window, const text::Text&) override { return std::nullopt; }

  void Click(Window window, const text::Text& control) override {
    if (window == Window::Grade && control == kSelectAllBox) {
      shell_.ClickSelectAll();
    } else {
      shell_.Click(window, control);
    }
  }
  void ToggleRow(int row) override { shell_.ToggleRow(row); }
  void PressKey(Window window, const text::Text& control, int keyCode) override {
    shell_.PressKey(window, control, keyCode);
  }
  void Close(Window window) override { shell_.Close(window); }

  void PresetSaveAnswer(std::optional<std::filesystem::path> answer) override {
    shell_.QueueSaveAnswer(std::move(answer));
  }
  std::vector<Message> Messages() override {
    std::vector<Message> messages;
    for (const auto& m : shell_.Messages()) messages.push_back({m.text, m.icon, m.caption});
    return messages;
  }
  std::vector<text::Text> ProposedFileNames() override { return shell_.ProposedFileNames(); }

 private:
  support::FakeShell shell_;
};

}  // namespace

std::unique_ptr<ShellDriver> MakeShellDriver() {
  return std::make_unique<FakeShellDriver>();
}

INSTANTIATE_TEST_SUITE_P(Fake, ShellCaseTest, ::testing::ValuesIn(AllShellCases()), ShellCaseName);

}  // namespace ui::testing
