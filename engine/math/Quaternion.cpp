#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// The turn about an axis already of length 1. Most Euler angles in a frame are exactly zero
// (a heading alone, a propeller's spin): sin(±0) is ±0 and cos(±0) is 1, so such a turn needs
// neither, and comes out as the sine and cosine would have made it, signed zeros included.
Quaternion turnAboutUnit(float degrees, Vector3 n) {
  float half = degrees * kDegToRad * 0.5f;
  if (half == 0) return {n.x * half, n.y * half, n.z * half, 1.f};
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

}  // namespace

Quaternion Quaternion::angleAxis(float degrees, Vector3 axis) {
  return turnAboutUnit(degrees, axis.normalized());
}

Quaternion Quaternion::euler(float xDegrees, float yDegrees, float zDegrees) {
  // The world's axes are of length 1 exactly, so normalising them would give them back as
  // they are.
  return turnAboutUnit(yDegrees, Vector3::up()) * turnAboutUnit(xDegrees, Vector3::right()) *
         turnAboutUnit(zDegrees, Vector3::forward());
}

Quaternion Quaternion::lookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0) return identity();
  Vector3 r = cross(up, f).normalized();
  if (r.sqrMagnitude() == 0) {
    // `up` is parallel to `forward`: any right axis at a right angle to it will do.
    r = cross(std::abs(f.y) < 0.999f ? Vector3::up() : Vector3::forward(), f).normalized();
  }
  Vector3 u = cross(f, r);
  // Columns of the rotation matrix are r, u, f.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0) {
    float s = std::sqrt(trace + 1.f) * 2.f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

Vector3 Quaternion::eulerAngles() const {
  // Inverse of y * x * z: read pitch from the forward axis, then yaw and roll around it.
  Vector3 f = forward();
  Vector3 u = up();
  float pitch = std::asin(std::clamp(-f.y, -1.f, 1.f));
  float yaw, roll;
  if (std::abs(f.y) < 0.9999f) {
    yaw = std::atan2(f.x, f.z);
    Vector3 r = right();
    roll = std::atan2(r.y, u.y);
  } else {
    // Nose straight up or down: fold the roll into the yaw.
    yaw = std::atan2(-u.x * (f.y > 0 ? -1.f : 1.f), -u.z * (f.y > 0 ? -1.f : 1.f));
    roll = 0;
  }
  auto wrap = [](float radians) {
    float d = remainder360(radians * kRadToDeg);
    return d < 0 ? d + 360.f : d;
  };
  return {wrap(pitch), wrap(yaw), wrap(roll)};
}

float angle(Quaternion a, Quaternion b) {
  float d = std::min(std::abs(dot(a.normalized(), b.normalized())), 1.f);
  return d > 1.f - 1e-6f ? 0.f : 2.f * std::acos(d) * kRadToDeg;
}

Quaternion slerp(Quaternion a, Quaternion b, float t) {
  t = clamp01(t);
  float d = dot(a, b);
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  if (d > 0.9995f) {
    Quaternion q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                 a.w + (b.w - a.w) * t};
    return q.normalized();
  }
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s;
  float wb = std::sin(t * theta) / s;
  return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                    a.w * wa + b.w * wb}
      .normalized();
}

}  // namespace engine
