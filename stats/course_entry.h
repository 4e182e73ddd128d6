// Entering one course row of the grade page into the totals, and what its row of the course list
// shows.
#pragma once

#include <array>
#include <optional>

#include "grades/plan_page.h"
#include "stats/grade_totals.h"
#include "text/text.h"

namespace stats {

// The course list's columns.
inline constexpr int kNameColumn = 0;
inline constexpr int kAttributeColumn = 1;
inline constexpr int kCreditsColumn = 2;
inline constexpr int kScoreColumn = 3;
inline constexpr int kGradePointColumn = 4;
inline constexpr int kCourseColumnCount = 5;

// The texts of one row of the course list, in column order.
using CourseCells = std::array<text::Text, kCourseColumnCount>;

// Parses the row (a zero score is looked up on the plan page, which may load it) and adds the
// course to the required sums (attribute exactly "必修") or to the other sums. A course whose name
// begins with 形势与政策 counts 0.25 credits. The course's row of the list: name, attribute,
// credits, score and grade point; nothing for a row that holds no course, which adds nothing.
std::optional<CourseCells> AddCourse(const text::Text& row, GradeTotals& totals,
                                     grades::PlanPage& plan);

}  // namespace stats
