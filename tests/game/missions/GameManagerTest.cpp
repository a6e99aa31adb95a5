/*
 * Follows a flight from its reported outcome to the result panels, the saved progress and the next
 * scene. Each test builds a FlightResultScene for a zero-based mission index, calls the manager as
 * the flight or a button would, usually advances time with Run, and then reads panels,
 * preferences, analytics or the log. The Run lengths straddle the manager's waits: 2 s from a
 * report to its panel, 1 s more to the double-reward offer, 3 s in the tutorial and 0.2 s before a
 * scene change. Progress is reached through static members, so tests set it once the scene exists.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include "FlightResultScene.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/missions/GameManager.h"
#include "game/missions/MissionData.h"
#include "game/progress/GameData.h"
#include "game/progress/Preferences.h"
#include "platform/RecordingAnalytics.h"

using flow_test::FlightResultScene;
using game::GameData;
using game::GameManager;
using game::MissionData;
using game::Preferences;

namespace {

// The panel shows 2 s of game time after the report; these bracket that moment.
constexpr double kJustBeforePanel = 1.9;
// Meant to follow kJustBeforePanel: 1.9 + 0.2 = 2.1 s, just beyond the moment the panel appears.
constexpr double kPastPanel = 0.2;

// Reads through the reference without a check, so the label must be set.
std::string TextOf(const engine::Ref<engine::Text>& text) {
  return text->text();
}

// The failure count is stored and the clock slowed to 0.5 before Fly, so the expected 3 and the
// time scale of 1 show what starting the flight reads and resets.
TEST(GameManager, StartsFromTheChosenMissionAndItsStoredFailures) {
  struct Case {
    int mission;
    bool interstitialsOn;
  };
  // Missions 1 and 2 sit on either side of the switch: interstitials are off for 0 and 1 and on
  // from 2 in the cases tried here.
  for (Case c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{9, true}, Case{16, true}}) {
    SCOPED_TRACE(c.mission);
    FlightResultScene s(c.mission);
    GameData::SetLevelFailedCount(c.mission, 3);
    s.t.engine.time().setTimeScale(0.5f);
    s.Fly(c.mission);
    EXPECT_EQ(s.manager->CurrentLevelIndex, c.mission);
    EXPECT_EQ(s.manager->LevelFinishedCounter, 3);
    EXPECT_EQ(Preferences::ShowInterstitial(), c.interstitialsOn);
    EXPECT_EQ(s.t.engine.time().timeScale(), 1);
    EXPECT_EQ(s.t.engine.device().sleepTimeout(), engine::Device::kNeverSleep);
    EXPECT_EQ(GameManager::Agent.get(), s.manager);
  }
}

// Checks the payout arithmetic end to end. For mission 0 with the bonus, 1000 + 200 = 1200 is paid
// with the panel; the double reward adds another 1200, so the bonus label goes from 200 to 1400
// and the cash from 50 to 1250 to 2450.
TEST(GameManager, PaysTheRewardOnCompletionAndTheDoubleRewardOnce) {
  struct Case {
    int mission;
    bool bonus;
    int paidOnCompletion;
    std::string bonusText, bonusTextAfterDouble;
  };
  // Mission 0 pays 1000, mission 11 pays 6500; the bonus is a fifth of the reward.
  const Case cases[] = {
      {0, false, 1000, "0", "1000"},
      {0, true, 1200, "200", "1400"},
      {11, false, 6500, "0", "6500"},
      {11, true, 7800, "1300", "9100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mission " << c.mission << ", bonus " << c.bonus);
    FlightResultScene s(c.mission);
    MissionData::BonusClaimed = c.bonus;
    // A starting balance other than zero tells adding to the cash apart from overwriting it.
    GameData::SetTotalCash(50);
    const int reward = MissionData::MissionReward[static_cast<size_t>(c.mission)];

    s.manager->MissionCompleted();
    s.Run(kJustBeforePanel);
    EXPECT_FALSE(s.completedPanel->activeSelf());
    // Nothing is paid at the report itself; the cash changes only once the panel is filled.
    EXPECT_EQ(s.Cash(), 50);
    s.Run(kPastPanel);
    ASSERT_TRUE(s.completedPanel->activeSelf());
    EXPECT_EQ(TextOf(s.manager->mRewardText_MissionCompleted), std::to_string(reward));
    EXPECT_EQ(TextOf(s.manager->X2PopupRewardText), std::to_string(reward));
    // The popup doubles the plain reward and leaves the bonus out: mission 11 with the bonus shows
    // 13000 here, although the two payments come to 15600.
    EXPECT_EQ(TextOf(s.manager->X2PopupDoubleRewardText), std::to_string(2 * reward));
    EXPECT_EQ(TextOf(s.manager->mRewardBonusText_MissionCompleted), c.bonusText);
    EXPECT_EQ(s.Cash(), 50 + c.paidOnCompletion);

    // The double reward pays the completion's amount once more, whichever way it is earned.
    s.manager->Add2x();
    EXPECT_EQ(TextOf(s.manager->mRewardBonusText_MissionCompleted), c.bonusTextAfterDouble);
    EXPECT_EQ(s.Cash(), 50 + 2 * c.paidOnCompletion);
    // A second call must leave the balance where it was, so one completion cannot be doubled
    // twice.
    s.manager->Add2x();
    EXPECT_EQ(s.Cash(), 50 + 2 * c.paidOnCompletion);
    EXPECT_EQ(s.Errors(), std::vector<std::string>{});
  }
}

// Mission indices count from zero while everything shown or sent counts from one: index 3 appears
// as "Mission 04", uses the picture "Level04" and is logged as level_index 4. The unlock flag of
// the following mission is also number 4, but there it is a zero-based index.
TEST(GameManager, TheCompletionPanelShowsTheMissionAndItsFlightAndOpensTheNextMission) {
  FlightResultScene s(3);
  s.Run(10);
  s.manager->MissionCompleted();
  EXPECT_TRUE(s.hud->hud->EndCheckPoint->activeSelf());
  EXPECT_FALSE(s.hud->hud->checkText->activeSelf());
  EXPECT_EQ(s.completedSound->playCount(), 1);
  // The extra 0.2 s after the 2 s wait leaves room for the aircraft's freeze, which comes 0.1 s
  // after the panel.
  s.Run(2.2);

  GameManager& m = *s.manager;
  EXPECT_EQ(TextOf(m.mMissionHeader_MissionCompleted), MissionData::MissionHeader[3]);
  EXPECT_EQ(TextOf(m.mMissionCount_MissionCompleted), "Mission 04");
  EXPECT_EQ(m.mLevelsPhoto_MissionCompleted->sprite().name, "Level04");
  // The clock ran on through the 2 s before the panel.
  EXPECT_EQ(TextOf(m.mTimerText_MissionCompleted), "00:00:12");
  EXPECT_EQ(TextOf(m.mTimerText_MissionCompleted), s.clockText->text());
  EXPECT_FALSE(s.hud->gameHud->activeSelf());
  EXPECT_FALSE(s.hud->tutorialPanel->activeSelf());
  EXPECT_FALSE(s.minimapPanel->activeSelf());
  EXPECT_TRUE(s.commonPanel->activeSelf());
  EXPECT_TRUE(s.background->activeSelf());
  EXPECT_TRUE(s.nextButton->activeSelf());
  EXPECT_EQ(GameData::GetMissionUnlocked(4), 1);
  EXPECT_EQ(GameData::GetMissionCompletedTimes(), 1);
  EXPECT_EQ(Preferences::LevelCompleteCounter(), 1);
  // The aircraft is shut down: silent now, frozen 0.1 s of real time later.
  EXPECT_TRUE(s.aircraft->body->isKinematic());
  EXPECT_EQ(s.LevelEvents(), std::vector<std::string>{"level_complete"});
  const auto& records = s.platform.recordedAnalytics().records();
  EXPECT_EQ(records.back().parameters,
            (std::vector<platform::AnalyticsParameter>{{"level_index", int64_t{4}}}));
  EXPECT_EQ(s.Errors(), std::vector<std::string>{});
}

// Compares the store's running commit count before and after each outcome. A single commit means
// the related values are saved together, so a save can't hold the reward without the unlock, for
// example.
TEST(GameManager, EachOutcomeIsOneChangeOfTheSave) {
  for (bool bonus : {false, true}) {
    SCOPED_TRACE(bonus ? "with the bonus" : "without the bonus");
    FlightResultScene s(3);
    MissionData::BonusClaimed = bonus;
    s.Run(1);
    engine::PreferenceStore& store = s.t.engine.preferences();
    // Taken before the report, so a write made during the 2 s wait would count as well as one made
    // with the panel.
    uint64_t before = store.commits();
    s.manager->MissionCompleted();
    s.Run(2.2);
    ASSERT_TRUE(s.completedPanel->activeSelf());
    // Counters, reward, bonus, unlock and completion count in one commit.
    EXPECT_EQ(store.commits() - before, 1u);
    EXPECT_EQ(GameData::GetMissionUnlocked(4), 1);
  }
  FlightResultScene s(3);
  // One stored failure makes the next one the second, the point from which the skip is offered.
  GameData::SetLevelFailedCount(3, 1);
  uint64_t before = s.t.engine.preferences().commits();
  s.manager->MissionFailed();
  s.Run(2.2);
  ASSERT_TRUE(s.failedPanel->activeSelf());
  EXPECT_EQ(s.t.engine.preferences().commits() - before, 1u);
  // The count is taken afresh so that the skip is measured apart from the failure before it.
  before = s.t.engine.preferences().commits();
  s.manager->onSkipLevel();
  EXPECT_EQ(s.t.engine.preferences().commits() - before, 1u);
  EXPECT_EQ(GameData::GetMissionUnlocked(4), 1);
}

// Starts each counter at or near INT_MAX and checks that it stays there instead of overflowing,
// which for a signed int is undefined behaviour and could turn cash negative. The bonus and the
// double reward are both used, so each way of paying meets the limit.
TEST(GameManager, CashAndCountersStopAtTheLargestInt) {
  constexpr int kMax = INT_MAX;
  struct Case {
    const char* key;
    int stored;
    int after;  // once the mission is completed (and its double reward paid)
  };
  // The first cash case starts 647 below the limit, so the payout has to cross it; the second
  // starts on the limit, where any addition would overflow.
  const Case cases[] = {
      {"TotalCash", 2'147'483'000, kMax},
      {"TotalCash", kMax, kMax},
      {"LevelCompleteCounter", kMax, kMax},
      {"DefaultRateCounter", kMax - 1, 0},  // reaches the threshold below, which restarts it
      {"RateUSCounter", kMax, kMax},
      {"MissionCompletedTimes", kMax, kMax},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << " at " << c.stored);
    FlightResultScene s(3);
    engine::PreferenceStore& store = s.t.engine.preferences();
    store.setInt(c.key, c.stored);
    // The threshold must be raised too: the counter goes from kMax - 1 to kMax, meets it and
    // restarts at 0, while the threshold itself has no room left to grow.
    if (std::string_view(c.key) == "DefaultRateCounter") store.setInt("RateUSCounter", kMax);
    MissionData::BonusClaimed = true;
    s.manager->MissionCompleted();
    s.Run(2.2);
    ASSERT_TRUE(s.completedPanel->activeSelf());
    s.manager->Add2x();
    // The default of -1 keeps a missing key from passing as the expected 0.
    EXPECT_EQ(store.getInt(c.key, -1), c.after);
    if (std::string_view(c.key) == "DefaultRateCounter") {
      EXPECT_EQ(store.getInt("RateUSCounter", -1), kMax) << "the new threshold stops at the top";
    }
    EXPECT_GE(GameData::GetTotalCash(), 0);
  }
  // Failures, and the skip's completed count.
  FlightResultScene s(3);
  // Stored before Fly because the manager picks up the failure count when a flight starts; the
  // failure reported next then has to add to a full counter.
  GameData::SetLevelFailedCount(3, kMax);
  Preferences::SetLevelCompleteCounter(kMax);
  s.Fly(3);
  s.manager->MissionFailed();
  EXPECT_EQ(GameData::GetLevelFailedCount(3), kMax);
  s.Run(2.2);
  s.manager->onSkipLevel();
  EXPECT_EQ(Preferences::LevelCompleteCounter(), kMax);
}

// Showing the button and unlocking are separate steps: the flag for index 16 is still written
// although there is no button to go there.
TEST(GameManager, CompletingTheLastMissionHidesTheNextMissionButtonAndStillUnlocksAfterIt) {
  FlightResultScene s(15);
  s.manager->MissionCompleted();
  s.Run(2.1);
  EXPECT_TRUE(s.completedPanel->activeSelf());
  EXPECT_FALSE(s.nextButton->activeSelf());
  EXPECT_EQ(GameData::GetMissionUnlocked(16), 1);
}

// The panel appears at 2 s and the offer at 3 s. The checks fall at 2.95 s, where it must still be
// hidden, and at 3.15 s, where it shows only when online. The last 5 s make sure that it neither
// goes away nor turns up late without a network.
TEST(GameManager, OffersTheDoubleRewardASecondAfterThePanelOnlyWithANetwork) {
  for (bool online : {true, false}) {
    SCOPED_TRACE(online);
    FlightResultScene s(0);
    s.t.engine.device().setInternetReachability(
        online ? engine::NetworkReachability::ReachableViaCarrierDataNetwork
               : engine::NetworkReachability::NotReachable);
    s.manager->MissionCompleted();
    s.Run(2.05);
    ASSERT_TRUE(s.completedPanel->activeSelf());
    s.Run(0.9);
    EXPECT_FALSE(s.DoubleRewardOffer().activeSelf());
    s.Run(0.2);
    EXPECT_EQ(s.DoubleRewardOffer().activeSelf(), online);
    s.Run(5);
    EXPECT_EQ(s.DoubleRewardOffer().activeSelf(), online);
  }
}

// The skip depends on the stored failure count and on whether the next mission is still locked.
// One earlier failure plus this one makes two, which is enough, unless mission 7 is already open
// and there is nothing to skip to.
TEST(GameManager, TheFailurePanelPaysNothingAndOffersTheSkipFromTheSecondFailureOverAllRuns) {
  struct Case {
    const char* what;
    int failedEarlier;
    bool nextUnlocked;
    bool skipShown;
  };
  const Case cases[] = {
      {"first failure", 0, false, false},
      {"failed once in an earlier run", 1, false, true},
      {"failed often", 5, false, true},
      {"next mission already open", 1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FlightResultScene s(6);
    GameData::SetTotalCash(70);
    // An earlier run: crash, then fly the mission again in a fresh scene.
    for (int i = 0; i < c.failedEarlier; ++i) {
      s.manager->MissionFailed();
      s.Run(2.1);
      s.manager->OnRestart();
      // Leaving takes 0.2 s, so 0.3 s is enough for the fresh flight to be running before the next
      // crash.
      s.Run(0.3);
    }
    if (c.nextUnlocked) GameData::SetMissionUnlocked(7);
    // Five seconds of flight plus the 2 s wait give the "00:00:07" expected on the panel; the
    // tenth of a second left over from a restart does not reach the next full second.
    s.Run(5);
    // Drops what earlier runs recorded, so the check for no level events is about this failure
    // alone.
    s.platform.recordedAnalytics().clear();

    s.manager->MissionFailed();
    // The failure is counted at the report, before the panel shows.
    EXPECT_EQ(GameData::GetLevelFailedCount(6), c.failedEarlier + 1);
    s.Run(kJustBeforePanel);
    EXPECT_FALSE(s.failedPanel->activeSelf());
    s.Run(kPastPanel);
    ASSERT_TRUE(s.failedPanel->activeSelf());
    EXPECT_EQ(s.skipButton->activeSelf(), c.skipShown);

    GameManager& m = *s.manager;
    EXPECT_EQ(TextOf(m.mMissionHeader_MissionFailed), MissionData::MissionHeader[6]);
    EXPECT_EQ(TextOf(m.mMissionCount_MissionFailed), "Mission 07");
    EXPECT_EQ(m.mLevelsPhoto_MissionFailed->sprite().name, "Level07");
    EXPECT_EQ(TextOf(m.mRewardText_MissionFailed), "0");
    EXPECT_EQ(TextOf(m.mRewardBonusText_MissionFailed), "0");
    EXPECT_EQ(TextOf(m.mTimerText_MissionFailed), "00:00:07");
    EXPECT_FALSE(s.hud->gameHud->activeSelf());
    EXPECT_TRUE(s.background->activeSelf());
    EXPECT_TRUE(s.commonPanel->activeSelf());
    EXPECT_FALSE(s.minimapPanel->activeSelf());
    EXPECT_EQ(s.Cash(), 70);
    EXPECT_EQ(GameData::GetMissionUnlocked(7), c.nextUnlocked ? 1 : 0);
    EXPECT_TRUE(s.LevelEvents().empty());
    EXPECT_EQ(s.Errors(), std::vector<std::string>{});
  }
}

// Completions count up to a threshold, which then rises by two while the count restarts. From a
// threshold of 2, the second completion gives 0 and 4; the next three count 1, 2, 3; the sixth
// reaches 4 and gives 0 and 6.
TEST(GameManager, TheRateThresholdMovesToFourAtTheSecondCompletionAndToSixAtTheSixth) {
  FlightResultScene s(0);
  const int thresholds[] = {2, 4, 4, 4, 4, 6};
  const int sinceThreshold[] = {1, 0, 1, 2, 3, 0};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(testing::Message() << "completion " << i + 1);
    s.manager->MissionCompleted();
    s.Run(2.1);
    EXPECT_EQ(Preferences::RateUSCounter(), thresholds[i]);
    EXPECT_EQ(Preferences::DefaultRateCounter(), sinceThreshold[i]);
    // A flight accepts one outcome, so each further completion needs a new flight.
    s.manager->OnRestart();
    s.Run(0.3);
  }
  EXPECT_EQ(Preferences::LevelCompleteCounter(), 6);
}

// The wait for the panel runs on game time, so a pause has to hold it and not restart it. One
// second passes before the pause and 30 s during it count for nothing; after resuming, 0.9 s makes
// 1.9 s and the panel is still hidden, and 0.2 s more makes 2.1 s.
TEST(GameManager, APauseDuringTheWaitDelaysThePanelUntilTheGameResumes) {
  for (bool completed : {true, false}) {
    SCOPED_TRACE(completed);
    FlightResultScene s(4);
    s.LoadAds();
    completed ? s.manager->MissionCompleted() : s.manager->MissionFailed();
    engine::SceneObject& panel = completed ? *s.completedPanel : *s.failedPanel;
    s.Run(1);
    // The clock's text is kept to show that the mission time stands still during the pause as
    // well.
    const std::string clockAtPause = s.clockText->text();
    s.manager->PauseGame();
    EXPECT_EQ(s.t.engine.time().timeScale(), 0);
    EXPECT_TRUE(engine::audio().paused());
    EXPECT_TRUE(s.pausePanel->activeSelf());
    EXPECT_TRUE(s.commonPanel->activeSelf());
    EXPECT_TRUE(s.background->activeSelf());
    EXPECT_FALSE(s.minimapPanel->activeSelf());
    EXPECT_FALSE(s.hud->gameHud->activeSelf());
    // The list keeps banners that are no longer live, so its last entry is the one the pause
    // added; resuming must bring the live count down to zero.
    ASSERT_EQ(s.platform.simulatedAds().banners().size(), 2u);
    EXPECT_EQ(s.platform.simulatedAds().banners().back().position, platform::AdPosition::Bottom);

    s.Run(30);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(s.clockText->text(), clockAtPause);

    s.manager->ResumeGame();
    EXPECT_EQ(s.t.engine.time().timeScale(), 1);
    EXPECT_FALSE(engine::audio().paused());
    EXPECT_FALSE(s.pausePanel->activeSelf());
    EXPECT_FALSE(s.commonPanel->activeSelf());
    EXPECT_FALSE(s.background->activeSelf());
    EXPECT_TRUE(s.minimapPanel->activeSelf());
    EXPECT_TRUE(s.hud->gameHud->activeSelf());
    EXPECT_EQ(s.platform.simulatedAds().liveBannerCount(), 0);
    s.Run(0.9);
    EXPECT_FALSE(panel.activeSelf());
    s.Run(0.2);
    EXPECT_TRUE(panel.activeSelf());
  }
}

// The first report wins, and later ones must not pay, count or open a second panel. A repeated
// completion still plays its sound again, which is why that case expects two sounds but a single
// payment of 1000.
TEST(GameManager, TheFirstReportOfAFlightDecidesItsOutcome) {
  struct Case {
    const char* what;
    std::vector<char> reports;  // 'C' completion, 'F' failure, each 0.5 s apart
    bool completedShown, failedShown;
    int failuresCounted, completionSounds, paid;
  };
  const Case cases[] = {
      {"crash just after completing", {'C', 'F'}, true, false, 0, 1, 1000},
      {"completion after a crash", {'F', 'C'}, false, true, 1, 0, 0},
      {"two crashes of one wreck", {'F', 'F'}, false, true, 1, 0, 0},
      {"completion reported twice", {'C', 'C'}, true, false, 0, 2, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FlightResultScene s(0);
    for (char report : c.reports) {
      report == 'C' ? s.manager->MissionCompleted() : s.manager->MissionFailed();
      // Two reports at this spacing take 1 s in all, so the second falls within the 2 s wait of
      // the first.
      s.Run(0.5);
    }
    // Long enough for a wait started by the second report to end too, so a wrongly opened panel
    // would be seen.
    s.Run(5);
    EXPECT_EQ(s.completedPanel->activeSelf(), c.completedShown);
    EXPECT_EQ(s.failedPanel->activeSelf(), c.failedShown);
    EXPECT_EQ(s.manager->LevelFinishedCounter, c.failuresCounted);
    EXPECT_EQ(GameData::GetLevelFailedCount(0), c.failuresCounted);
    EXPECT_EQ(s.completedSound->playCount(), c.completionSounds);
    EXPECT_EQ(s.Cash(), c.paid);
    EXPECT_EQ(GameData::GetMissionCompletedTimes(), c.completedShown ? 1 : 0);
    EXPECT_EQ(s.LevelEvents().size(), c.completedShown ? 1u : 0u);
  }
}

// Covers the time after the wait, where the failure panel is already open. The late completion
// must have no effect at all, not even its sound.
TEST(GameManager, AReportAfterTheOtherPanelShowsIsIgnored) {
  FlightResultScene s(0);
  s.manager->MissionFailed();
  s.Run(2.1);
  s.manager->MissionCompleted();
  s.Run(3);
  EXPECT_FALSE(s.completedPanel->activeSelf());
  EXPECT_EQ(s.completedSound->playCount(), 0);
  EXPECT_EQ(s.Cash(), 0);
}

// The tutorial shows its own messages at once, waits 3 s and then takes the usual 0.2 s to change
// scene. Completion is therefore still in "Game" at 2.9 s and in "Menu" at 3.25 s.
TEST(GameManager, TheTutorialFlightEndsInTheMissionListOrFliesAgain) {
  {
    FlightResultScene s(MissionData::kTutorialMission);
    s.manager->MissionCompleted();
    EXPECT_TRUE(s.tutorialCompleted->activeSelf());
    EXPECT_EQ(s.completedSound->playCount(), 1);
    EXPECT_EQ(s.t.prefs->getInt("TutorialLevel_01", 0), 1);
    s.Run(2.9);
    EXPECT_EQ(s.SceneName(), "Game");
    EXPECT_FALSE(Preferences::MissionsScreen());
    s.Run(0.35);
    EXPECT_EQ(s.SceneName(), "Menu");
    EXPECT_TRUE(Preferences::MissionsScreen());
  }
  {
    FlightResultScene s(MissionData::kTutorialMission);
    // Values other than the expected ones, so that the reset to 1, 0 and 0 after a failed tutorial
    // can be seen.
    GameData::SetDefaultControls(2);
    GameData::SetDefaultLayout(1);
    GameData::SetDefaultControlType(1);
    s.manager->MissionFailed();
    // The repeated failure must not count: the stored tutorial count below stays at 1.
    s.manager->MissionFailed();
    EXPECT_TRUE(s.tutorialFailed->activeSelf());
    EXPECT_EQ(s.t.prefs->getInt("NewTutorialFailedCount", 0), 1);
    s.Run(3.05);
    EXPECT_EQ(GameData::GetDefaultControls(), 1);
    EXPECT_EQ(GameData::GetDefaultLayout(), 0);
    EXPECT_EQ(GameData::GetDefaultControlType(), 0);
    // Tutorial failures have a counter of their own and leave the per-mission count untouched.
    EXPECT_EQ(GameData::GetLevelFailedCount(MissionData::kTutorialMission), 0);
    // Read at 3.05 s, after the controls are reset but before the reload at about 3.2 s, so
    // exactly one load is left to come.
    const int loads = s.loads;
    s.Run(0.3);
    EXPECT_EQ(s.SceneName(), "Game");
    EXPECT_EQ(s.loads, loads + 1);
    EXPECT_EQ(GameData::CurrentMission, MissionData::kTutorialMission);
    EXPECT_EQ(s.Errors(), std::vector<std::string>{});
  }
}

// Each way out must first undo the pause: time scale, sound and banner are back to normal as soon
// as the call returns. The scene changes later, with the loading panel up in between; 0.15 s is
// too early and 0.25 s is enough.
TEST(GameManager, LeavesFromThePausedGameAfterAFifthOfARealSecond) {
  struct Case {
    const char* what;
    // A pointer to the member function lets one loop press a different button in each case.
    void (GameManager::*leave)();
    std::string scene;
    int missionAfter;
    bool missionsScreen;
    int tutorialFlag;
  };
  // Only home sets the tutorial flag, only the mission list asks for the missions screen, and only
  // the next mission moves the chosen index, from 5 to 6.
  const Case cases[] = {
      {"home", &GameManager::OnHome, "Menu", 5, false, 1},
      {"retry", &GameManager::OnRestart, "Game", 5, false, 0},
      {"next mission", &GameManager::NextMission, "Game", 6, false, 0},
      {"mission list", &GameManager::OnMission, "Menu", 5, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FlightResultScene s(5);
    s.LoadAds();
    s.manager->PauseGame();
    (s.manager->*c.leave)();
    EXPECT_EQ(s.t.engine.time().timeScale(), 1);
    EXPECT_FALSE(engine::audio().paused());
    EXPECT_TRUE(s.loadingPanel->activeSelf());
    EXPECT_EQ(s.platform.simulatedAds().liveBannerCount(), 0);
    // The chosen mission changes at the call, before the wait, because the scene that loads next
    // reads it.
    EXPECT_EQ(GameData::CurrentMission, c.missionAfter);
    const int loads = s.loads;
    s.Run(0.15);
    EXPECT_EQ(s.SceneName(), "Game");
    EXPECT_EQ(s.loads, loads);
    EXPECT_TRUE(s.loadingPanel->activeSelf());
    s.Run(0.1);
    EXPECT_EQ(s.SceneName(), c.scene);
    // The counter follows loads of "Game" only, so going to "Menu" leaves it unchanged.
    EXPECT_EQ(s.loads, loads + (c.scene == "Game" ? 1 : 0));
    EXPECT_EQ(Preferences::MissionsScreen(), c.missionsScreen);
    EXPECT_EQ(s.t.prefs->getInt("TutorialLevel_01", 0), c.tutorialFlag);
    EXPECT_EQ(s.Errors(), std::vector<std::string>{});
  }
}

// The log carries the zero-based index after the step: 8 becomes 9.
TEST(GameManager, NextMissionLogsTheNewMission) {
  FlightResultScene s(8);
  s.manager->NextMission();
  EXPECT_TRUE(s.t.logSink->contains(engine::LogLevel::Info, "GameData = 9"));
}

// A skip raises LevelCompleteCounter but not the count of completed missions, pays nothing and
// sends no level event. The button is disabled at once, so it can't be pressed again during the
// 0.2 s before the menu loads.
TEST(GameManager, SkippingOpensTheNextMissionWithoutPayOrCompletion) {
  FlightResultScene s(6);
  GameData::SetTotalCash(300);
  s.manager->MissionFailed();
  s.Run(2.1);
  engine::SceneObject& skip = *s.skipButton;
  s.manager->onSkipLevel();
  EXPECT_FALSE(skip.getComponent<engine::Button>()->interactable());
  EXPECT_EQ(GameData::GetMissionUnlocked(7), 1);
  EXPECT_EQ(Preferences::LevelCompleteCounter(), 1);
  EXPECT_EQ(GameData::GetMissionCompletedTimes(), 0);
  EXPECT_EQ(s.Cash(), 300);
  EXPECT_TRUE(Preferences::MissionsScreen());
  s.Run(0.25);
  EXPECT_EQ(s.SceneName(), "Menu");
  EXPECT_TRUE(s.LevelEvents().empty());
}

// The interstitial sets the time scale back to 1 while the pause panel stays open, so the mission
// clock moves on behind the ad. The retry waits until the ad has closed.
TEST(GameManager, AnInterstitialFromThePauseScreenRunsTheClockAgainUntilItsActionFollows) {
  FlightResultScene s(5);
  s.LoadAds();
  s.manager->PauseGame();
  const float clockAtPause = s.clock->Elapsed();
  const int loads = s.loads;
  s.manager->ShowInterstitalAd(game::InterstitialPurpose::Retry);
  EXPECT_EQ(s.t.engine.time().timeScale(), 1);
  EXPECT_TRUE(s.pausePanel->activeSelf());
  EXPECT_EQ(s.Ads().interstitialAdVal, 3);
  // The ad is on screen for a second, the game running behind it; then the retry follows.
  s.Run(0.5);
  EXPECT_TRUE(s.platform.simulatedAds().fullScreenAdShowing());
  EXPECT_GT(s.clock->Elapsed(), clockAtPause + 0.4f);
  // Brings the total to 1.5 s: 1 s of ad, 0.2 s before the scene change and some slack.
  s.Run(1);
  EXPECT_EQ(s.SceneName(), "Game");
  EXPECT_EQ(s.loads, loads + 1);
  EXPECT_EQ(GameManager::Agent->CurrentLevelIndex, 5);
}

// Uses missing labels to find the order of the steps. Filling the panel stops with an error at the
// label it can't find, so what has happened by then shows what comes earlier: without the mission
// count no event is sent; without the reward text the event is out, but nothing is paid or
// unlocked.
TEST(GameManager, SendsLevelCompleteOnceTheTitleIsSetAndBeforeTheRewardIsPaid) {
  struct Case {
    const char* missing;
    void (*unset)(GameManager&);
    bool sent;
  };
  const Case cases[] = {
      {"mMissionCount_MissionCompleted",
       [](GameManager& m) { m.mMissionCount_MissionCompleted = nullptr; }, false},
      {"mRewardText_MissionCompleted",
       [](GameManager& m) { m.mRewardText_MissionCompleted = nullptr; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    FlightResultScene s(7);
    c.unset(*s.manager);
    s.manager->MissionCompleted();
    s.Run(2.1);
    EXPECT_TRUE(s.t.logSink->contains(engine::LogLevel::Error, c.missing));
    EXPECT_EQ(s.LevelEvents().size(), c.sent ? 1u : 0u);
    EXPECT_EQ(s.Cash(), 0);
    EXPECT_EQ(GameData::GetMissionUnlocked(8), 0);
  }
}

// The panel is switched on before the HUD is hidden, and the reward is paid after that. A missing
// HUD therefore leaves an open panel, an unchanged balance and an error that names the field.
TEST(GameManager, AMissingPanelStopsTheReportAtThatStep) {
  FlightResultScene s(2);
  s.manager->GameHUD = nullptr;
  s.manager->MissionCompleted();
  s.Run(2.1);
  // Filled up to the step that needs the HUD, then stopped: paid nothing.
  EXPECT_TRUE(s.completedPanel->activeSelf());
  EXPECT_EQ(s.Cash(), 0);
  EXPECT_TRUE(s.t.logSink->contains(engine::LogLevel::Error, "GameHUD"));
}

}  // namespace
