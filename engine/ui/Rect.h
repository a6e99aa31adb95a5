#pragma once

#include "engine/ui/Vector2.h"

namespace engine {

/// An axis-aligned rectangle: its lower-left corner and its size (y up).
struct Rect {
  Vector2 min;
  Vector2 size;

  constexpr Vector2 max() const { return min + size; }
  constexpr Vector2 center() const { return min + size * 0.5f; }
  constexpr float width() const { return size.x; }
  constexpr float height() const { return size.y; }
  /// Whether `p` lies inside or on the edge; a rectangle of negative size contains nothing.
  constexpr bool contains(Vector2 p) const {
    Vector2 hi = max();
    return p.x >= min.x && p.y >= min.y && p.x <= hi.x && p.y <= hi.y;
  }
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
