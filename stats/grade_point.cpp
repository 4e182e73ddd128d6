#include "stats/grade_point.h"

#include "text/tolerance.h"

namespace stats {

namespace {

struct GradeBand {
  text::Band scores;
  double gradePoint;
};

// Below the top band, each band ends where the next one up begins.
constexpr GradeBand kBands[] = {
    {{90, 95}, 3.8}, {{85, 90}, 3.6}, {{80, 85}, 3.2}, {{75, 80}, 2.7},
    {{70, 75}, 2.2}, {{65, 70}, 1.7}, {{60, 65}, 1.0},
};

}  // namespace

double GradePoint(double score) {
  // The top band reaches up to 100 and by the tolerance beyond it.
  if (text::AtLeast(score, 95) && text::AtMost(score, 100)) return 4.0;
  for (const GradeBand& band : kBands) {
    if (text::InBand(score, band.scores)) return band.gradePoint;
  }
  return 0.0;
}

}  // namespace stats
