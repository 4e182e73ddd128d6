// The number rules: every zero test and band test on scores, credits, grade points, their sums
// and quotients is made on a double difference against the tolerance t = 0.0000001 (1e-7).
// A value that is not a number passes none of these tests: it is not zero, at least no edge,
// below no edge and in no band.
#pragma once

#include <cmath>

namespace text {

inline constexpr double kTolerance = 0.0000001;

// Zero within the tolerance: |x| <= t. IsZero(0.00000005) is true; IsZero(0.0000002) is false.
inline bool IsZero(double x) {
  return std::fabs(x) <= kTolerance;
}

// x is at least the edge: x - edge >= -t. AtLeast(94.99999995, 95) is true.
inline bool AtLeast(double x, double edge) {
  return x - edge >= -kTolerance;
}

// x is below the edge: x - edge < -t. Below(94.99999995, 95) is false; Below(94.9999, 95) is true.
inline bool Below(double x, double edge) {
  return x - edge < -kTolerance;
}

// x is at most the edge: x - edge <= t. AtMost(100.00000005, 100) is true.
inline bool AtMost(double x, double edge) {
  return x - edge <= kTolerance;
}

// The band from lower up to upper, upper not included.
struct Band {
  double lower;
  double upper;
};

// x lies in the band: at least its lower edge and below its upper edge, each within the
// tolerance. InBand(90, {90, 95}) is true; InBand(95, {90, 95}) is false.
inline bool InBand(double x, const Band& band) {
  return AtLeast(x, band.lower) && Below(x, band.upper);
}

}  // namespace text
