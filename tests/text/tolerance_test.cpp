// The number rules: the zero test and the band tests against the tolerance 1e-7.
#include "text/tolerance.h"

#include <gtest/gtest.h>

#include <limits>

namespace text {
namespace {

// Both are fed in as inputs: NaN in every test and infinity in the zero test, and each comes out
// false.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// With the tolerance t = 1e-7, the cases put the cut between 1e-7 (still zero) and 2e-7 (not
// zero), on both signs.
TEST(Tolerance, ZeroWithinTheTolerance) {
  const struct {
    double x;
    bool zero;
  } cases[] = {
      {0, true},          {-0.0, true},       {0.0000001, true},   {-0.0000001, true},
      {0.00000005, true}, {0.0000002, false}, {-0.0000002, false}, {1, false},
      {kNaN, false},      {kInf, false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsZero(c.x), c.zero) << c.x;
}

// AtLeast gives way by t below the edge, so 95 − 5e-8 still reaches 95 while 95 − 2e-7 is below
// it. AtMost gives way by t above, so 100 + 2e-7 is past 100. NaN fails all three, so Below is not
// simply !AtLeast.
TEST(Tolerance, EdgesReachDownByTheTolerance) {
  const struct {
    double x, edge;
    bool atLeast, below, atMost;
  } cases[] = {
      {95, 95, true, false, true},
      {94.99999995, 95, true, false, true},
      {94.9999998, 95, false, true, true},
      {94.9999, 95, false, true, true},
      {100.00000005, 100, true, false, true},
      {100.0000002, 100, true, false, false},
      // Differences of exactly -t and +t: the edges themselves still count as reached.
      {0, 0.0000001, true, false, true},
      {0.0000001, 0, true, false, true},
      {kNaN, 95, false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AtLeast(c.x, c.edge), c.atLeast) << c.x << " " << c.edge;
    EXPECT_EQ(Below(c.x, c.edge), c.below) << c.x << " " << c.edge;
    EXPECT_EQ(AtMost(c.x, c.edge), c.atMost) << c.x << " " << c.edge;
  }
}

// The cases match AtLeast at 90 and Below at 95: 89.99999991 is in the band, and 94.99999995 is
// already out.
TEST(Tolerance, BandFromItsLowerEdgeToJustBelowItsUpperOne) {
  const Band band{90, 95};
  const struct {
    double x;
    bool in;
  } cases[] = {
      {90, true},      {89.99999991, true},  {89.9999998, false}, {92.5, true},
      {94.9999, true}, {94.99999995, false}, {95, false},         {kNaN, false},
  };
  for (const auto& c : cases) EXPECT_EQ(InBand(c.x, band), c.in) << c.x;
}

}  // namespace
}  // namespace text
