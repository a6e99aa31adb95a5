#pragma once

#include <cstdint>

namespace engine {

/// A seedable random source (xoshiro256**): the same seed gives the same numbers on every
/// machine.
class Random {
 public:
  explicit Random(uint64_t seed = 0x5eed) { reseed(seed); }
  void reseed(uint64_t seed);
  uint64_t nextU64();
  /// A float in [0, 1).
  float value();
  /// A float in [min, max].
  float range(float min, float max);
  /// An int in [min, max), or min when max <= min.
  int range(int min, int max);

 private:
  uint64_t s_[4]{};
};

/// The random source of the running engine.
Random& random();

}  // namespace engine
