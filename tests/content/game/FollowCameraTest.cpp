/*
 * Flies the first mission on autopilot with the real level and aircraft data and checks where the
 * flight camera sits relative to the aircraft. The fixture builds the engine, the platform and the
 * scene, and its helpers turn the two transforms into an offset, a distance behind and a facing
 * check. One test samples the undisturbed camera on the ground and in the air; the other drags it
 * aside and waits for it to come back.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/AircraftData.h"
#include "content/LevelData.h"
#include "content/SettingsData.h"
#include "content/game/GameScene.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/VirtualInput.h"
#include "game/flight/MouseLookCamera.h"
#include "game/progress/GameData.h"
#include "platform/Platform.h"
#include "support/TestEngine.h"

namespace {

using engine::Vector3;

std::string dataFile(const char* name) {
  return std::string(FERNFLIGHT_DATA_DIR) + "/" + name;
}

platform::PlatformSettings adAccount() {
  platform::PlatformSettings settings;
  settings.ads = content::SettingsData::load(dataFile("settings.json")).ads;
  return settings;
}

// The first mission flown by the autopilot, watched through the flight camera.
struct FollowCameraFixture : ::testing::Test {
  testing_support::TestEngine t;
  // Initialised from `t.engine`, so it has to stay declared after `t`.
  platform::Platform platform{t.engine, adAccount()};
  std::shared_ptr<content::GameScene> scene;
  engine::SceneObject* camera = nullptr;

  FollowCameraFixture() {
    auto levels = content::LevelData::load(dataFile("levels.json"));
    auto aircraft = content::AircraftData::load(dataFile("aircraft.json"));
    scene = content::GameScene::registerWith(t.engine, levels.levels, aircraft.aircraft,
                                             {.pilot = true});
    // Static fields that pick the flight; they are set before the load that builds it.
    game::GameData::CurrentMission = 0;
    game::GameData::CurrentAircraft = 0;
    t.engine.loadSceneNow(content::GameScene::kSceneName);
    t.run(1);
    for (engine::SceneObject* root : t.engine.roots())
      if (root->name() == "FlightCamera") camera = root;
  }

  Vector3 fromAircraft() const {
    return camera->transform().position() - scene->aircraft->transform().position();
  }
  // How far behind the aircraft's heading the camera is (positive: behind).
  float behind() const {
    // Flattened so that pitch does not count. Heading +z with the camera at z -15 from the
    // aircraft gives a dot product of -15, so 15 behind.
    Vector3 ahead = scene->aircraft->transform().forward();
    ahead.y = 0;
    return -engine::dot(fromAircraft(), ahead.normalized());
  }
  // A cosine above 0.9 allows about 26 degrees off the line to the aircraft.
  bool looksAtAircraft() const {
    return engine::dot(camera->transform().forward(), (-fromAircraft()).normalized()) > 0.9f;
  }
};

TEST_F(FollowCameraFixture, StaysBehindAndAboveTheAircraftOnTheRunwayAndInTheAir) {
  ASSERT_NE(camera, nullptr);
  // The waits add up, so the samples fall at 0, 10 and 40 seconds.
  for (double seconds : {0.0, 10.0, 30.0}) {
    t.runFor(seconds);
    SCOPED_TRACE(seconds);
    EXPECT_GT(behind(), 10) << "behind the aircraft";
    EXPECT_GT(fromAircraft().y, 2) << "above it";
    EXPECT_LT(fromAircraft().magnitude(), 25) << "close enough to see it";
    EXPECT_TRUE(looksAtAircraft());
  }
  EXPECT_GT(scene->aircraft->transform().position().y, 20) << "the sample in the air";
}

TEST_F(FollowCameraFixture, KeepsStillWhileTheFlightCameraDragsAndEasesBackAfter) {
  auto* look = camera->getComponent<game::MouseLookCamera>();
  t.runFor(2);
  look->RotateTrue(true);
  // A long drag sideways swings the camera round to the aircraft's side.
  for (int frame = 0; frame < 30; ++frame) {
    engine::input().setPointerMovement(1, 0);
    t.run(1);
  }
  float radius = look->_distanceFromTarget;
  EXPECT_NEAR(fromAircraft().magnitude(), radius, 0.5f) << "the drag places the camera";
  // A level camera straight behind would measure the whole radius here.
  EXPECT_LT(behind(), radius * 0.9f);
  look->RotateTrue(false);
  t.runFor(3);
  EXPECT_GT(behind(), 10) << "back behind the aircraft";
  EXPECT_TRUE(looksAtAircraft());
}

}  // namespace
