/*
 * Drives a MissionPath inside a loaded level and checks which checkpoints are open, which
 * instruction is shown and when. Each test starts with load(), because the path exists only once
 * the scene is loaded, and then steps the path by hand through NextCheckpoint. The path opens its
 * first checkpoint at the start but writes the first instruction after two seconds, so timing
 * decides what the label holds.
 */
#include <gtest/gtest.h>

#include "engine/core/ContentError.h"
#include "engine/core/Time.h"
#include "game/missions/LevelTestScene.h"
#include "game/missions/MissionPath.h"
#include "game/progress/GameData.h"

using game::GameData;
using missions_test::Instruction;
using missions_test::LevelTestScene;

namespace {

constexpr int kMission = 6;
constexpr const char* kSceneText = "Get ready";

class MissionPathTest : public ::testing::Test {
 protected:
  MissionPathTest() {
    // Runs after `scene` is constructed but before load() brings up the level, so the level starts
    // with this mission and aircraft.
    GameData::CurrentMission = kMission;
    GameData::CurrentAircraft = 0;
  }
  // CurrentMission is static and outlives the fixture, so it goes back to 0 for the tests that
  // follow.
  ~MissionPathTest() override { GameData::CurrentMission = 0; }

  /// Loads the scene with the path starting at `index` and runs the starts.
  void load(int index = 0) {
    scene.engine.loadSceneNow("Game");
    // Has to come after the load, which creates the path, and before the first frame, whose starts
    // read the index.
    scene.level().path->index = index;
    scene.hud->instruction->setText(kSceneText);
    scene.t.run(1);
  }
  game::MissionPath& path() { return *scene.level().path; }
  std::string instruction() { return scene.hud->instruction->text(); }
  std::vector<bool> open() {
    std::vector<bool> shown;
    for (auto* c : scene.level().checkpoints)
      shown.push_back(c->activeSelf());
    return shown;
  }

  LevelTestScene scene;
};

TEST_F(MissionPathTest, OpensItsStartingCheckpointAndShowsTheFirstInstructionTwoSecondsLater) {
  for (int index : {0, 1}) {
    SCOPED_TRACE(index);
    load(index);
    EXPECT_EQ(open(), (std::vector<bool>{index == 0, index == 1, false}));
    // Stops just short of the two seconds; the further 0.1 s below crosses them.
    scene.t.runFor(1.95);
    EXPECT_EQ(instruction(), kSceneText);
    scene.t.runFor(0.1);
    // Always the first entry, whatever checkpoint the path starts at.
    EXPECT_EQ(instruction(), Instruction(kMission, 0));
  }
}

TEST_F(MissionPathTest, PausingAtOnceDoesNotDelayTheFirstInstruction) {
  load();
  // With the scale at 0 no game time passes, so the text can arrive only if the wait counts real
  // time.
  scene.engine.time().setTimeScale(0);
  scene.t.runFor(2.05);
  EXPECT_EQ(instruction(), Instruction(kMission, 0));
}

TEST_F(MissionPathTest, AnEarlyCheckpointsInstructionIsReplacedByTheFirstWhenTheWaitEnds) {
  load();
  scene.t.runFor(1);
  path().NextCheckpoint();
  EXPECT_EQ(instruction(), Instruction(kMission, 1));
  // 1 s and 1.05 s together pass the two-second mark, and the pending first instruction overwrites
  // the newer one.
  scene.t.runFor(1.05);
  EXPECT_EQ(instruction(), Instruction(kMission, 0));
}

TEST_F(MissionPathTest, NextCheckpointOpensTheNextOneAndStopsChangingThingsAfterTheLast) {
  load();
  scene.t.runFor(2.1);
  path().NextCheckpoint();
  // The one just passed is left for the trigger rule to switch off.
  EXPECT_EQ(open(), (std::vector<bool>{true, true, false}));
  EXPECT_EQ(instruction(), Instruction(kMission, 1));
  path().NextCheckpoint();
  EXPECT_EQ(open(), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(instruction(), Instruction(kMission, 2));
  // A marker that is in no instruction list, so a write by the calls below would show.
  scene.hud->instruction->setText("Land");
  for (int i = 0; i < 3; ++i)
    path().NextCheckpoint();
  // The index keeps counting past the three checkpoints, from 2 to 5, without opening or writing
  // more.
  EXPECT_EQ(path().index, 5);
  EXPECT_EQ(open(), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(instruction(), "Land");
  EXPECT_TRUE(scene.errors().empty());
}

TEST_F(MissionPathTest, AMissingInstructionStopsAfterOpeningTheCheckpoint) {
  load();
  // Leaves only entry 0, so the step to index 1 finds no text. The index and the checkpoint have
  // already changed when the error is thrown.
  path().mInstructions.resize(1);
  EXPECT_THROW(path().NextCheckpoint(), engine::ContentError);
  EXPECT_EQ(open(), (std::vector<bool>{true, true, false}));
  EXPECT_EQ(path().index, 1);
}

TEST_F(MissionPathTest, RaisesTheTutorialsFlags) {
  load();
  path().ReadyToTakeOff();
  path().ReadyToCruise();
  path().ActiveControls();
  // The two Ready flags are raised as -1 and ActiveControls as 1; the values are not
  // interchangeable.
  EXPECT_EQ(scene.tutorial->ReadyToTakeOff, -1);
  EXPECT_EQ(scene.tutorial->ReadyToCruise, -1);
  EXPECT_EQ(scene.tutorial->ActiveControls, 1);
}

}  // namespace
