#pragma once

#include <string>

namespace engine {

/// A sound as a scene supplies it: a name and its length in seconds at pitch 1. Headless hosts
/// have no samples; the length is what playback follows.
struct AudioClip {
  std::string name;
  float length = 0;  // seconds, >= 0

  bool operator==(const AudioClip&) const = default;
};

}  // namespace engine
