#pragma once

#include <cmath>

#include "engine/math/Vector3.h"

namespace engine {

/// A rotation. Euler angles are in degrees and applied z, then x, then y (roll, pitch, yaw),
/// as a left-handed, y-up world expects: positive x pitches the nose down, positive y turns it
/// right, positive z rolls the right wing up.
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
  static Quaternion euler(float xDegrees, float yDegrees, float zDegrees);
  static Quaternion euler(Vector3 degrees) { return euler(degrees.x, degrees.y, degrees.z); }
  static Quaternion angleAxis(float degrees, Vector3 axis);
  /// The rotation whose forward axis points along `forward` and whose up axis lies as close to
  /// `up` as it can; identity for a zero `forward`.
  static Quaternion lookRotation(Vector3 forward, Vector3 up = Vector3::up());

  constexpr Quaternion operator*(Quaternion q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
            w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  constexpr Vector3 operator*(Vector3 v) const {
    // v' = v + 2w(q × v) + 2 q × (q × v)
    Vector3 q{x, y, z};
    Vector3 t = cross(q, v) * 2.f;
    return v + t * w + cross(q, t);
  }
  constexpr bool operator==(const Quaternion&) const = default;

  constexpr Quaternion inverse() const {
    float n = x * x + y * y + z * z + w * w;
    return n > 0 ? Quaternion{-x / n, -y / n, -z / n, w / n} : identity();
  }
  Quaternion normalized() const {
    float n = std::sqrt(x * x + y * y + z * z + w * w);
    return n > 0 ? Quaternion{x / n, y / n, z / n, w / n} : identity();
  }
  /// The Euler angles in degrees, each in [0, 360).
  Vector3 eulerAngles() const;

  Vector3 forward() const { return *this * Vector3::forward(); }
  Vector3 up() const { return *this * Vector3::up(); }
  Vector3 right() const { return *this * Vector3::right(); }
};

constexpr float dot(Quaternion a, Quaternion b) {
  return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
/// The angle in degrees between two rotations.
float angle(Quaternion a, Quaternion b);
/// Spherical interpolation along the shorter arc; `t` is clamped to [0, 1].
Quaternion slerp(Quaternion a, Quaternion b, float t);

}  // namespace engine
