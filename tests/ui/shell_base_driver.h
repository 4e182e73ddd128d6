// The side of a shell driver that is the same for every shell built on ShellBase: the modal
// dialogs answered by its test hooks.
#pragma once

#include "tests/ui/shell_cases.h"
#include "ui/shell_base.h"

namespace ui::testing {

class ShellBaseDriver : public ShellDriver {
 public:
  void PresetSaveAnswer(std::optional<std::filesystem::path> answer) override {
    Base().PresetSaveFileName(std::move(answer));
  }
  std::vector<Message> Messages() override {
    std::vector<Message> messages;
    for (const auto& m : Base().RecordedMessages()) {
      messages.push_back({m.message, m.icon, m.caption});
    }
    return messages;
  }
  std::vector<text::Text> ProposedFileNames() override { return Base().ProposedSaveFileNames(); }
  void PresetMenuChoice(std::optional<int> choice) override { Base().PresetMenuChoice(choice); }
  std::vector<std::vector<text::Text>> OpenedMenus() override { return Base().OpenedMenus(); }

 protected:
  virtual ShellBase& Base() = 0;
  // Nothing modal waits for an answer, and EndProgram throws instead of ending the test.
  static void Unattend(ShellBase& shell) {
    shell.SetUnattended(true);
    shell.ThrowInsteadOfEnding(true);
  }
};

}  // namespace ui::testing
