/*
 * Turns one grade-page row into a course and enters it into the totals. The row is parsed with
 * help from the plan page. A name with the special prefix has its credits replaced, and the score
 * gets its grade point on the university's scale. The course is then added to either the required
 * or the other sums. The five list cells come back as texts.
 */
#include "stats/course_entry.h"

#include <string_view>
#include <utility>

#include "grades/grade_page.h"
#include "stats/grade_point.h"

namespace stats {

namespace {

constexpr std::string_view kRequiredAttribute = "必修";
constexpr std::string_view kSpecialCourseName = "形势与政策";
constexpr double kSpecialCourseCredits = 0.25;

}  // namespace

std::optional<CourseCells> AddCourse(const text::Text& row, GradeTotals& totals,
                                     grades::PlanPage& plan) {
  std::optional<grades::CourseRecord> record = grades::ParseGradeRow(row, plan);
  if (!record) return std::nullopt;

  const text::Text specialName(kSpecialCourseName);
  // Only the name's first TextLength(specialName) characters are compared, so any name with that
  // prefix gets 0.25 credits, whatever the row said.
  if (text::TextEquals(text::LeftText(record->name, text::TextLength(specialName)), specialName)) {
    record->credits = kSpecialCourseCredits;
  }
  const double gradePoint = GradePoint(record->score);
  const bool required = text::TextEquals(record->attribute, text::Text(kRequiredAttribute));
  // This is a reference into the caller's totals, so Add changes them in place.
  CourseSums& sums = required ? totals.required : totals.other;
  sums.Add(record->credits, record->score, gradePoint);

  return CourseCells{std::move(record->name), std::move(record->attribute),
                     text::NumberToText(record->credits), text::NumberToText(record->score),
                     text::NumberToText(gradePoint)};
}

}  // namespace stats
