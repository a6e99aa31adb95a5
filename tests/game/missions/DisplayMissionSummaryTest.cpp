/*
 * Checks that picking a mission fills the summary's three texts and its picture and stores the
 * index in GameData::CurrentMission. Each test builds its own SummaryPanel, calls
 * UpdateMissionSummary and compares the result with the static MissionData tables. The current
 * mission is static too, so it outlives the engine and the panel has to reset it.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/LevelsGUI.h"
#include "game/missions/DisplayMissionSummary.h"
#include "game/missions/MissionData.h"
#include "game/progress/GameData.h"
#include "support/TestEngine.h"

using game::DisplayMissionSummary;
using game::GameData;
using game::MissionData;

namespace {

// The menu's summary panel beside the mission selection that holds the pictures.
struct SummaryPanel {
  SummaryPanel() {
    auto& selection = t.engine.createObject("Levels");
    levels = &selection.addComponent<game::LevelsGUI>();
    // Pictures are numbered from 1 while missions count from 0, so index 2 gets "Mission03".
    for (int i = 0; i < MissionData::kMissionCount; ++i)
      levels->MissionPhotos.push_back({fmt::format("Mission{:02}", i + 1)});
    auto& panel = t.engine.createObject("Summary");
    summary = &panel.addComponent<DisplayMissionSummary>();
    header = &panel.createChild("Header").addComponent<engine::Text>("-");
    info = &panel.createChild("Info").addComponent<engine::Text>("-");
    reward = &panel.createChild("Reward").addComponent<engine::Text>("-");
    picture = &panel.createChild("Picture").addComponent<engine::Image>();
    summary->MissionHeaderText = header;
    summary->MissionInfoText = info;
    summary->MissionRewardText = reward;
    summary->MissionSprite = picture;
    summary->mLevelsGUI = levels;
  }
  // Without this reset the 15 or 16 left by a test would be the current mission for whatever runs
  // next in the process.
  ~SummaryPanel() { GameData::CurrentMission = 0; }

  // Owns the scene objects; the pointers below only borrow from it and are valid as long as it
  // lives.
  testing_support::TestEngine t;
  game::LevelsGUI* levels = nullptr;
  DisplayMissionSummary* summary = nullptr;
  engine::Text* header = nullptr;
  engine::Text* info = nullptr;
  engine::Text* reward = nullptr;
  engine::Image* picture = nullptr;
};

TEST(DisplayMissionSummary, ShowsThePickedMissionAndMakesItTheOneToFly) {
  SummaryPanel p;
  EXPECT_EQ(DisplayMissionSummary::Agent.get(), p.summary);
  // The order goes down as well as up, so each pass must replace what the last one showed; 15 is
  // the highest index used here, one below the failing 16.
  for (int index : {2, 0, 15}) {
    SCOPED_TRACE(index);
    p.summary->UpdateMissionSummary(index);
    EXPECT_EQ(GameData::CurrentMission, index);
    EXPECT_EQ(p.header->text(), MissionData::MissionHeader[static_cast<size_t>(index)]);
    EXPECT_EQ(p.info->text(), MissionData::MissionInfo[static_cast<size_t>(index)]);
    EXPECT_EQ(p.reward->text(),
              std::to_string(MissionData::MissionReward[static_cast<size_t>(index)]));
    EXPECT_EQ(p.picture->sprite().name, fmt::format("Mission{:02}", index + 1));
  }
  // Mission 2's description keeps the catalogue's line break; its reward has no separators.
  p.summary->UpdateMissionSummary(2);
  EXPECT_NE(p.info->text().find('\r'), std::string::npos);
  EXPECT_EQ(p.reward->text(), "1000");
}

TEST(DisplayMissionSummary, AnIndexOutsideTheCatalogueIsRecordedBeforeTheLookupFails) {
  SummaryPanel p;
  // A valid pick first gives the header a known text, so the check after the failure can tell that
  // it was left alone.
  p.summary->UpdateMissionSummary(1);
  // The guard turns the failed lookup into a logged error, which lets the test go on and inspect
  // the state left behind.
  p.t.engine.guard(*p.summary, "mission button", [&] { p.summary->UpdateMissionSummary(16); });
  EXPECT_EQ(GameData::CurrentMission, 16);
  EXPECT_EQ(p.header->text(), MissionData::MissionHeader[1]);
  EXPECT_TRUE(p.t.logSink->contains(engine::LogLevel::Error, "MissionHeader"));
}

}  // namespace
