/*
 * Builds the rows of the 绩点换算 table. Each row applies one quotient to three sums: the required
 * courses, all courses, and the rows ticked now. The ticked sums are rebuilt from the list's texts
 * on every call, so the table follows the ticks rather than the stored selected values.
 */
#include "stats/scale_table.h"

#include <functional>

#include "stats/gpa_scales.h"
#include "text/tolerance.h"

namespace stats {

std::vector<ScaleRow> ScaleTable(const GradeTotals& totals, std::span<const ShownCourse> rows) {
  const CourseSums all = AllCourses(totals);
  const CourseSums ticked = TickedSums(rows);
  // This is decided once, so the whole ticked column shows kNoNumber together instead of each row
  // dividing by credits that are zero within the tolerance.
  const bool tickedCredits = !text::IsZero(ticked.credits);
  const auto row = [&](std::string_view caption,
                       const std::function<double(const CourseSums&)>& quotient) {
    return ScaleRow{text::Text(caption), ResultText(quotient(totals.required)),
                    ResultText(quotient(all)),
                    tickedCredits ? ResultText(quotient(ticked)) : text::Text(kNoNumber)};
  };

  std::vector<ScaleRow> table{row(kWeightedAverageCaption, WeightedAverage),
                              row(kUniversityScale.caption, WeightedGradePoint)};
  const std::span<const GpaScale> others = OtherScales();
  for (size_t i = 0; i < others.size(); ++i) {
    // Rows follow OtherScales() order after the two fixed rows. With eight other scales the table
    // has ten rows.
    table.push_back(row(others[i].caption,
                        [i](const CourseSums& sums) { return WeightedScalePoint(sums, i); }));
  }
  return table;
}

}  // namespace stats
