// The grade window: its load (grade page, course list, results, report) and its buttons.
#include "app/program.h"
#include "app/program_texts.h"
#include "grades/grade_page.h"
#include "stats/course_entry.h"
#include "stats/evaluation.h"
#include "stats/statistics_display.h"

namespace app {

void Program::GradeWindowCreated() {
  const FetchedPage fetched = fetch_(text::Text(kGradePagePath));
  reportText_ = fetched.text;

  grades::ExtractGradeRows(reportText_, [this](const text::Text& row) {
    stats::AddCourse(row, totals_, plan_, shell_);
  });
  if (reportText_.empty()) {
    const bool certificate = fetched.failure == web::ExchangeFailure::kCertificate;
    gradePageNote_ = certificate ? GradePageNote::Certificate : GradePageNote::Missing;
  } else if (shell_.ListRowCount() == 0) {
    gradePageNote_ = GradePageNote::WithoutCourses;
  }

  shell_.SetSelectAllTicked(true);
  SelectAllClicked();
  UpdateSelectedTotals();

  // The summary paragraph: required and all-course results, in front of the grade page.
  auto caption = [this](std::string_view label) {
    return shell_.GetText(ui::Window::Grade, text::Text(label));
  };
  reportText_ = text::JoinTexts(
      text::Text("<P><B>"), caption(stats::kRequiredAverageLabel), text::Text(" "),
      caption(stats::kRequiredGradePointLabel), text::Text(" "), caption(stats::kAllAverageLabel),
      text::Text(" "), caption(stats::kAllGradePointLabel), text::Text("</B></P>"), reportText_);
}

void Program::TellAboutGradePage() {
  const GradePageNote note = gradePageNote_;
  gradePageNote_ = GradePageNote::None;
  if (note == GradePageNote::Missing || note == GradePageNote::Certificate) {
    const bool certificate = note == GradePageNote::Certificate;
    shell_.ShowMessage(text::Text(certificate ? kCertificateMessage : kNoGradePageMessage),
                       ui::kIconError, text::Text(kNetworkErrorCaption));
  } else if (note == GradePageNote::WithoutCourses) {
    shell_.ShowMessage(text::Text(kNoCourseRowsMessage), ui::kIconInformation,
                       text::Text(kProgramTitle));
  }
}

void Program::GradeWindowDestroyed() {
  shell_.EndProgram(0);
}

void Program::SelectAllClicked() {
  const bool ticked = shell_.IsSelectAllTicked();
  const int rows = shell_.ListRowCount();
  for (int row = 0; row < rows; ++row) shell_.ListSetTicked(row, ticked);
}

void Program::UpdateSelectedTotals() {
  stats::UpdateSelectedTotals(totals_, shell_);
}

void Program::ShowEvaluation() {
  shell_.ShowMessage(stats::EvaluationText(totals_), ui::kIconInformation,
                     shell_.WindowTitle(ui::Window::Grade));
}

}  // namespace app
