/*
 * Holds the grade-point scales as constant tables and converts a score on any of them. ScalePoint
 * returns the first band the score reaches, so each band table must list its edges from highest to
 * lowest. One scale is a formula instead of bands. OtherScales exposes the other scales in display
 * order. CourseSums sizes and indexes its per-scale sums by that span, so a row added here also
 * adds a sum and a row of the scale table.
 */
#include "stats/gpa_scales.h"

#include "text/tolerance.h"

namespace stats {

namespace {

constexpr ScaleBand kUniversity[] = {{95, 4.0}, {90, 3.8}, {85, 3.6}, {80, 3.2},
                                     {75, 2.7}, {70, 2.2}, {65, 1.7}, {60, 1.0}};

constexpr ScaleBand kStandard4[] = {{90, 4}, {80, 3}, {70, 2}, {60, 1}};
constexpr ScaleBand kImproved4First[] = {{85, 4}, {70, 3}, {60, 2}};
constexpr ScaleBand kImproved4Second[] = {{85, 4}, {75, 3}, {60, 2}};
constexpr ScaleBand kPeking4[] = {{90, 4},   {85, 3.7}, {82, 3.3}, {78, 3}, {75, 2.7},
                                  {72, 2.3}, {68, 2},   {64, 1.5}, {60, 1}};
constexpr ScaleBand kCanada43[] = {{90, 4.3}, {85, 4},   {80, 3.7}, {75, 3.3},
                                   {70, 3},   {65, 2.7}, {60, 2.3}};
constexpr ScaleBand kUstc43[] = {{95, 4.3}, {90, 4}, {85, 3.7}, {82, 3.3}, {78, 3},   {75, 2.7},
                                 {72, 2.3}, {68, 2}, {65, 1.7}, {64, 1.5}, {61, 1.3}, {60, 1}};
constexpr ScaleBand kSjtu43[] = {{95, 4.3}, {90, 4},   {85, 3.7}, {80, 3.3}, {75, 3},
                                 {70, 2.7}, {67, 2.3}, {65, 2},   {62, 1.7}, {60, 1}};

const GpaScale kOthers[] = {
    {"标准4.0", kStandard4, std::nullopt},
    {"改进4.0(1)", kImproved4First, std::nullopt},
    {"改进4.0(2)/WES", kImproved4Second, std::nullopt},
    {"北大4.0", kPeking4, std::nullopt},
    {"北大公式", {}, ScaleFormula{60, 4, 3, 1600}},
    {"加拿大4.3", kCanada43, std::nullopt},
    {"中科大4.3", kUstc43, std::nullopt},
    {"上海交大4.3", kSjtu43, std::nullopt},
};

}  // namespace

const GpaScale kUniversityScale = {"本校绩点", kUniversity, std::nullopt};

std::span<const GpaScale> OtherScales() {
  return kOthers;
}

double ScalePoint(const GpaScale& scale, double score) {
  // Above 100 is no score of any scale; a value that is not a number fails this test too.
  if (!text::AtMost(score, 100)) return 0;
  if (scale.formula) {
    const ScaleFormula& f = *scale.formula;
    // Below the formula's edge the result is 0; for 北大公式 this means below 60.
    if (!text::AtLeast(score, f.lowerEdge)) return 0;
    const double below = 100 - score;
    // For 北大公式 {60, 4, 3, 1600}, a score of 90 gives below = 10 and 4 - 3 x 100 / 1600 = 3.8125. A
    // score of 60 gives 4 - 3 x 1600 / 1600 = 1, and 100 gives 4.
    return f.top - f.factor * (below * below) / f.divisor;
  }
  // The first band reached wins, so an 87 on kPeking4 passes 90 and stops at 85, giving 3.7.
  for (const ScaleBand& band : scale.bands) {
    if (text::AtLeast(score, band.lowerEdge)) return band.points;
  }
  return 0;
}

}  // namespace stats
