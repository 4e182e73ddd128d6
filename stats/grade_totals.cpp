#include "stats/grade_totals.h"

namespace stats {

void CourseSums::Add(double courseCredits, double score, double gradePoint) {
  credits += courseCredits;
  scoreSum += score * courseCredits;
  pointSum += gradePoint * courseCredits;
}

double WeightedAverage(const CourseSums& sums) {
  return sums.scoreSum / sums.credits;
}

double WeightedGradePoint(const CourseSums& sums) {
  return sums.pointSum / sums.credits;
}

CourseSums AllCourses(const GradeTotals& totals) {
  return {totals.required.credits + totals.other.credits,
          totals.required.scoreSum + totals.other.scoreSum,
          totals.required.pointSum + totals.other.pointSum};
}

}  // namespace stats
