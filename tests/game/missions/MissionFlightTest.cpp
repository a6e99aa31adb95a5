#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FlightResultScene.h"
#include "engine/physics/RigidBody.h"
#include "game/missions/GameManager.h"
#include "game/progress/GameData.h"
#include "platform/RecordingAnalytics.h"

using flow_test::FlightResultScene;
using game::GameData;

namespace {

constexpr int kMission = 3;  // pays 2000, counts no targets

// Moves the aircraft into `checkpoint` and lets the physics report the trigger.
void FlyInto(FlightResultScene& s, engine::SceneObject& checkpoint) {
  s.aircraft->body->setPosition(checkpoint.transform().position());
  s.aircraft->body->setVelocity({0, 0, 0});
  s.Run(0.1);
}

TEST(MissionFlight, OneMissionFromSetUpToTheRewardAndTheNextMission) {
  FlightResultScene s(kMission, /*withLevels=*/true);
  GameData::SetTotalCash(250);
  s.LoadAds();

  // Set-up: the chosen level and aircraft are on, the aircraft on the start marker, the first
  // checkpoint open.
  EXPECT_TRUE(s.Checkpoint(0)->parent()->activeSelf());
  EXPECT_TRUE(s.aircraft->root->activeSelf());
  EXPECT_TRUE(s.Checkpoint(0)->activeSelf());
  EXPECT_FALSE(s.Checkpoint(1)->activeSelf());

  // The checkpoints in order; each opens the next.
  for (int c = 0; c < 2; ++c) {
    SCOPED_TRACE(c);
    FlyInto(s, *s.Checkpoint(c));
    EXPECT_FALSE(s.Checkpoint(c)->activeSelf());
    EXPECT_TRUE(s.Checkpoint(c + 1)->activeSelf());
  }
  EXPECT_EQ(s.hud->instruction->text(), "Fly to checkpoint 3");

  FlyInto(s, *s.Checkpoint(2));
  const std::string flightTime = s.clockText->text();
  EXPECT_FALSE(s.clock->isTimerON);
  s.Run(1.8);
  EXPECT_FALSE(s.completedPanel->activeSelf());
  EXPECT_EQ(s.Cash(), 250);
  s.Run(0.2);
  ASSERT_TRUE(s.completedPanel->activeSelf());
  EXPECT_EQ(s.manager->mTimerText_MissionCompleted->text(), flightTime);
  EXPECT_EQ(s.Cash(), 2250);
  EXPECT_EQ(GameData::GetMissionUnlocked(kMission + 1), 1);

  const auto& records = s.platform.recordedAnalytics().records();
  std::vector<std::pair<std::string, std::vector<platform::AnalyticsParameter>>> levelEvents;
  for (const auto& r : records)
    if (r.service == platform::AnalyticsService::Engine)
      levelEvents.emplace_back(r.event, r.parameters);
  const std::vector<platform::AnalyticsParameter> oneBased{{"level_index", int64_t{kMission + 1}}};
  EXPECT_EQ(levelEvents,
            (std::vector<std::pair<std::string, std::vector<platform::AnalyticsParameter>>>{
                {"level_start", oneBased}, {"level_complete", oneBased}}));

  // On to the next mission: the interstitial is shown, then the mission after this one loads.
  s.manager->ShowInterstitalAd(game::InterstitialPurpose::NextMission);
  s.Run(1.5);
  EXPECT_EQ(GameData::CurrentMission, kMission + 1);
  EXPECT_TRUE(s.Checkpoint(0)->parent()->activeSelf());
  EXPECT_EQ(s.Errors(), std::vector<std::string>{});
}

}  // namespace
