#pragma once

#include <limits>

namespace game {

/// `a + b` held within the int range: cash and counters stop at the largest (or smallest) int
/// instead of wrapping round to the other end.
constexpr int SaturatingAdd(int a, int b) {
  int sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

}  // namespace game
