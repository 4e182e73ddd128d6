#include "stats/statistics_display.h"

#include <cmath>

#include "stats/course_entry.h"
#include "text/tolerance.h"

namespace stats {

namespace {

using text::Text;

struct Label {
  std::string_view control;
  const char* prefix;
  double value;
};

}  // namespace

Text ResultText(double value) {
  if (!std::isfinite(value)) return "无";
  return text::NumberToText(value);
}

void UpdateSelectedTotals(GradeTotals& totals, ui::Shell& shell) {
  const int rows = shell.ListRowCount();
  if (rows == 0) return;
  CourseSums ticked;
  for (int row = 0; row < rows; ++row) {
    if (!shell.ListTicked(row)) continue;
    ticked.Add(text::ToNumber(shell.ListCell(row, kCreditsColumn)),
               text::ToNumber(shell.ListCell(row, kScoreColumn)),
               text::ToNumber(shell.ListCell(row, kGradePointColumn)));
  }
  // None ticked, or no credits. The credits are a running sum of finite numbers read from the
  // list, which is never a value that is not a number.
  if (text::IsZero(ticked.credits)) return;
  totals.selectedAverage = WeightedAverage(ticked);
  totals.selectedGradePoint = WeightedGradePoint(ticked);
  ShowTotals(totals, shell);
}

void ShowTotals(const GradeTotals& totals, ui::Shell& shell) {
  const CourseSums all = AllCourses(totals);
  const Label labels[] = {
      {ui::kRequiredAverageLabel, "您的必修加权平均分：", WeightedAverage(totals.required)},
      {ui::kRequiredGradePointLabel, "您的必修加权学分绩点：", WeightedGradePoint(totals.required)},
      {ui::kAllAverageLabel, "您的全科加权平均分：", WeightedAverage(all)},
      {ui::kAllGradePointLabel, "您的全科加权学分绩点：", WeightedGradePoint(all)},
      {ui::kSelectedAverageLabel, "选择科目加权平均分：", totals.selectedAverage},
      {ui::kSelectedGradePointLabel, "选择科目加权学分绩点：", totals.selectedGradePoint},
  };
  for (const Label& label : labels) {
    shell.SetText(ui::Window::Grade, Text(label.control),
                  text::JoinTexts(Text(label.prefix), ResultText(label.value)));
  }
}

}  // namespace stats
