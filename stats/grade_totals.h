// The program-wide results: the sums of the required courses and of all other courses, from
// which the averages and grade-point averages are computed, and the two selected-course values.
#pragma once

#include <cstddef>
#include <vector>

namespace stats {

// Sums over a set of courses: credits, score x credits and grade point x credits, the grade point
// on the university's scale and on each of the other scales (gpa_scales.h).
struct CourseSums {
  double credits = 0;
  double scoreSum = 0;
  double pointSum = 0;  // the university's scale
  // Grade point x credits on each of OtherScales(), in their order.
  std::vector<double> otherScalePointSums;

  CourseSums();
  // Adds one course: its credits, its score and its grade point, each product times its credits;
  // the grade points on the other scales are those of the score.
  void Add(double courseCredits, double score, double gradePoint);
};

// The credit-weighted average score: scoreSum / credits (not a number when credits are 0).
double WeightedAverage(const CourseSums& sums);
// The credit-weighted grade-point average: pointSum / credits (not a number when credits are 0).
double WeightedGradePoint(const CourseSums& sums);
// The same on the other scale of that index (OtherScales()).
double WeightedScalePoint(const CourseSums& sums, std::size_t scale);

struct GradeTotals {
  double selectedAverage = 0, selectedGradePoint = 0;
  CourseSums required;  // the courses whose attribute is exactly 必修
  CourseSums other;     // every other course
};

// The sums over all courses, required and other: each sum is required + other.
CourseSums AllCourses(const GradeTotals& totals);

}  // namespace stats
