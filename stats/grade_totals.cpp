/*
 * Accumulates credit-weighted sums per set of courses and divides them into averages. Add keeps
 * every scale's sum in step with the credits. AllCourses adds the required and other sums field by
 * field, indexing both by the position of each scale in OtherScales().
 */
#include "stats/grade_totals.h"

#include "stats/gpa_scales.h"

namespace stats {

// Gives one zeroed slot per other scale. Add and AllCourses index these slots by that same
// position without checking the size.
CourseSums::CourseSums() : otherScalePointSums(OtherScales().size()) {}

void CourseSums::Add(double courseCredits, double score, double gradePoint) {
  credits += courseCredits;
  scoreSum += score * courseCredits;
  pointSum += gradePoint * courseCredits;
  for (size_t i = 0; i < otherScalePointSums.size(); ++i) {
    otherScalePointSums[i] += ScalePoint(OtherScales()[i], score) * courseCredits;
  }
}

double WeightedAverage(const CourseSums& sums) {
  return sums.scoreSum / sums.credits;
}

double WeightedGradePoint(const CourseSums& sums) {
  return sums.pointSum / sums.credits;
}

double WeightedScalePoint(const CourseSums& sums, std::size_t scale) {
  // at() throws std::out_of_range for an index past the scale table. The credits are the same
  // divisor as the other averages use.
  return sums.otherScalePointSums.at(scale) / sums.credits;
}

CourseSums AllCourses(const GradeTotals& totals) {
  CourseSums all;
  all.credits = totals.required.credits + totals.other.credits;
  all.scoreSum = totals.required.scoreSum + totals.other.scoreSum;
  all.pointSum = totals.required.pointSum + totals.other.pointSum;
  for (size_t i = 0; i < all.otherScalePointSums.size(); ++i) {
    all.otherScalePointSums[i] =
        totals.required.otherScalePointSums[i] + totals.other.otherScalePointSums[i];
  }
  return all;
}

}  // namespace stats
