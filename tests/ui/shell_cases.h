// The cases every shell must pass alike: the Qt shell (offscreen), the Win32 shell (under Wine)
// and the in-memory shell the program's tests use, so that the fake is held to what both real
// ones do. shell_cases.cpp holds the table of cases; each suite that runs them defines
// MakeShellDriver for its shell and instantiates ShellCaseTest under its shell's name:
//   INSTANTIATE_TEST_SUITE_P(Qt, ShellCaseTest, ::testing::ValuesIn(AllShellCases()),
//                            ShellCaseName);
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "text/text.h"
#include "ui/forms.h"
#include "ui/shell.h"

namespace ui::testing {

// A shell under test, and the student's side of it: what the toolkit does when the student acts,
// and what it shows.
class ShellDriver {
 public:
  virtual ~ShellDriver() = default;

  virtual Shell& Subject() = 0;

  // Where a control of a loaded window is laid out (at 96 DPI) and its parent's form name ("" for
  // the window itself); nothing when the window has no such control.
  struct Laid {
    Place place;
    text::Text parent;
  };
  virtual std::optional<Laid> Layout(Window window, const text::Text& control) = 0;
  // A list's columns as shown: title and width.
  virtual std::vector<std::pair<text::Text, int>> Columns(Window window,
                                                          const text::Text& list) = 0;
  // A list's rows as shown, each cell read back as GBK.
  virtual std::vector<std::vector<text::Text>> ListRows(Window window, const text::Text& list) = 0;
  // What the control (or the window, for the empty name) shows; nothing where the shell shows
  // nothing (the in-memory one).
  virtual std::optional<std::u16string> Shown(Window window, const text::Text& control) = 0;
  // The clipboard's text read back as GBK, and as the system holds it (nothing for the in-memory
  // shell, which has no system's clipboard).
  virtual text::Text Clipboard() = 0;
  virtual std::optional<std::u16string> ShownClipboard() = 0;

  // The student: clicks a button or the check box, toggles a row's box, presses a key (a Windows
  // virtual key code) with the focus on a control, presses Ctrl+C there, asks to close a window.
  // A window that a modal one shows over takes none of it.
  virtual void Click(Window window, const text::Text& control) = 0;
  virtual void ToggleRow(int row) = 0;
  virtual void PressKey(Window window, const text::Text& control, int keyCode) = 0;
  virtual void PressCopyKeys(Window window, const text::Text& control) = 0;
  virtual void Close(Window window) = 0;
  // Where on the course list the student's right button goes down and up: on a row's check box,
  // on a row beside its box, on the empty part of the list below the rows, on the header.
  enum class ListSpot { CheckBox, Row, BelowRows, Header };
  virtual void RightClick(ListSpot spot, int row) = 0;
  // The menu key, or Shift+F10, with the focus on the course list's row.
  virtual void PressMenuKey(bool shiftF10, int row) = 0;

  // The modal dialogs while nobody is there to answer them: the next answers of the save
  // dialog, and what the boxes and the dialog were asked.
  struct Message {
    text::Text text;
    int icon;
    text::Text caption;
    bool operator==(const Message&) const = default;
  };
  virtual void PresetSaveAnswer(std::optional<std::filesystem::path> answer) = 0;
  virtual std::vector<Message> Messages() = 0;
  virtual std::vector<text::Text> ProposedFileNames() = 0;
  // The context menus: the next choices (an item's index, nullopt: dismissed), and the captions
  // of every menu that opened.
  virtual void PresetMenuChoice(std::optional<int> choice) = 0;
  virtual std::vector<std::vector<text::Text>> OpenedMenus() = 0;
};

// The events a shell raised, in order, as text: "created grade hidden 保存成绩", "clicked login
// 按钮1", "clicked grade 选择框1 ticked", "key login 编辑框1 13", "toggled 1 1 ticked" (the row's
// tick as the event found it), "copy grade 超级列表框1", "destroyed grade".
class EventLog : public EventHandler {
 public:
  explicit EventLog(Shell& shell) : shell_(shell) {}

  void Created(Window window) override {
    // With a caption of the window, to show that its controls exist by then.
    const text::Text caption = shell_.GetText(window, text::Text(kSaveButton));
    events.push_back("created " + Name(window) + (shell_.IsVisible(window) ? " shown" : " hidden") +
                     (caption.empty() ? "" : " " + caption));
  }
  void WillBeDestroyed(Window window) override { events.push_back("destroyed " + Name(window)); }
  void Clicked(Window window, const text::Text& control) override {
    const bool box = window == Window::Grade && control == kSelectAllBox;
    events.push_back("clicked " + Name(window) + " " + control +
                     (box ? (shell_.IsSelectAllTicked() ? " ticked" : " unticked") : ""));
  }
  void KeyDown(Window window, const text::Text& control, int keyCode, int) override {
    events.push_back("key " + Name(window) + " " + control + " " + std::to_string(keyCode));
  }
  void ListToggled(int row, int state) override {
    events.push_back("toggled " + std::to_string(row) + " " + std::to_string(state) +
                     (shell_.ListTicked(row) ? " ticked" : " unticked"));
  }
  void CopyAsked(Window window, const text::Text& control) override {
    events.push_back("copy " + Name(window) + " " + control);
  }

  std::vector<std::string> events;

 private:
  static std::string Name(Window window) {
    switch (window) {
      case Window::Login:
        return "login";
      case Window::Grade:
        return "grade";
      case Window::Scale:
        return "scale";
    }
    return "";
  }
  Shell& shell_;
};

// Defined by each suite that runs the cases: a driver of a new shell, unattended, with no window
// loaded.
std::unique_ptr<ShellDriver> MakeShellDriver();

// One case of the table, run against a fresh driver of the suite's shell.
struct ShellCase;
void PrintTo(const ShellCase* c, std::ostream* out);
class ShellCaseTest : public ::testing::TestWithParam<const ShellCase*> {
 protected:
  ShellCaseTest();
  ~ShellCaseTest() override;

  std::unique_ptr<ShellDriver> driver_;
  EventLog log_;
};
std::vector<const ShellCase*> AllShellCases();
std::string ShellCaseName(const ::testing::TestParamInfo<const ShellCase*>& info);

}  // namespace ui::testing
