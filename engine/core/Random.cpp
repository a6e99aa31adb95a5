/*
 * Fills a 256-bit state from one seed and scales its 64-bit outputs into floats and ints.
 */
#include "engine/core/Random.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
uint64_t splitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::reseed(uint64_t seed) {
  // splitMix advances seed by reference, so the four words differ even for seed 0.
  for (auto& s : s_)
    s = splitMix(seed);
}

uint64_t Random::nextU64() {
  uint64_t result = rotl(s_[1] * 5, 7) * 9;
  uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return result;
}

float Random::value() {
  // The top 24 bits fit a float exactly, so the largest result is 0xffffff / 2^24, below 1.
  return static_cast<float>(nextU64() >> 40) * 0x1.0p-24f;
}

float Random::range(float min, float max) {
  return min + (max - min) * (static_cast<float>(nextU64() >> 40) / static_cast<float>(0xffffff));
}

int Random::range(int min, int max) {
  if (max <= min) return min;
  // Widening before subtracting avoids overflow: INT_MIN to INT_MAX gives 4294967295.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>(nextU64() % span));
}

Random& random() {
  return Engine::require().random();
}

}  // namespace engine
