// The program: its program-wide data and the routines bound to the events of its windows.
#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "grades/plan_page.h"
#include "stats/course_entry.h"
#include "stats/grade_totals.h"
#include "stats/scale_table.h"
#include "stats/statistics_display.h"
#include "text/text.h"
#include "ui/shell.h"
#include "web/http_client.h"

namespace app {

// A server page as the program's fetch brings it: its text, and why it is empty when the
// exchange failed. A text alone stands for a page that came.
struct FetchedPage {
  FetchedPage(text::Text page = {}, web::ExchangeFailure why = web::ExchangeFailure::kNone)
      : text(std::move(page)), failure(why) {}
  text::Text text;
  web::ExchangeFailure failure;
};
using ServerFetch = std::function<FetchedPage(const text::Text& relativePath)>;

class Program : public ui::EventHandler {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  // fetch reads one server page by its path relative to the server's base address. Tells the
  // shell the widest captions the result labels will show.
  Program(ui::Shell& shell, ServerFetch fetch, Clock clock = std::chrono::system_clock::now);

  // Login window.
  void TryLogin();
  void LoginKeyDown(int keyCode, int modifiers);

  // Grade window.
  void GradeWindowCreated();
  // What the load found about the grade page, told once the window is on screen: an empty page
  // (the network error) or a page without a course row; nothing otherwise, and nothing again.
  void TellAboutGradePage();
  void GradeWindowDestroyed();
  void SelectAllClicked();
  void ShowEvaluation();
  void SaveReport();
  void UpdateSelectedTotals();
  // The course list, as a spreadsheet takes it, onto the clipboard.
  void CopyCourseList();
  // Opens the 绩点换算 window, modal over the grade window.
  void ShowScales();

  // 绩点换算 window: its table over the rows ticked as it opens, and its buttons.
  void ScaleWindowCreated();
  void CopyScaleTable();
  void CloseScaleWindow();

  // The exit routine: releases the report and the plan page.
  void ReleaseProgramTexts();

  const text::Text& ReportText() const { return reportText_; }
  const text::Text& PlanPageText() const { return plan_.PageText(); }
  const stats::GradeTotals& GradeTotals() const { return totals_; }

  // ui::EventHandler: the event table.
  void Created(ui::Window window) override;
  void WillBeDestroyed(ui::Window window) override;
  void Clicked(ui::Window window, const text::Text& control) override;
  void KeyDown(ui::Window window, const text::Text& control, int keyCode, int modifiers) override;
  void ListToggled(int row, int state) override;
  void CopyAsked(ui::Window window, const text::Text& control) override;

 private:
  // Appends the course's row to the course list.
  void ListCourse(const stats::CourseCells& cells);
  // The course list's rows as it shows them.
  std::vector<stats::ShownCourse> ShownCourses() const;
  // Writes the captions to the result labels, in their order.
  void ShowResults(const stats::ResultCaptions& captions);
  // The widest captions of the result labels, each with its label's form name.
  static std::vector<ui::ControlCaption> WidestResultLabelCaptions();

  ui::Shell& shell_;
  Clock clock_;
  ServerFetch fetch_;
  text::Text reportText_;
  grades::PlanPage plan_;
  stats::GradeTotals totals_;
  // The table the 绩点换算 window shows, as it was when the window opened.
  std::vector<stats::ScaleRow> scaleRows_;
  // Set by the grade window's load; the message waits until the window is on screen.
  enum class GradePageNote { None, Missing, Certificate, WithoutCourses };
  GradePageNote gradePageNote_ = GradePageNote::None;
};

// Start-up: loads the login window and runs the event loop; the process's exit code.
int StartProgram(ui::Shell& shell, const text::Text& serverBase);

}  // namespace app
