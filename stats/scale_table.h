// The table of the 绩点换算 window: the weighted averages and the grade-point averages on the
// university's scale and on the other scales students are asked for, each over the required
// courses, over all courses and over the courses ticked in the list.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "stats/grade_totals.h"
#include "stats/statistics_display.h"
#include "text/text.h"

namespace stats {

// The caption of the first row.
inline constexpr std::string_view kWeightedAverageCaption = "加权平均分";

struct ScaleRow {
  text::Text caption;
  text::Text required;  // over the required courses
  text::Text all;       // over all courses
  text::Text ticked;    // over the rows ticked in the course list
  bool operator==(const ScaleRow&) const = default;
};

// 加权平均分, 本校绩点, then each of OtherScales() in order. The required and all-course columns
// come from the totals, computed as the result labels compute theirs, so the first two rows
// show the labels' numbers; the ticked column from the rows as the list shows them, as the
// selected-course labels are computed, over the rows ticked now. A quotient without credits is
// "无"; the whole ticked column is when the ticked credits are zero (within the tolerance).
std::vector<ScaleRow> ScaleTable(const GradeTotals& totals, std::span<const ShownCourse> rows);

}  // namespace stats
