/*
 * Puts the game together for tests: the platform, the menu and game scenes and a window are all
 * attached to one test engine, and scenes are then opened by name. Running frames captures the
 * last one's picture, and the colour checks work on that picture: a world point is projected to a
 * pixel, and the pixels around it are compared with the colour under a range of light levels and
 * the haze of its distance. So a scene must be opened and a frame run before looking.
 */
#include "host/OffscreenGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "content/AircraftData.h"
#include "content/LevelData.h"
#include "content/SettingsData.h"
#include "content/game/GameScene.h"
#include "content/game/MissionPilot.h"
#include "content/menu/MenuScene.h"
#include "game/progress/GameData.h"
#include "host/WorldRenderer.h"
#include "platform/Platform.h"

namespace host_test {
namespace {

// Light on a shape ranges from its shadowed side to full sun; a colour a little outside the
// range still counts, for the haze of distance.
constexpr float kDimmest = 0.35f;
constexpr float kBrightest = 1.35f;
// Allowed on each channel separately; on a scale of 0 to 255 it is about 23.
constexpr float kTolerance = 0.09f;

// Only the ad settings come from the settings file; everything else keeps the platform's defaults.
platform::PlatformSettings adAccount() {
  platform::PlatformSettings settings;
  settings.ads = content::SettingsData::load(content::SettingsData::defaultFile()).ads;
  return settings;
}

}  // namespace

bool isShadeOf(engine::Color pixel, engine::Color colour, engine::Color haze, float hazeAmount) {
  auto seen = [&](float c, float h, float light) {
    // Light is capped at 1 before the haze is mixed in. A channel of 0.8 in light 1.35 gives 1.08,
    // cut to 1; with a quarter of haze at 0.6 it is seen as 0.75 + 0.15 = 0.9.
    return std::min(c * light, 1.f) * (1 - hazeAmount) + h * hazeAmount;
  };
  // One light level has to fit all three channels at once; fitting each with its own level would
  // let other hues pass.
  for (float light = kDimmest; light <= kBrightest; light += 0.01f) {
    if (std::abs(pixel.r - seen(colour.r, haze.r, light)) <= kTolerance &&
        std::abs(pixel.g - seen(colour.g, haze.g, light)) <= kTolerance &&
        std::abs(pixel.b - seen(colour.b, haze.b, light)) <= kTolerance)
      return true;
  }
  return false;
}

OffscreenGame::OffscreenGame(int widthPx, int heightPx) {
  // Tests draw offscreen whatever display the machine has.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  platform_ = std::make_unique<platform::Platform>(t.engine, adAccount());
  auto levels = content::LevelData::load(content::LevelData::defaultFile());
  auto aircraft = content::AircraftData::load(content::AircraftData::defaultFile());
  // A failed load is recorded as a test failure, but construction carries on with whatever was
  // loaded.
  EXPECT_TRUE(levels.ok()) << levels.error;
  EXPECT_TRUE(aircraft.ok()) << aircraft.error;
  content::MenuContent menuContent;
  for (const content::AircraftData& a : aircraft.aircraft)
    menuContent.aircraft.push_back({.name = a.name, .price = a.price, .look = a.look});
  menu_ = content::MenuScene::registerWith(t.engine, std::move(menuContent));
  // The scene is always registered with a pilot; `startMission` switches it off after loading
  // unless it is asked for.
  game_ =
      content::GameScene::registerWith(t.engine, levels.levels, aircraft.aircraft, {.pilot = true});
  window_ = std::make_unique<host::WindowHost>(
      t.engine, host::WindowSettings{.width = widthPx,
                                     .height = heightPx,
                                     .fullscreen = false,
                                     .title = "Fernhollow Flight test",
                                     .fixedFrameSeconds = 1.0 / 60});
}

OffscreenGame::~OffscreenGame() {
  // These are static and outlive the game, so they are put back for the next test in the same
  // process.
  game::GameData::CurrentMission = 0;
  game::GameData::CurrentAircraft = 0;
}

void OffscreenGame::startMission(int mission, int aircraft, bool pilot) {
  game::GameData::CurrentMission = mission;
  game::GameData::CurrentAircraft = aircraft;
  t.engine.loadSceneNow(content::GameScene::kSceneName);
  // Has to follow the load, since it reaches into the scene just opened; a scene without a pilot
  // is left as it is.
  if (!pilot && game_->pilot.get()) game_->pilot->object().setActive(false);
}

void OffscreenGame::startMenu() {
  t.engine.loadSceneNow(content::MenuScene::kSceneName);
}

const host::Pixels& OffscreenGame::run(int frames) {
  for (int i = 0; i < frames; ++i) {
    // Only the last frame is captured. With 0 frames the loop does not run, and the picture
    // returned is whatever was captured before.
    if (i == frames - 1) window_->captureNextFrame();
    EXPECT_TRUE(window_->frame()) << "the window closed";
  }
  return window_->capture();
}

std::optional<engine::Vector2> OffscreenGame::project(engine::Vector3 world) const {
  return window_->renderer().project(world);
}

bool OffscreenGame::shows(engine::Vector3 world, engine::Color colour) const {
  std::optional<engine::Vector2> at = project(world);
  if (!at) return false;
  const host::WorldRenderer& renderer = window_->renderer();
  float haze = host::WorldRenderer::hazeAt(engine::distance(world, renderer.eye()));
  // Floor and not a bare cast, which rounds towards zero: -0.4 belongs to pixel -1, not 0.
  auto x = static_cast<int>(std::floor(at->x));
  auto y = static_cast<int>(std::floor(at->y));
  // Looks at the 3 by 3 block around the point, so a shape's edge or rounding may be off by one
  // pixel.
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (isShadeOf(pixels().at(x + dx, y + dy), colour, renderer.haze(), haze)) return true;
    }
  }
  return false;
}

}  // namespace host_test
