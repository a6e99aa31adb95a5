#pragma once

namespace engine {

/// Which way up the screen is held, numbered as phones report it.
enum class ScreenOrientation {
  Unspecified = 0,
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeLeft = 3,
  LandscapeRight = 4,
};

}  // namespace engine
