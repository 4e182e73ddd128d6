// The grade window: its load (grade page, course list, results, report) and its buttons.
#include <string_view>

#include "app/program.h"
#include "app/program_texts.h"
#include "export/spreadsheet_text.h"
#include "grades/grade_page.h"
#include "stats/evaluation.h"

namespace app {

namespace {

// The label that shows the result.
std::string_view LabelOf(stats::Result result) {
  // Each of the six results has its own label form name.
  switch (result) {
    case stats::Result::RequiredAverage:
      return ui::kRequiredAverageLabel;
    case stats::Result::RequiredGradePoint:
      return ui::kRequiredGradePointLabel;
    case stats::Result::AllAverage:
      return ui::kAllAverageLabel;
    case stats::Result::AllGradePoint:
      return ui::kAllGradePointLabel;
    case stats::Result::SelectedAverage:
      return ui::kSelectedAverageLabel;
    case stats::Result::SelectedGradePoint:
      return ui::kSelectedGradePointLabel;
  }
  // A value outside the six enumerators gets an empty name.
  return {};
}

}  // namespace

// The report starts as the raw grade page, and the summary is put in front only at the end.
void Program::GradeWindowCreated() {
  const FetchedPage fetched = fetch_(text::Text(kGradePagePath));
  reportText_ = fetched.text;

  // Each row is listed once it is parsed: its plan-page lookup, which lets window events run,
  // comes before it is appended.
  grades::ExtractGradeRows(reportText_, [this](const text::Text& row) {
    // A row that AddCourse turns down is counted nowhere and is not listed.
    if (const auto cells = stats::AddCourse(row, totals_, plan_)) ListCourse(*cells);
  });
  // An empty page is noted by its cause, and a page that listed no row is noted as WithoutCourses.
  // TellAboutGradePage shows the note later, after TryLogin has loaded this window.
  if (reportText_.empty()) {
    const bool certificate = fetched.failure == web::ExchangeFailure::kCertificate;
    gradePageNote_ = certificate ? GradePageNote::Certificate : GradePageNote::Missing;
  } else if (shell_.ListRowCount() == 0) {
    gradePageNote_ = GradePageNote::WithoutCourses;
  }

  // The routine is called directly so that every listed row gets ticked. With no rows, the loop
  // does nothing.
  shell_.SetSelectAllTicked(true);
  SelectAllClicked();
  // The totals over the now-ticked rows are computed and shown before the summary reads the label
  // captions.
  UpdateSelectedTotals();

  // The summary paragraph: required and all-course results, in front of the grade page.
  auto caption = [this](std::string_view label) {
    return shell_.GetText(ui::Window::Grade, text::Text(label));
  };
  // For example, label captions a, b, c and d give "<P><B>a b c d</B></P>" followed by the page.
  // On an empty page, the summary is the whole report.
  reportText_ = text::JoinTexts(
      text::Text("<P><B>"), caption(ui::kRequiredAverageLabel), text::Text(" "),
      caption(ui::kRequiredGradePointLabel), text::Text(" "), caption(ui::kAllAverageLabel),
      text::Text(" "), caption(ui::kAllGradePointLabel), text::Text("</B></P>"), reportText_);
}

// The note is cleared before anything is shown, so a second call shows nothing.
void Program::TellAboutGradePage() {
  const GradePageNote note = gradePageNote_;
  gradePageNote_ = GradePageNote::None;
  if (note == GradePageNote::Missing || note == GradePageNote::Certificate) {
    const bool certificate = note == GradePageNote::Certificate;
    shell_.ShowMessage(text::Text(certificate ? kCertificateMessage : kNoGradePageMessage),
                       ui::kIconError, text::Text(kNetworkErrorCaption));
  } else if (note == GradePageNote::WithoutCourses) {
    shell_.ShowMessage(text::Text(kNoCourseRowsMessage), ui::kIconInformation,
                       text::Text(ui::kProgramTitle));
  }
}

void Program::GradeWindowDestroyed() {
  shell_.EndProgram(0);
}

// Every row takes the box's current tick, so one click sets or clears them all.
void Program::SelectAllClicked() {
  const bool ticked = shell_.IsSelectAllTicked();
  const int rows = shell_.ListRowCount();
  for (int row = 0; row < rows; ++row) shell_.ListSetTicked(row, ticked);
}

// The name cell creates the row, and the remaining cells are set column by column after it.
void Program::ListCourse(const stats::CourseCells& cells) {
  const int row = shell_.ListAppendRow(cells[stats::kNameColumn]);
  for (int column = stats::kNameColumn + 1; column < stats::kCourseColumnCount; ++column) {
    shell_.ListSetCell(row, column, cells[static_cast<size_t>(column)]);
  }
}

// The cells and ticks are read back from the shell, so the totals and copies follow what is on
// screen.
std::vector<stats::ShownCourse> Program::ShownCourses() const {
  std::vector<stats::ShownCourse> rows(static_cast<size_t>(shell_.ListRowCount()));
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    stats::ShownCourse& shown = rows[static_cast<size_t>(row)];
    for (int column = 0; column < stats::kCourseColumnCount; ++column) {
      shown.cells[static_cast<size_t>(column)] = shell_.ListCell(row, column);
    }
    shown.ticked = shell_.ListTicked(row);
  }
  return rows;
}

// When stats returns no captions, the labels keep what they show.
void Program::UpdateSelectedTotals() {
  if (const auto captions = stats::UpdateSelectedTotals(totals_, ShownCourses())) {
    ShowResults(*captions);
  }
}

// The header row comes first, then one row per course: kTicked or kUnticked, followed by its
// cells.
void Program::CopyCourseList() {
  std::vector<report::TableRow> table{
      {std::begin(kCourseTableHeader), std::end(kCourseTableHeader)}};
  for (const stats::ShownCourse& shown : ShownCourses()) {
    report::TableRow& row = table.emplace_back();
    row.emplace_back(shown.ticked ? kTicked : kUnticked);
    row.insert(row.end(), shown.cells.begin(), shown.cells.end());
  }
  shell_.CopyToClipboard(report::SpreadsheetText(table));
}

void Program::ShowResults(const stats::ResultCaptions& captions) {
  for (const stats::ResultCaption& result : captions) {
    shell_.SetText(ui::Window::Grade, text::Text(LabelOf(result.result)), result.caption);
  }
}

std::vector<ui::ControlCaption> Program::WidestResultLabelCaptions() {
  std::vector<ui::ControlCaption> captions;
  for (const stats::ResultCaption& widest : stats::WidestResultCaptions()) {
    captions.push_back({text::Text(LabelOf(widest.result)), widest.caption});
  }
  return captions;
}

// The evaluation is built from the totals gathered at load, and its message carries the grade
// window's title.
void Program::ShowEvaluation() {
  shell_.ShowMessage(stats::EvaluationText(totals_), ui::kIconInformation,
                     shell_.WindowTitle(ui::Window::Grade));
}

}  // namespace app
