#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kDegToRad = kPi / 180.f;
inline constexpr float kRadToDeg = 180.f / kPi;

constexpr float clamp01(float v) {
  return std::clamp(v, 0.f, 1.f);
}
/// Interpolates from `a` to `b`; `t` is clamped to [0, 1].
constexpr float lerp(float a, float b, float t) {
  return a + (b - a) * clamp01(t);
}
/// Where `v` lies between `a` and `b`, clamped to [0, 1]; 0 when `a` equals `b`.
constexpr float inverseLerp(float a, float b, float v) {
  return a == b ? 0.f : clamp01((v - a) / (b - a));
}
/// `std::fmod(degrees, 360)`, bit for bit. An angle already within (-360, 360), as most are,
/// is its own remainder and is given back without the division.
inline float remainder360(float degrees) {
  return std::abs(degrees) < 360.f ? degrees : std::fmod(degrees, 360.f);
}
/// Moves `current` towards `target` by at most `maxDelta`.
constexpr float moveTowards(float current, float target, float maxDelta) {
  if (target - current <= maxDelta && current - target <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace engine
