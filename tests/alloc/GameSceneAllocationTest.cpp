#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "alloc/AllocationCounter.h"
#include "content/AircraftData.h"
#include "content/LevelData.h"
#include "content/SettingsData.h"
#include "content/game/GameScene.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderList.h"
#include "game/flight/AeroplaneController.h"
#include "game/missions/MissionPath.h"
#include "game/progress/GameData.h"
#include "platform/Platform.h"
#include "support/TestEngine.h"

namespace {

using alloc_test::AllocationCounter;
using alloc_test::kCountsAllocations;
using content::GameScene;

constexpr double kFrame = 1.0 / 60;
// The City Tour's fourth ring is the far end of its run down the high street, 1.45 km from the
// ring that lines it up: a quarter of a minute of it is level flight between the towers with
// nothing opening or closing.
constexpr int kCityTour = 3;
constexpr int kLongLeg = 3;
constexpr float kLegHeight = 30;

platform::PlatformSettings adAccount() {
  platform::PlatformSettings settings;
  settings.ads = content::SettingsData::load(content::SettingsData::defaultFile()).ads;
  return settings;
}

// The full "Game" scene as the game ships it, flown by the mission pilot at 50 physics steps
// per second.
struct GameFlight {
  testing_support::TestEngine t{{.fixedStep = 0.02f}};
  platform::Platform platform{t.engine, adAccount()};
  std::shared_ptr<GameScene> scene;

  explicit GameFlight(int mission) {
    auto levels = content::LevelData::load(content::LevelData::defaultFile());
    auto aircraft = content::AircraftData::load(content::AircraftData::defaultFile());
    EXPECT_TRUE(levels.ok()) << levels.error;
    EXPECT_TRUE(aircraft.ok()) << aircraft.error;
    scene = GameScene::registerWith(t.engine, levels.levels, aircraft.aircraft, {.pilot = true});
    game::GameData::CurrentMission = mission;
    game::GameData::CurrentAircraft = 0;
    t.engine.loadSceneNow(GameScene::kSceneName);
  }
  ~GameFlight() { game::GameData::CurrentMission = 0; }

  // Flies until `checkpoint` is the open one; false if `limitSeconds` pass first.
  bool flyUntilOpen(int checkpoint, double limitSeconds) {
    for (double s = 0; s < limitSeconds; s += kFrame) {
      if (scene->path->index >= checkpoint) return true;
      t.engine.tick(kFrame);
    }
    return false;
  }

  std::vector<std::string> errors() const { return t.logSink->texts(engine::LogLevel::Error); }
};

TEST(GameSceneAllocations, CruisingBetweenCheckpointsAllocatesNothing) {
  if (!kCountsAllocations)
    GTEST_SKIP() << "AddressSanitizer owns malloc, so heap allocations cannot be counted here";
  GameFlight flight(kCityTour);
  ASSERT_TRUE(flight.flyUntilOpen(kLongLeg, 600)) << "stuck at " << flight.scene->path->index;
  // Past the ring's sound and the new instruction, and turned onto the leg.
  flight.t.run(5 * 60);

  int64_t allocations;
  {
    AllocationCounter counter;
    flight.t.run(1000);
    allocations = counter.count();
  }
  EXPECT_EQ(allocations, 0);

  // It was steady flight on the one leg: airborne, intact, the same ring still ahead.
  const game::AeroplaneController& plane = *flight.scene->plane;
  EXPECT_EQ(flight.scene->path->index, kLongLeg);
  EXPECT_NEAR(plane.Altitude(), kLegHeight, 15);
  EXPECT_GT(plane.ForwardSpeed(), 30.f);
  EXPECT_TRUE(plane.AircraftBody->activeSelf()) << "the aircraft is intact";
  EXPECT_FALSE(flight.scene->hud.failedPanel->activeSelf());
  EXPECT_TRUE(flight.errors().empty()) << flight.errors().front();
}

TEST(GameSceneAllocations, CollectingWhatAWindowDrawsAllocatesNothing) {
  if (!kCountsAllocations)
    GTEST_SKIP() << "AddressSanitizer owns malloc, so heap allocations cannot be counted here";
  GameFlight flight(kCityTour);
  // Made before the flight, as a window host makes it: its lists grow to the scene's size in
  // the first frames and are reused from then on.
  engine::RenderList& list = flight.t.engine.service<engine::RenderList>();
  ASSERT_TRUE(flight.flyUntilOpen(kLongLeg, 600)) << "stuck at " << flight.scene->path->index;
  flight.t.run(5 * 60);
  uint64_t collections = list.collections();

  int64_t allocations;
  {
    AllocationCounter counter;
    flight.t.run(1000);
    allocations = counter.count();
  }
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(list.collections(), collections + 1000) << "collected once a frame";
  EXPECT_GT(list.items().size(), 100u) << "the world, the level and the aircraft";
  EXPECT_NE(list.camera(), nullptr);
  EXPECT_EQ(flight.scene->path->index, kLongLeg);
}

}  // namespace
