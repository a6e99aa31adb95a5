#pragma once

#include <optional>
#include <string>

#include "apps/fernflight/SaveFile.h"

namespace app {

/// What `fernflight play` was asked for, checked.
struct PlayOptions {
  SaveFile save;
  bool autopilot = false;
  /// Starts from this mission's garage (0 to 15), or with the autopilot, flies from it on; 16 is
  /// the tutorial flight.
  std::optional<int> mission;
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  /// Runs this many frames of 1/60 s each and stops; 0 runs until the window closes.
  int frames = 0;
  /// Writes the last frame's picture here as PNG (with `frames`).
  std::string screenshot;
  /// Without a display, flies the first mission headless instead of stopping.
  bool orFly = false;
};

}  // namespace app
