// A shell under test: every event it raises is recorded, nothing modal opens, and EndProgram
// throws instead of ending the test.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "ui/qt/shell.h"

namespace ui::testing {

struct Event {
  enum Kind { Created, WillBeDestroyed, Clicked, KeyDown, ListToggled, CopyAsked };
  Event(Kind k, Window w, text::Text c = "", int a = 0, int b = 0)
      : kind(k), window(w), control(std::move(c)), first(a), second(b) {}
  Kind kind;
  Window window;
  text::Text control;
  int first;   // key code, or row
  int second;  // modifiers, or state
  bool operator==(const Event&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Event& e) {
  static const char* const kKinds[] = {"Created", "WillBeDestroyed", "Clicked",
                                       "KeyDown", "ListToggled",     "CopyAsked"};
  static const char* const kWindows[] = {"Login", "Grade", "Scale"};
  return out << kKinds[e.kind] << "(" << kWindows[static_cast<int>(e.window)] << ", "
             << ::testing::PrintToString(e.control) << ", " << e.first << ", " << e.second << ")";
}

class RecordingHandler : public EventHandler {
 public:
  std::vector<Event> events;
  // Runs after each event has been recorded, inside the event.
  std::function<void(const Event&)> onEvent;

  void Created(Window window) override { Add({Event::Created, window}); }
  void WillBeDestroyed(Window window) override { Add({Event::WillBeDestroyed, window}); }
  void Clicked(Window window, const text::Text& control) override {
    Add({Event::Clicked, window, control});
  }
  void KeyDown(Window window, const text::Text& control, int keyCode, int modifiers) override {
    Add({Event::KeyDown, window, control, keyCode, modifiers});
  }
  void ListToggled(int row, int state) override {
    Add({Event::ListToggled, Window::Grade, "", row, state});
  }
  void CopyAsked(Window window, const text::Text& control) override {
    Add({Event::CopyAsked, window, control});
  }

 private:
  void Add(const Event& e) {
    events.push_back(e);
    if (onEvent) onEvent(e);
  }
};

// Types text the way an input method hands it over (QTest's key clicks take Latin-1 only).
inline void CommitText(QWidget* widget, const QString& typed) {
  QInputMethodEvent event;
  event.setCommitString(typed);
  QApplication::sendEvent(widget, &event);
}

// The widest captions realistic data give each result label: its prefix with a GPA or an
// average of 13 significant digits, "无" for a quotient that is no number. The first digits after
// "0." are the widest: a GPA of 0.5 credits at grade point 1 among 79.5 credits.
inline std::vector<ControlCaption> WidestResultCaptions() {
  return {
      {"标签1", "您的必修加权平均分：0.006289308176101"},
      {"标签1", "您的必修加权平均分：83.33333333333"},
      {"标签1", "您的必修加权平均分：无"},
      {"标签2", "您的全科加权平均分：0.006289308176101"},
      {"标签2", "您的全科加权平均分：83.33333333333"},
      {"标签2", "您的全科加权平均分：无"},
      {"标签3", "选择科目加权平均分：0.006289308176101"},
      {"标签3", "选择科目加权平均分：88.88888888888"},
      {"标签3", "选择科目加权平均分：无"},
      {"标签4", "您的必修加权学分绩点：0.006289308176101"},
      {"标签4", "您的必修加权学分绩点：0.06315789473684"},
      {"标签4", "您的必修加权学分绩点：0.6315789473684"},
      {"标签4", "您的必修加权学分绩点：3.456789012345"},
      {"标签4", "您的必修加权学分绩点：无"},
      {"标签5", "您的全科加权学分绩点：0.006289308176101"},
      {"标签5", "您的全科加权学分绩点：0.6315789473684"},
      {"标签5", "您的全科加权学分绩点：无"},
      {"标签6", "选择科目加权学分绩点：0.006289308176101"},
      {"标签6", "选择科目加权学分绩点：0.6315789473684"},
      {"标签6", "选择科目加权学分绩点：8.888888888888"},
      {"标签6", "选择科目加权学分绩点：无"},
  };
}

class ShellTest : public ::testing::Test {
 protected:
  ShellTest() {
    shell.SetWidestCaptions(Window::Grade, WidestResultCaptions());
    shell.SetEventHandler(&handler);
    shell.SetUnattended(true);
    shell.ThrowInsteadOfEnding(true);
  }

  // Loads the window and waits until it is on screen and active, and forgets the Created event.
  QWidget* Load(Window window) {
    shell.LoadWindow(window);
    QWidget* widget = shell.WindowWidget(window);
    EXPECT_NE(widget, nullptr);
    if (widget != nullptr) {
      EXPECT_TRUE(QTest::qWaitForWindowActive(widget));
    }
    handler.events.clear();
    return widget;
  }

  template <typename Widget>
  Widget* Get(Window window, const text::Text& name) {
    auto* widget = dynamic_cast<Widget*>(shell.Control(window, name));
    if (widget == nullptr) throw std::runtime_error("no such control: " + name);
    return widget;
  }

  QtShell shell;
  RecordingHandler handler;
};

}  // namespace ui::testing
