// Grade-point scales as data: the university's own and the other scales students are asked for
// (graduate applications, study abroad). A new scale is a new row of the table, not new code.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace stats {

// A band of a scale: a score that reaches its lower edge (and no higher band's) gets its points.
struct ScaleBand {
  double lowerEdge;
  double points;
};

// A scale given by a formula instead of bands: from its lower edge up to 100 the points are
// top - factor x (100 - score)^2 / divisor; below the edge 0.
struct ScaleFormula {
  double lowerEdge;
  double top;
  double factor;
  double divisor;
};

struct GpaScale {
  std::string_view caption;          // GBK, as the 绩点换算 window shows it
  std::span<const ScaleBand> bands;  // highest edge first; empty for a formula scale
  std::optional<ScaleFormula> formula;
};

// The university's scale: 4.0 from 95, 3.8 from 90, 3.6 from 85, 3.2 from 80, 2.7 from 75, 2.2
// from 70, 1.7 from 65, 1.0 from 60.
extern const GpaScale kUniversityScale;

// The other scales, in the order the 绩点换算 window lists them.
std::span<const GpaScale> OtherScales();

// The grade points of a score on a scale. A score belongs to the band of the highest lower edge
// it reaches within the tolerance (score - edge >= -t), with no rounding first; a score above 100
// by more than the tolerance, below the lowest edge, or not a number gives 0.
// ScalePoint(标准4.0, 89.99999995) is 4; ScalePoint(标准4.0, 89.9999998) is 3.
double ScalePoint(const GpaScale& scale, double score);

}  // namespace stats
