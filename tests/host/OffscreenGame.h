#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/ui/Color.h"
#include "engine/ui/Vector2.h"
#include "host/Pixels.h"
#include "host/WindowHost.h"
#include "support/TestEngine.h"

namespace content {
struct GameScene;
struct MenuScene;
}  // namespace content

namespace platform {
class Platform;
}

namespace host_test {

/// The shipped game in a window drawn offscreen (SDL's offscreen driver on Mesa's software
/// renderer), at fixed frames of 1/60 s: open a scene, run frames, look at the picture and where
/// world points fall in it. The engine is a test engine (memory save, fake wall clock).
class OffscreenGame {
 public:
  explicit OffscreenGame(int widthPx = 1280, int heightPx = 720);
  ~OffscreenGame();

  /// Opens "Game" for `mission` with `aircraft`, without the autopilot unless `pilot`.
  void startMission(int mission, int aircraft = 0, bool pilot = false);
  /// Opens "Menu".
  void startMenu();

  /// Runs `frames` frames (at least 1) and returns the last one's picture.
  const host::Pixels& run(int frames);
  /// Where `world` fell in the last picture, pixels from its top-left corner.
  std::optional<engine::Vector2> project(engine::Vector3 world) const;
  /// Whether the last picture shows `colour` where `world` fell (or a pixel next to it): a
  /// shade of `colour` as the haze of its distance covers it (see `isShadeOf`).
  bool shows(engine::Vector3 world, engine::Color colour) const;

  engine::Engine& engine() { return t.engine; }
  host::WindowHost& window() { return *window_; }
  content::GameScene& game() { return *game_; }
  content::MenuScene& menu() { return *menu_; }
  const host::Pixels& pixels() const { return window_->capture(); }

  testing_support::TestEngine t{{.fixedStep = 0.02f}};

 private:
  std::unique_ptr<platform::Platform> platform_;
  std::shared_ptr<content::GameScene> game_;
  std::shared_ptr<content::MenuScene> menu_;
  std::unique_ptr<host::WindowHost> window_;
};

/// Whether `pixel` is a shade of `colour`: `colour` times a light level between its shadowed
/// side and full sun, mixed with `haze` by `hazeAmount`, give or take a few steps per channel.
bool isShadeOf(engine::Color pixel, engine::Color colour, engine::Color haze = {},
               float hazeAmount = 0);

}  // namespace host_test
