// The shell cases against the in-memory shell of the program's tests: the fake has no layout and
// shows nothing, so its windows are laid out as their forms describe them, and where on a list
// the right button goes down is told to it as the real lists tell it.
#include "tests/support/fake_shell.h"
#include "tests/ui/shell_cases.h"

namespace ui::testing {
namespace {

// Drives support::FakeShell through the ShellDriver interface, so the shared shell cases run
// without a toolkit; most calls pass straight through to shell_.
class FakeShellDriver : public ShellDriver {
 public:
  Shell& Subject() override { return shell_; }

  // Place and parent come from the window's form, since nothing is drawn. Nothing is returned
  // while the window is not loaded or when its form has no such control.
  std::optional<Laid> Layout(Window window, const text::Text& control) override {
    const ControlForm* form = FindControl(window, control);
    if (!shell_.IsLoaded(window) || form == nullptr) return std::nullopt;
    return Laid{form->place, text::Text(form->parent)};
  }
  std::vector<std::pair<text::Text, int>> Columns(Window window, const text::Text& list) override {
    std::vector<std::pair<text::Text, int>> columns;
    if (!shell_.IsLoaded(window)) return columns;
    for (const ColumnForm& c : FindControl(window, list)->columns) {
      columns.emplace_back(c.title, c.width);
    }
    return columns;
  }
  std::vector<std::vector<text::Text>> ListRows(Window window, const text::Text& list) override {
    std::vector<std::vector<text::Text>> rows;
    for (const auto& row : shell_.ListRows(window, list)) rows.push_back(row.cells);
    return rows;
  }
  // The fake draws nothing, so there is no shown text or shown clipboard to report.
  std::optional<std::u16string> Shown(Window, const text::Text&) override { return std::nullopt; }
  text::Text Clipboard() override { return shell_.Clipboard(); }
  std::optional<std::u16string> ShownClipboard() override { return std::nullopt; }

  // The grade window's select-all box goes through ClickSelectAll; every other control goes
  // through the plain Click.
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
  void PressCopyKeys(Window window, const text::Text& control) override {
    shell_.PressCopyKeys(window, control);
  }
  void Close(Window window) override { shell_.Close(window); }
  // Mirrors the real lists. A right click on a row's box toggles it; one on a row or on the empty
  // space below opens the course list's menu; one on the header does nothing.
  void RightClick(ListSpot spot, int row) override {
    switch (spot) {
      case ListSpot::CheckBox:
        shell_.ToggleRow(row);
        break;
      case ListSpot::Row:
      case ListSpot::BelowRows:
        shell_.OpenContextMenu(Window::Grade, text::Text(kCourseList));
        break;
      case ListSpot::Header:
        break;
    }
  }
  // The menu key opens the same menu whatever its arguments say.
  void PressMenuKey(bool, int) override {
    shell_.OpenContextMenu(Window::Grade, text::Text(kCourseList));
  }

  void PresetSaveAnswer(std::optional<std::filesystem::path> answer) override {
    shell_.QueueSaveAnswer(std::move(answer));
  }
  std::vector<Message> Messages() override {
    std::vector<Message> messages;
    // Copies the fake's message records into the driver's Message form, keeping text, icon and
    // caption.
    for (const auto& m : shell_.Messages()) messages.push_back({m.text, m.icon, m.caption});
    return messages;
  }
  std::vector<text::Text> ProposedFileNames() override { return shell_.ProposedFileNames(); }
  void PresetMenuChoice(std::optional<int> choice) override { shell_.PresetMenuChoice(choice); }
  std::vector<std::vector<text::Text>> OpenedMenus() override { return shell_.OpenedMenus(); }

 private:
  support::FakeShell shell_;
};

}  // namespace

// The factory the shell cases call for their driver; each call gets a fresh fake.
std::unique_ptr<ShellDriver> MakeShellDriver() {
  return std::make_unique<FakeShellDriver>();
}

// Runs every shell case once against this driver, named by ShellCaseName, under the prefix Fake.
INSTANTIATE_TEST_SUITE_P(Fake, ShellCaseTest, ::testing::ValuesIn(AllShellCases()), ShellCaseName);

}  // namespace ui::testing
