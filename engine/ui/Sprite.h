#pragma once

#include <string>

namespace engine {

/// A picture from the game's art, named as the content names it ("Glow_Low"). An empty name
/// is no picture: an image without a sprite draws as a plain rectangle of its colour.
struct Sprite {
  std::string name{};

  bool empty() const { return name.empty(); }
  bool operator==(const Sprite&) const = default;
};

}  // namespace engine
