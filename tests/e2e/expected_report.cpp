/*
 * Builds the text that end-to-end tests expect for a sample student's saved report and copied
 * tables, using only the sample course list. Every total uses CountedCredits for credits and
 * PointFor for the home scale. Quotient turns each weighted sum into text, or 无 when no credits
 * were counted. ExpectedReport prepends ExpectedSummary to the page. Both tables read one tick
 * flag per course, paired with the course at the same index.
 */
#include "tests/e2e/expected_report.h"

#include <functional>
#include <string>

#include "stats/gpa_scales.h"

namespace e2e {

namespace {

// The 4-point scale: 4.0 from 95 to 100, then 3.8, 3.6, 3.2, 2.7, 2.2, 1.7 and 1.0 for each band
// of five points down to 60, and 0 below 60 or above 100.
double PointFor(double score) {
  // Checked first so that scores above 100 get 0 rather than 4.0: 101 gives 0, and so does 59.5.
  if (score > 100 || score < 60) return 0;
  if (score >= 95) return 4.0;
  if (score >= 90) return 3.8;
  if (score >= 85) return 3.6;
  if (score >= 80) return 3.2;
  if (score >= 75) return 2.7;
  if (score >= 70) return 2.2;
  if (score >= 65) return 1.7;
  // Reached only for scores from 60 up to below 65, so 62 gives 1.0.
  return 1.0;
}

text::Text Quotient(double sum, double credits) {
  // Avoids dividing by zero credits, which would give NaN for a zero sum.
  return credits == 0 ? text::Text("无") : text::NumberToText(sum / credits);
}

// Every part of 形势与政策 counts a quarter credit, whatever the page says.
double CountedCredits(const sample::SampleCourse& course) {
  // rfind from position 0 can only match at the start, so this tests a name prefix. Other courses
  // parse their credit text with std::stod, which throws if no number leads the text.
  return course.name.rfind("形势与政策", 0) == 0 ? 0.25 : std::stod(course.credits);
}

}  // namespace

text::Text ExpectedSummary(const std::vector<sample::SampleCourse>& courses) {
  if (courses.empty()) return "<P><B>   </B></P>";
  // Required and other courses apart, each summed in page order, as the window adds them up.
  double requiredCredits = 0, requiredScores = 0, requiredPoints = 0;
  double otherCredits = 0, otherScores = 0, otherPoints = 0;
  for (const sample::SampleCourse& course : courses) {
    const double credits = CountedCredits(course);
    const double score = course.expectedScore;
    // Any attribute other than exactly 必修 falls into the other totals.
    const bool required = course.attribute == "必修";
    (required ? requiredCredits : otherCredits) += credits;
    (required ? requiredScores : otherScores) += score * credits;
    (required ? requiredPoints : otherPoints) += PointFor(score) * credits;
  }
  const double allCredits = requiredCredits + otherCredits;
  // One required course of 2 credits at 90 and one other course of 1 credit at 70 give a required
  // average of 90 and points of 3.8. All courses give (180+70)/3 ≈ 83.33 and (7.6+2.2)/3 ≈ 3.27.
  return "<P><B>" + text::Text("您的必修加权平均分：") + Quotient(requiredScores, requiredCredits) +
         " " + "您的必修加权学分绩点：" + Quotient(requiredPoints, requiredCredits) + " " +
         "您的全科加权平均分：" + Quotient(requiredScores + otherScores, allCredits) + " " +
         "您的全科加权学分绩点：" + Quotient(requiredPoints + otherPoints, allCredits) + "</B></P>";
}

text::Text ExpectedReport(const std::vector<sample::SampleCourse>& courses,
                          const text::Text& gradePage) {
  return ExpectedSummary(courses) + gradePage;
}

text::Text ExpectedCourseTable(const std::vector<sample::SampleCourse>& courses,
                               const std::vector<bool>& ticked) {
  text::Text table = "选择\t课程名\t课程属性\t学分\t成绩\t绩点\r\n";
  for (size_t i = 0; i < courses.size(); ++i) {
    const sample::SampleCourse& c = courses[i];
    // The credits cell shows counted credits, so a 形势与政策 part shows 0.25 whatever its page value.
    table += (ticked[i] ? "是\t" : "否\t") + c.name + "\t" + c.attribute + "\t" +
             text::NumberToText(CountedCredits(c)) + "\t" + text::NumberToText(c.expectedScore) +
             "\t" + text::NumberToText(PointFor(c.expectedScore)) + "\r\n";
  }
  return table;
}

text::Text ExpectedScaleTable(const std::vector<sample::SampleCourse>& courses,
                              const std::vector<bool>& ticked) {
  // Each row's value of a course, summed in page order apart for required and other courses,
  // and for the ticked ones.
  const auto row = [&](const text::Text& caption, const std::function<double(double)>& value) {
    double requiredCredits = 0, requiredSum = 0, otherCredits = 0, otherSum = 0;
    double tickedCredits = 0, tickedSum = 0;
    for (size_t i = 0; i < courses.size(); ++i) {
      const double credits = CountedCredits(courses[i]);
      const double product = value(courses[i].expectedScore) * credits;
      const bool required = courses[i].attribute == "必修";
      (required ? requiredCredits : otherCredits) += credits;
      (required ? requiredSum : otherSum) += product;
      if (ticked[i]) {
        tickedCredits += credits;
        tickedSum += product;
      }
    }
    // If no course is ticked, the last column reads 无.
    return caption + "\t" + Quotient(requiredSum, requiredCredits) + "\t" +
           Quotient(requiredSum + otherSum, requiredCredits + otherCredits) + "\t" +
           Quotient(tickedSum, tickedCredits) + "\r\n";
  };
  text::Text table = "算法\t必修课程\t全部课程\t选择课程\r\n";
  table += row("加权平均分", [](double score) { return score; });
  table += row("本校绩点", PointFor);
  for (const stats::GpaScale& scale : stats::OtherScales()) {
    // Capturing scale by reference is sound because row calls the lambda only before returning,
    // while the loop's scale still exists.
    table += row(text::Text(scale.caption),
                 [&scale](double score) { return stats::ScalePoint(scale, score); });
  }
  return table;
}

text::Text ProposedFileName(int year, int month, int day) {
  return std::to_string(year) + std::to_string(month) + std::to_string(day) + "澄溪成绩查询结果";
}

}  // namespace e2e
