/*
 * Checks that loading the game scene switches on the chosen mission's level, reports its start and
 * sets up the HUD's target counter where the mission counts targets. The chosen mission travels
 * through the static GameData fields, which must be set before the scene loads.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/missions/LevelManager.h"
#include "game/missions/LevelTestScene.h"
#include "game/progress/GameData.h"
#include "platform/RecordingAnalytics.h"

using game::GameData;
using missions_test::LevelTestScene;

namespace {

class LevelManagerTest : public ::testing::Test {
 protected:
  // The static choice outlives the scene, so it is put back to zero for whichever test runs next.
  ~LevelManagerTest() override {
    GameData::CurrentMission = 0;
    GameData::CurrentAircraft = 0;
  }
  // Can be called repeatedly in one test: each load rebuilds the scene for the new choice.
  void fly(int mission) {
    GameData::CurrentMission = mission;
    GameData::CurrentAircraft = 0;
    scene.load();
  }
  LevelTestScene scene;
};

TEST_F(LevelManagerTest, SwitchesOnTheChosenLevelAndReportsItsStart) {
  for (int mission : {0, 7, 16}) {
    SCOPED_TRACE(mission);
    fly(mission);
    for (int m = 0; m < missions_test::kMissionCount; ++m)
      EXPECT_EQ(scene.levels[m].root->activeSelf(), m == mission) << "level " << m;
    EXPECT_EQ(game::LevelManager::Agent.get(), scene.levelManager);

    const auto& records = scene.platform.recordedAnalytics().records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].service, platform::AnalyticsService::Engine);
    EXPECT_EQ(records[0].event, "level_start");
    EXPECT_EQ(records[0].parameters,
              (std::vector<platform::AnalyticsParameter>{{"level_index", int64_t{mission + 1}}}));
    EXPECT_TRUE(scene.errors().empty());
    // The recorder lives as long as the fixture, so without this the next mission would find two
    // records instead of one.
    scene.platform.recordedAnalytics().clear();
  }
}

TEST_F(LevelManagerTest, StartsTheTargetCounterOnlyInTheCountingMissions) {
  struct Case {
    int mission;
    bool gates, wingPoints, icebergs;
  };
  const Case cases[] = {
      {1, true, false, false},  {2, false, true, false},  {5, false, false, true},
      {3, false, false, false}, {0, false, false, false}, {16, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mission);
    fly(c.mission);
    game::GUIManager& hud = *scene.hud->hud;
    const bool counting = c.gates || c.wingPoints || c.icebergs;
    EXPECT_EQ(hud.MissionCounter->activeSelf(), counting);
    EXPECT_EQ(hud.Image_RaceGates->activeSelf(), c.gates);
    EXPECT_EQ(hud.Image_WingPoints->activeSelf(), c.wingPoints);
    EXPECT_EQ(hud.Image_Iceberg->activeSelf(), c.icebergs);
    // A started counter reads 0 of 5; -1 and an empty text mean that it was never started.
    EXPECT_EQ(hud.TotalMissionCount, counting ? 5 : -1);
    EXPECT_EQ(hud.CurrentMissionCount, counting ? 0 : -1);
    EXPECT_EQ(scene.hud->counterText->text(), counting ? "0/5" : "");
    EXPECT_EQ(scene.flow->completions, 0);
  }
}

TEST_F(LevelManagerTest, AMissionWithoutALevelIsAContentError) {
  // Valid indices end at kMissionCount - 1, so this is the first one without a level.
  fly(missions_test::kMissionCount);
  EXPECT_TRUE(scene.t.logSink->contains(engine::LogLevel::Error, "mLevels"));
  // Nothing is reported for a level that did not start.
  EXPECT_TRUE(scene.platform.recordedAnalytics().records().empty());
}

}  // namespace
