/*
 * Checks ScalePoint against the tables of every scale that OtherScales lists, and checks the order
 * of that list. For each banded scale it tries every lower edge exactly, half a tolerance under it
 * (still the same band) and two tolerances under it (the band below, or 0). It also tries 100 and
 * just above it, which give the top points, and 100.5, 0, a negative score and NaN, which all give
 * 0. The 北大公式 scale is a formula rather than bands and is checked at fixed scores.
 */
#include "stats/gpa_scales.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "text/tolerance.h"

namespace stats {
namespace {

// The same tolerance the scales apply at their edges, so the cases land just inside or just
// outside it.
constexpr double t = text::kTolerance;

// Looks a scale up by its caption. When none matches it records a failure and returns
// kUniversityScale, so the remaining checks still run instead of reading a dangling reference.
const GpaScale& Scale(std::string_view caption) {
  for (const GpaScale& scale : OtherScales()) {
    if (scale.caption == caption) return scale;
  }
  ADD_FAILURE() << "no scale " << caption;
  return kUniversityScale;
}

// Each banded scale as the students' tables give it: lower edge -> points, highest first.
struct Expected {
  const char* caption;
  std::vector<ScaleBand> bands;
  // 84.5 must fall in the band below 85. In 标准4.0 that band starts at 80 and gives 3; in 北大4.0 it
  // starts at 82 and gives 3.3.
  double at84_5;  // a score between edges, not rounded first
};

const Expected kExpected[] = {
    {"标准4.0", {{90, 4}, {80, 3}, {70, 2}, {60, 1}}, 3},
    {"改进4.0(1)", {{85, 4}, {70, 3}, {60, 2}}, 3},
    {"改进4.0(2)/WES", {{85, 4}, {75, 3}, {60, 2}}, 3},
    {"北大4.0",
     {{90, 4}, {85, 3.7}, {82, 3.3}, {78, 3}, {75, 2.7}, {72, 2.3}, {68, 2}, {64, 1.5}, {60, 1}},
     3.3},
    {"加拿大4.3", {{90, 4.3}, {85, 4}, {80, 3.7}, {75, 3.3}, {70, 3}, {65, 2.7}, {60, 2.3}}, 3.7},
    {"中科大4.3",
     {{95, 4.3},
      {90, 4},
      {85, 3.7},
      {82, 3.3},
      {78, 3},
      {75, 2.7},
      {72, 2.3},
      {68, 2},
      {65, 1.7},
      {64, 1.5},
      {61, 1.3},
      {60, 1}},
     3.3},
    {"上海交大4.3",
     {{95, 4.3},
      {90, 4},
      {85, 3.7},
      {80, 3.3},
      {75, 3},
      {70, 2.7},
      {67, 2.3},
      {65, 2},
      {62, 1.7},
      {60, 1}},
     3.3},
};

TEST(GpaScales, EveryEdgeOnBothSides) {
  for (const Expected& expected : kExpected) {
    const GpaScale& scale = Scale(expected.caption);
    SCOPED_TRACE(expected.caption);
    for (size_t i = 0; i < expected.bands.size(); ++i) {
      const ScaleBand& band = expected.bands[i];
      // Points of the next band down, or 0 under the lowest band, where the score counts as
      // failed.
      const double below = i + 1 < expected.bands.size() ? expected.bands[i + 1].points : 0;
      EXPECT_EQ(ScalePoint(scale, band.lowerEdge), band.points) << "at " << band.lowerEdge;
      EXPECT_EQ(ScalePoint(scale, band.lowerEdge - t / 2), band.points)
          << "just under " << band.lowerEdge;
      EXPECT_EQ(ScalePoint(scale, band.lowerEdge - 2 * t), below) << "below " << band.lowerEdge;
    }
    const double top = expected.bands.front().points;
    EXPECT_EQ(ScalePoint(scale, 100), top);
    EXPECT_EQ(ScalePoint(scale, 100 + t / 2), top);
    // 100.5 is beyond the tolerance above 100, so it is off the scale.
    EXPECT_EQ(ScalePoint(scale, 100.5), 0);
    EXPECT_EQ(ScalePoint(scale, 0), 0);
    EXPECT_EQ(ScalePoint(scale, -3), 0);
    EXPECT_EQ(ScalePoint(scale, std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(ScalePoint(scale, 84.5), expected.at84_5);
  }
}

TEST(GpaScales, PekingFormulaFromSixtyToOneHundred) {
  const GpaScale& formula = Scale("北大公式");
  struct Case {
    double score;
    double points;
  };
  // These values fit 4 - 3(100 - x)^2 / 1600. For 90 that is 4 - 3 * 100 / 1600 = 3.8125, and for
  // 84.5 it is 4 - 3 * 240.25 / 1600 = 3.54953125. Below 60 or above 100, beyond the tolerance,
  // the result is 0.
  const Case cases[] = {
      {100, 4}, {90, 3.8125},    {84.5, 3.54953125}, {80, 3.25}, {60, 1},
      {59, 0},  {60 - 2 * t, 0}, {100.5, 0},         {0, 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ScalePoint(formula, c.score), c.points) << c.score;
  // Within the tolerance of the edges the formula still applies.
  EXPECT_NEAR(ScalePoint(formula, 60 - t / 2), 1, 1e-6);
  EXPECT_NEAR(ScalePoint(formula, 100 + t / 2), 4, 1e-12);
}

TEST(GpaScales, TheWindowListsTheScalesInTheirOrder) {
  std::vector<std::string> captions;
  for (const GpaScale& scale : OtherScales()) captions.emplace_back(scale.caption);
  // The captions in exactly this order, 北大公式 included among the banded scales.
  EXPECT_EQ(captions,
            (std::vector<std::string>{"标准4.0", "改进4.0(1)", "改进4.0(2)/WES", "北大4.0",
                                      "北大公式", "加拿大4.3", "中科大4.3", "上海交大4.3"}));
}

}  // namespace
}  // namespace stats
