#include "stats/course_entry.h"

#include <string_view>

#include "grades/grade_page.h"
#include "stats/grade_point.h"

namespace stats {

namespace {

constexpr std::string_view kRequiredAttribute = "必修";
constexpr std::string_view kSpecialCourseName = "形势与政策";
constexpr double kSpecialCourseCredits = 0.25;

}  // namespace

void AddCourse(const text::Text& row, GradeTotals& totals, grades::PlanPage& plan,
               ui::Shell& shell) {
  std::optional<grades::CourseRecord> record = grades::ParseGradeRow(row, plan);
  if (!record) return;

  const int listRow = shell.ListAppendRow(record->name);
  shell.ListSetCell(listRow, kAttributeColumn, record->attribute);
  const text::Text specialName(kSpecialCourseName);
  if (text::TextEquals(text::LeftText(record->name, text::TextLength(specialName)), specialName)) {
    record->credits = kSpecialCourseCredits;
  }
  const double gradePoint = GradePoint(record->score);
  shell.ListSetCell(listRow, kCreditsColumn, text::NumberToText(record->credits));
  shell.ListSetCell(listRow, kScoreColumn, text::NumberToText(record->score));
  shell.ListSetCell(listRow, kGradePointColumn, text::NumberToText(gradePoint));

  const bool required = text::TextEquals(record->attribute, text::Text(kRequiredAttribute));
  CourseSums& sums = required ? totals.required : totals.other;
  sums.Add(record->credits, record->score, gradePoint);
}

}  // namespace stats
