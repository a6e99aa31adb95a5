#pragma once

namespace engine {
class Engine;
}

namespace content {

/// The splash scene, first in the build: the studio clip on a full-screen video player that
/// starts it by itself, and the hand-over that opens "Menu" once the clip has run.
class SplashSceneBuilder {
 public:
  static constexpr const char* kSceneName = "Splash";
  /// Length of the splash clip, seconds.
  static constexpr double kClipSeconds = 2.5;

  /// Registers the splash scene with `engine`; register it before any other scene, so that it
  /// is the build's first.
  static void registerWith(engine::Engine& engine);
};

}  // namespace content
