#pragma once

#include <cmath>

namespace engine {

/// A 2D vector of floats: a point, an offset or a size on a UI canvas (x right, y up).
struct Vector2 {
  float x = 0, y = 0;

  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
  static constexpr Vector2 half() { return {0.5f, 0.5f}; }

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
  constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
  constexpr bool operator==(const Vector2&) const = default;

  constexpr float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
};

constexpr Vector2 operator*(float s, Vector2 v) {
  return v * s;
}
/// The component-wise product: a size times fractions of it.
constexpr Vector2 scale(Vector2 a, Vector2 b) {
  return {a.x * b.x, a.y * b.y};
}
constexpr float dot(Vector2 a, Vector2 b) {
  return a.x * b.x + a.y * b.y;
}

}  // namespace engine
