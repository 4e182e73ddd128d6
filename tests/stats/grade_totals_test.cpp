// The sums of a set of courses and their quotients.
#include "stats/grade_totals.h"

#include <gtest/gtest.h>

#include <cmath>

#include "stats/gpa_scales.h"

namespace stats {
namespace {

TEST(CourseSums, AddsCreditsAndTheProductsWithTheCredits) {
  CourseSums sums;
  sums.Add(3, 90, 3.8);
  sums.Add(2, 70, 2.2);
  EXPECT_EQ(sums.credits, 5);
  EXPECT_EQ(sums.scoreSum, 3 * 90 + 2 * 70);
  EXPECT_EQ(sums.pointSum, 3 * 3.8 + 2 * 2.2);
  // (3 x 90 + 2 x 70) / 5 = 410 / 5 = 82.
  EXPECT_EQ(WeightedAverage(sums), 82);
  // (11.4 + 4.4) / 5 = 3.16.
  EXPECT_EQ(WeightedGradePoint(sums), (3 * 3.8 + 2 * 2.2) / 5);
}

TEST(CourseSums, AddsTheScoresGradePointsOnEveryOtherScale) {
  CourseSums sums;
  sums.Add(3, 92, 3.8);
  sums.Add(2, 84.5, 3.2);
  // One sum per scale of OtherScales, in the same order, so index i pairs with OtherScales()[i].
  ASSERT_EQ(sums.otherScalePointSums.size(), OtherScales().size());
  for (size_t i = 0; i < OtherScales().size(); ++i) {
    const GpaScale& scale = OtherScales()[i];
    EXPECT_EQ(sums.otherScalePointSums[i], ScalePoint(scale, 92) * 3 + ScalePoint(scale, 84.5) * 2)
        << scale.caption;
    EXPECT_EQ(WeightedScalePoint(sums, i), sums.otherScalePointSums[i] / 5) << scale.caption;
  }
}

TEST(CourseSums, NoCreditsGiveNoNumber) {
  // With zero credits each quotient is NaN rather than a number.
  EXPECT_TRUE(std::isnan(WeightedAverage(CourseSums{})));
  EXPECT_TRUE(std::isnan(WeightedGradePoint(CourseSums{})));
}

TEST(AllCourses, EachSumIsTheRequiredOnePlusTheOtherOne) {
  GradeTotals totals;
  totals.required.Add(3, 90, 3.8);
  totals.other.Add(1, 95, 4);
  // Each field is added field by field: 3 + 1 credits, 270 + 95 score points.
  const CourseSums all = AllCourses(totals);
  EXPECT_EQ(all.credits, 4);
  EXPECT_EQ(all.scoreSum, 270 + 95);
  EXPECT_EQ(all.pointSum, 3 * 3.8 + 4);
  // Summed first, then divided: (required + other) / (required + other).
  EXPECT_EQ(WeightedGradePoint(all), (3 * 3.8 + 4.0) / (3.0 + 1.0));
  for (size_t i = 0; i < OtherScales().size(); ++i) {
    EXPECT_EQ(all.otherScalePointSums[i],
              totals.required.otherScalePointSums[i] + totals.other.otherScalePointSums[i]);
  }
}

}  // namespace
}  // namespace stats
