/*
 * Checks how the chosen aircraft is switched on and placed at its mission's start marker when the
 * game scene starts. Mission and aircraft are picked through static fields that must be set before
 * the scene loads. Two tests load the scene without running a frame, change the level or the
 * manager, and then run the first frame, in which the placement happens.
 */
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "game/missions/AircraftManager.h"
#include "game/missions/LevelTestScene.h"
#include "game/progress/GameData.h"

using game::AircraftManager;
using game::GameData;
using missions_test::LevelTestScene;

namespace {

class AircraftManagerTest : public ::testing::Test {
 protected:
  // The selection is static and outlives the scene, so it is cleared for the next test.
  ~AircraftManagerTest() override {
    GameData::CurrentMission = 0;
    GameData::CurrentAircraft = 0;
  }
  LevelTestScene scene;
};

TEST_F(AircraftManagerTest, SwitchesOnThePlacesTheChosenAircraftOnItsMissionsStartMarker) {
  struct Case {
    int mission, aircraft;
  };
  // The tutorial flight (16) is set up like any other mission, with aircraft 0.
  for (Case c : {Case{3, 2}, Case{0, 1}, Case{16, 0}}) {
    SCOPED_TRACE(testing::Message() << "mission " << c.mission << ", aircraft " << c.aircraft);
    GameData::CurrentMission = c.mission;
    GameData::CurrentAircraft = c.aircraft;
    scene.load();

    for (int i = 0; i < missions_test::kAircraftCount; ++i)
      EXPECT_EQ(scene.aircraft[i]->root->activeSelf(), i == c.aircraft) << "aircraft " << i;
    AircraftManager& manager = *AircraftManager::Agent;
    EXPECT_EQ(manager.mCurrentAircraft.get(), scene.plane().root);
    EXPECT_EQ(scene.map->target.get(), scene.plane().root);

    const engine::Transform& placed = scene.plane().root->transform();
    EXPECT_EQ(placed.localPosition(), missions_test::MarkerPosition(c.mission));
    // Rotations are compared by the angle between them, since going through Euler angles and
    // quaternions leaves small rounding differences.
    EXPECT_LT(
        engine::angle(placed.localRotation(),
                      engine::Quaternion::euler(0, missions_test::MarkerHeading(c.mission), 0)),
        0.01f);
    EXPECT_EQ(scene.pivot->transform().localPosition(), missions_test::PivotValue(c.aircraft));
    EXPECT_TRUE(scene.errors().empty());
  }
}

TEST_F(AircraftManagerTest, CopiesTheMarkersLocalPlacementNotItsWorldPlacement) {
  GameData::CurrentMission = 4;
  GameData::CurrentAircraft = 1;
  // Unlike `load`, this stops before the first frame, which leaves room to move the level before
  // the manager reads the marker.
  scene.engine.loadSceneNow("Game");
  // The level sits elsewhere in the world than the aircraft's parent; the aircraft still takes
  // the marker's local values.
  scene.level().root->transform().setLocalPosition({5000, 0, 0});
  scene.level().root->transform().setLocalEulerAngles({0, 90, 0});
  scene.t.run(1);

  EXPECT_EQ(scene.plane().root->transform().localPosition(), missions_test::MarkerPosition(4));
  // The level was moved by 5000 and turned by 90 degrees, so equal local values must give
  // different world positions.
  EXPECT_NE(scene.plane().root->transform().position(),
            scene.level().marker->transform().position());
}

TEST_F(AircraftManagerTest, AnAircraftIndexWithoutAPivotValueStopsAfterPlacingTheAircraft) {
  GameData::CurrentMission = 3;
  GameData::CurrentAircraft = 1;
  scene.engine.loadSceneNow("Game");
  // One value is left, at index 0, so aircraft 1 has none. The aircraft is still active and placed
  // because the pivot is looked up after those steps.
  AircraftManager::Agent->Pivotvalues.resize(1);
  scene.t.run(1);

  EXPECT_TRUE(scene.plane().root->activeSelf());
  EXPECT_EQ(scene.plane().root->transform().localPosition(), missions_test::MarkerPosition(3));
  EXPECT_TRUE(scene.t.logSink->contains(engine::LogLevel::Error, "Pivotvalues"));
}

}  // namespace
