// Which event of which control starts which routine; every other event is ignored.
#include "app/program.h"
#include "app/program_texts.h"

namespace app {

// The plan page gets its own copy of fetch and keeps only each page's text, so the plan lookup
// never sees why an exchange failed.
Program::Program(ui::Shell& shell, ServerFetch fetch, Clock clock)
    : shell_(shell),
      clock_(std::move(clock)),
      fetch_(fetch),
      plan_([fetch](const text::Text& path) { return fetch(path).text; }) {
  // The widest captions are given at construction, before StartProgram loads the login window, so
  // the shell has them before any window is created.
  shell_.SetWidestCaptions(ui::Window::Grade, WidestResultLabelCaptions());
}

// Only the grade and 绩点换算 windows have a load routine; a created login window does nothing here.
void Program::Created(ui::Window window) {
  if (window == ui::Window::Grade) {
    GradeWindowCreated();
  } else if (window == ui::Window::Scale) {
    ScaleWindowCreated();
  }
}

// Only the grade window's end matters: it ends the program, while closing the 绩点换算 window leaves
// it running.
void Program::WillBeDestroyed(ui::Window window) {
  if (window == ui::Window::Grade) GradeWindowDestroyed();
}

// A control counts only in its own window; the same name in another window starts nothing.
void Program::Clicked(ui::Window window, const text::Text& control) {
  switch (window) {
    case ui::Window::Login:
      if (control == ui::kLoginButton) TryLogin();
      break;
    case ui::Window::Grade:
      if (control == ui::kSelectAllBox) {
        SelectAllClicked();
      } else if (control == ui::kEvaluationButton) {
        ShowEvaluation();
      } else if (control == ui::kSaveButton) {
        SaveReport();
      } else if (control == ui::kScaleButton) {
        ShowScales();
      }
      break;
    case ui::Window::Scale:
      if (control == ui::kScaleCopyButton) {
        CopyScaleTable();
      } else if (control == ui::kScaleCloseButton) {
        CloseScaleWindow();
      }
      break;
  }
}

void Program::KeyDown(ui::Window window, const text::Text& control, int keyCode, int modifiers) {
  if (window == ui::Window::Login && (control == ui::kNumberBox || control == ui::kPasswordBox)) {
    LoginKeyDown(keyCode, modifiers);
  }
}

// Row and state are unused because the totals are recomputed from every row's tick as the list
// shows it.
void Program::ListToggled(int /*row*/, int /*state*/) {
  UpdateSelectedTotals();
}

// Ctrl+C: the course list in the grade window, the table anywhere in the 绩点换算 window.
void Program::CopyAsked(ui::Window window, const text::Text& control) {
  if (window == ui::Window::Grade && control == ui::kCourseList) {
    CopyCourseList();
  } else if (window == ui::Window::Scale) {
    CopyScaleTable();
  }
}

// Run as the shell's exit routine, registered in StartProgram with the program.
void Program::ReleaseProgramTexts() {
  reportText_ = text::Text();
  plan_.Release();
}

}  // namespace app
