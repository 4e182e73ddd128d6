#include "stats/statistics_display.h"

#include <cmath>

#include "text/tolerance.h"

namespace stats {

using text::Text;

Text ResultText(double value) {
  if (!std::isfinite(value)) return Text(kNoNumber);
  return text::NumberToText(value);
}

CourseSums TickedSums(std::span<const ShownCourse> rows) {
  CourseSums ticked;
  for (const ShownCourse& row : rows) {
    if (!row.ticked) continue;
    ticked.Add(text::ToNumber(row.cells[kCreditsColumn]), text::ToNumber(row.cells[kScoreColumn]),
               text::ToNumber(row.cells[kGradePointColumn]));
  }
  return ticked;
}

std::optional<ResultCaptions> UpdateSelectedTotals(GradeTotals& totals,
                                                   std::span<const ShownCourse> rows) {
  if (rows.empty()) return std::nullopt;
  const CourseSums ticked = TickedSums(rows);
  // None ticked, or no credits. The credits are a running sum of finite numbers read from the
  // list, which is never a value that is not a number.
  if (text::IsZero(ticked.credits)) return std::nullopt;
  totals.selectedAverage = WeightedAverage(ticked);
  totals.selectedGradePoint = WeightedGradePoint(ticked);
  return ShowTotals(totals);
}

ResultCaptions ShowTotals(const GradeTotals& totals) {
  const CourseSums all = AllCourses(totals);
  const double values[kResultCount] = {
      WeightedAverage(totals.required),
      WeightedGradePoint(totals.required),
      WeightedAverage(all),
      WeightedGradePoint(all),
      totals.selectedAverage,
      totals.selectedGradePoint,
  };
  ResultCaptions captions;
  for (int i = 0; i < kResultCount; ++i) {
    const ResultPrefix& prefix = kResultPrefixes[i];
    captions[static_cast<size_t>(i)] = {
        prefix.result, text::JoinTexts(Text(prefix.prefix), ResultText(values[i]))};
  }
  return captions;
}

std::vector<ResultCaption> WidestResultCaptions() {
  // Each prefix with the widest values realistic data give it: 13 significant digits of a GPA or
  // an average from 0.001 up (a lower one would need a list whose credits are a thousand times
  // those of its only passed course), an average of 10 or more, and the "无" of a quotient that
  // is no number.
  const char* const values[] = {"0.006289308176101",
                                "0.06315789473684",
                                "0.6315789473684",
                                "83.33333333333",
                                "3.456789012345",
                                "100",
                                "无"};
  std::vector<ResultCaption> captions;
  for (const ResultPrefix& prefix : kResultPrefixes) {
    for (const char* value : values)
      captions.push_back({prefix.result, Text(prefix.prefix) + value});
  }
  return captions;
}

}  // namespace stats
