// The arithmetic the benchmarks share: milliseconds of a duration, the median of runs.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

inline double Milliseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// The middle value (the upper one of an even count); 0 for none.
inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace bench
