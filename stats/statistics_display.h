// The six results of the grade window: what each of their labels says.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "stats/course_entry.h"
#include "stats/grade_totals.h"
#include "text/text.h"

namespace stats {

// The required, all-course and selected-course average and grade-point average, in the order
// their labels are written.
enum class Result {
  RequiredAverage,
  RequiredGradePoint,
  AllAverage,
  AllGradePoint,
  SelectedAverage,
  SelectedGradePoint,
};
inline constexpr int kResultCount = 6;

// What each result's label says in front of its number, in the order above.
struct ResultPrefix {
  Result result;
  std::string_view prefix;
};
inline constexpr ResultPrefix kResultPrefixes[kResultCount] = {
    {Result::RequiredAverage, "您的必修加权平均分："},
    {Result::RequiredGradePoint, "您的必修加权学分绩点："},
    {Result::AllAverage, "您的全科加权平均分："},
    {Result::AllGradePoint, "您的全科加权学分绩点："},
    {Result::SelectedAverage, "选择科目加权平均分："},
    {Result::SelectedGradePoint, "选择科目加权学分绩点："},
};

struct ResultCaption {
  Result result;
  text::Text caption;
  bool operator==(const ResultCaption&) const = default;
};
// The six captions, in the order of the results.
using ResultCaptions = std::array<ResultCaption, kResultCount>;

// A row of the course list as it shows: its cells and its tick.
struct ShownCourse {
  CourseCells cells;
  bool ticked = false;
};

// The sums over the ticked rows, from their texts as the list shows them: the credits of column 2,
// the score of column 3 and the grade point of column 4.
CourseSums TickedSums(std::span<const ShownCourse> rows);

// Recomputes the selected-course average and grade-point average from the ticked rows, as their
// texts read, and gives all six captions. With no rows, or ticked credits of zero, nothing
// changes and nothing is given.
std::optional<ResultCaptions> UpdateSelectedTotals(GradeTotals& totals,
                                                   std::span<const ShownCourse> rows);

// Each result after its prefix: the required and all-course results computed afresh from the
// sums, the selected ones as last computed. A quotient that is not a number (no credits to
// divide by) shows "无".
ResultCaptions ShowTotals(const GradeTotals& totals);

// What a result that is not a number (no credits to divide by) shows.
inline constexpr std::string_view kNoNumber = "无";

// The text of a result after its prefix: 13 significant digits, or "无" when it is not a number.
text::Text ResultText(double value);

// The widest captions each result can get from realistic data.
std::vector<ResultCaption> WidestResultCaptions();

}  // namespace stats
