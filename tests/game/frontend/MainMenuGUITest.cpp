/*
 * Loads the menu scene through `MenuScene`, calls the menu's handlers directly and checks the
 * saved preferences, the `GameData` state, the panels and the device's records. Values that the
 * menu's start reads must be set before `Open`. A further `Open` on the same rig rebuilds the
 * scene objects but keeps the save and the clock, which is how the tests imitate returning to the
 * menu. Pointers such as `s.menu` therefore have to be read again after each load.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/device/Device.h"
#include "game/frontend/MainMenuGUI.h"
#include "game/frontend/MenuTestScene.h"
#include "game/progress/DailyTimestamp.h"
#include "game/progress/GameData.h"
#include "game/progress/Preferences.h"

using game::GameData;
using game::MainMenuGUI;
using game::Preferences;
using menu_test::MenuScene;

namespace {

TEST(MainMenuGUI, AFreshSaveStartsOnTheMenuWithAircraftZeroAndTheDailyRewardWaiting) {
  MenuScene s;
  s.Open();
  EXPECT_EQ(MainMenuGUI::Agent.get(), s.menu);
  EXPECT_EQ(engine::device().sleepTimeout(), engine::Device::kNeverSleep);
  for (int i = 0; i < GameData::kAircraftCount; ++i)
    EXPECT_EQ(s.aircraft[static_cast<size_t>(i)]->activeSelf(), i == 0) << "aircraft " << i;
  EXPECT_EQ(s.camera->transform().localPosition(), (engine::Vector3{0, 0.2f, -1.1f}));
  // The fallback of -1 tells a key that was never written from a stored 0.
  EXPECT_EQ(s.t.prefs->getInt("SessionsCount", -1), 1);
  EXPECT_EQ(s.t.prefs->getInt("TutorialLevel_01", -1), 1) << "the flag read is stored back";
  EXPECT_TRUE(s.DailyRewardOffered());
  EXPECT_FALSE(s.developer->activeSelf());

  // With the tutorial flag at 1 the touch leads to the mission selection, and the panels swap
  // within the call, without a frame.
  s.menu->TouchToStartGame();
  EXPECT_TRUE(s.levels->activeSelf());
  EXPECT_FALSE(s.mainMenu->activeSelf());
  EXPECT_EQ(s.Errors(), std::vector<std::string>{});
}

TEST(MainMenuGUI, TheBackgroundShowsTheHighestOwnedAircraft) {
  MenuScene s;
  // Owned 0, 2 and 3; 9 holds a value other than 1 and so is not owned.
  for (int owned : {0, 2, 3})
    s.t.prefs->setInt("Aircraft_" + std::to_string(owned), 1);
  s.t.prefs->setInt("Aircraft_9", 2);
  s.Open();
  // The gap at aircraft 1 does not end the search, and the highest index counts, not the number
  // owned: three are owned, but model 3 is shown.
  for (int i = 0; i < GameData::kAircraftCount; ++i)
    EXPECT_EQ(s.aircraft[static_cast<size_t>(i)]->activeSelf(), i == 3) << "aircraft " << i;
  // The camera's place depends on the aircraft shown; aircraft 0 has a different one in the
  // fresh-save test.
  EXPECT_EQ(s.camera->transform().localPosition(), (engine::Vector3{0, 0.1f, -0.9f}));
}

TEST(MainMenuGUI, EachMenuStartIsCounted) {
  MenuScene s;
  for (int start = 1; start <= 3; ++start) {
    s.Open();
    EXPECT_EQ(s.t.prefs->getInt("SessionsCount", -1), start);
  }
  // The count and the menu's payouts stop at the largest int instead of turning negative.
  s.t.prefs->setInt("SessionsCount", INT_MAX);
  // Leaves room for 100, so the welcome bonus of 500 would overflow by 400 and has to be cut off
  // at the limit. The daily reward then starts from the limit itself.
  s.t.prefs->setInt("TotalCash", INT_MAX - 100);
  s.Open();
  EXPECT_EQ(s.t.prefs->getInt("SessionsCount", -1), INT_MAX);
  s.menu->OnWelcomeBonus();
  EXPECT_EQ(s.t.prefs->getInt("TotalCash", -1), INT_MAX);
  s.menu->OnDailyReward();
  EXPECT_EQ(s.t.prefs->getInt("TotalCash", -1), INT_MAX);
}

TEST(MainMenuGUI, TheDailyRewardReturnsOnlyAtAMenuStartAFullDayAfterItWasClaimed) {
  MenuScene s;
  s.Open();
  ASSERT_TRUE(s.DailyRewardOffered());

  s.menu->OnDailyReward();
  const int paid = GameData::GetTotalCash();
  EXPECT_GE(paid, 500);
  EXPECT_LE(paid, 999);
  EXPECT_TRUE(s.DailyRewardWithdrawn());
  // Claiming stamps the current time, and the 24 hours are counted from that stamp.
  EXPECT_NEAR(game::DailyTimestamp::HoursSince(), 0.0, 1e-6);

  s.t.clock->advanceHours(23.9);
  s.Open();
  EXPECT_TRUE(s.DailyRewardWithdrawn()) << "23.9 hours later";

  // Crossing the mark with the menu open changes nothing: only a menu start decides.
  s.t.clock->advanceHours(0.1);
  s.t.run(3);
  EXPECT_TRUE(s.DailyRewardWithdrawn());
  s.Open();
  EXPECT_TRUE(s.DailyRewardOffered()) << "24 hours later";
  // Offering the reward again pays nothing; the cash changes when it is claimed.
  EXPECT_EQ(GameData::GetTotalCash(), paid);
}

TEST(MainMenuGUI, TheDailyRewardSpansFiveHundredToNineHundredNinetyNine) {
  MenuScene s;
  s.Open();
  // Both start outside the range expected, so the first claim replaces them.
  int low = 1000, high = 0;
  for (int claim = 0; claim < 2000; ++claim) {
    const int before = GameData::GetTotalCash();
    // The handler pays on every call here, although the first claim already withdrew the button.
    // Even 2000 payouts of 999 come to 1,998,000, so the cash limit cannot distort the
    // differences.
    s.menu->OnDailyReward();
    const int paid = GameData::GetTotalCash() - before;
    low = std::min(low, paid);
    high = std::max(high, paid);
  }
  EXPECT_EQ(low, 500);
  EXPECT_EQ(high, 999);
}

TEST(MainMenuGUI, WithTheTutorialFlagAtZeroTouchToStartFliesTheTutorial) {
  MenuScene s;
  // Must be stored before `Open`, since the start reads the flag into `TutorialNumber`; a missing
  // flag would become 1.
  s.t.prefs->setInt("TutorialLevel_01", 0);
  // All three settings differ from what the tutorial sets (1, 0 and 0), so the reset is visible.
  // The rig likewise begins with mission 3 and aircraft 5.
  GameData::SetDefaultControls(2);
  GameData::SetDefaultLayout(1);
  GameData::SetDefaultControlType(1);
  s.Open();
  ASSERT_EQ(s.menu->TutorialNumber, 0);
  EXPECT_EQ(s.t.prefs->getInt("TutorialLevel_01", -1), 0);

  s.menu->TouchToStartGame();
  EXPECT_EQ(GameData::CurrentMission, 16);
  EXPECT_EQ(GameData::CurrentAircraft, 0);
  EXPECT_EQ(GameData::GetDefaultControls(), 1);
  EXPECT_EQ(GameData::GetDefaultLayout(), 0);
  EXPECT_EQ(GameData::GetDefaultControlType(), 0);
  EXPECT_FALSE(s.levels->activeSelf()) << "no mission selection on the way";
  s.t.run(1);
  EXPECT_TRUE(s.loading->activeSelf());

  // The two waits bracket the delay: "Menu" is still loaded after one frame and 0.35 seconds, and
  // "Game" has replaced it 0.1 seconds later.
  s.t.runFor(0.35);
  EXPECT_EQ(s.t.engine.scene().name(), "Menu");
  s.t.runFor(0.1);
  EXPECT_EQ(s.t.engine.scene().name(), "Game");
  EXPECT_EQ(s.Errors(), std::vector<std::string>{});
}

TEST(MainMenuGUI, TheMissionFlowsRequestOpensTheMissionListOnceAndTheStartStillRuns) {
  MenuScene s;
  Preferences::SetMissionsScreen(true);
  s.Open();
  EXPECT_TRUE(s.missionPanel->activeSelf());
  EXPECT_FALSE(s.mainMenu->activeSelf());
  // The start consumes the request, which is why the second `Open` lands on the main menu.
  EXPECT_FALSE(Preferences::MissionsScreen());
  // The session count and the daily button show that opening the mission list does not cut the
  // rest of the start short.
  EXPECT_EQ(s.t.prefs->getInt("SessionsCount", -1), 1);
  EXPECT_TRUE(s.dailyButton->interactable());

  s.Open();
  EXPECT_FALSE(s.missionPanel->activeSelf());
  EXPECT_TRUE(s.mainMenu->activeSelf());
  EXPECT_EQ(s.Errors(), std::vector<std::string>{});
}

TEST(MainMenuGUI, UnlockOneOpensTheLowestLockedMissionOnly) {
  struct Case {
    std::vector<int> unlocked;
    int expectNewlyUnlocked;  // -1: nothing changes
  };
  // The cases are an empty save, a run without gaps, a gap at 2 that must be filled before 4, and
  // all sixteen unlocked.
  const Case cases[] = {
      {{}, 0},
      {{0, 1, 2}, 3},
      {{0, 1, 3}, 2},
      {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expectNewlyUnlocked);
    MenuScene s;
    for (int m : c.unlocked)
      GameData::SetMissionUnlocked(m);
    // The mission selection stays off here. Its first start would unlock mission 0 and spoil the
    // empty case.
    s.Open();
    s.menu->unlock1lvl();
    // Goes one past the sixteen listed missions: 16, the one the tutorial flies, must stay locked
    // even when the others are all open.
    for (int m = 0; m <= 16; ++m) {
      const bool was = std::find(c.unlocked.begin(), c.unlocked.end(), m) != c.unlocked.end();
      EXPECT_EQ(GameData::GetMissionUnlocked(m), was || m == c.expectNewlyUnlocked ? 1 : 0)
          << "mission " << m;
    }
  }
}

TEST(MainMenuGUI, UnlockAllOpensEveryMissionAndAircraft) {
  MenuScene s;
  s.Open();
  s.menu->Unlockalll();
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(GameData::GetMissionUnlocked(i), 1) << "mission " << i;
    EXPECT_EQ(GameData::GetAircraftUnlocked(i), 1) << "aircraft " << i;
  }
  EXPECT_EQ(GameData::LastPlaneUnlock, 19);

  // The background model is chosen at the menu's start, so the new unlocks show after a reload.
  s.Open();
  EXPECT_TRUE(s.aircraft.back()->activeSelf()) << "the best aircraft is now the last";
}

TEST(MainMenuGUI, TheDeveloperControlsShowOnlyInDeveloperMode) {
  for (bool mode : {false, true}) {
    MenuScene s;
    // Set before `Open`, because the scene builder copies it into the menu. The controls are built
    // switched on, so the false case proves that the menu hides them.
    s.developerMode = mode;
    s.Open();
    EXPECT_EQ(s.developer->activeSelf(), mode);
  }
}

TEST(MainMenuGUI, TheWelcomeBonusAddsFiveHundredEachTimeItIsCalled) {
  MenuScene s;
  s.Open();
  GameData::SetTotalCash(40);
  s.menu->OnWelcomeBonus();
  EXPECT_EQ(GameData::GetTotalCash(), 540);
  // The second call pays again: the handler itself keeps no record that the bonus was given.
  s.menu->OnWelcomeBonus();
  EXPECT_EQ(GameData::GetTotalCash(), 1040);
}

TEST(MainMenuGUI, PromotionControlsOpenThreeStorePagesAndExitQuits) {
  MenuScene s;
  s.Open();
  s.menu->OpenCrossPromotionLink();
  s.menu->OpenURLMenuIconAd();
  s.menu->OpenURLEntranceAd();
  EXPECT_EQ(engine::device().openedUrls(),
            (std::vector<std::string>{s.menu->CrossPromotionLink, s.menu->MenuIconAdLink,
                                      s.menu->EntranceAdLink}));
  // The comparison above would also pass if the links were all equal, so the three pairs are
  // checked for being different.
  EXPECT_NE(s.menu->CrossPromotionLink, s.menu->MenuIconAdLink);
  EXPECT_NE(s.menu->MenuIconAdLink, s.menu->EntranceAdLink);
  EXPECT_NE(s.menu->CrossPromotionLink, s.menu->EntranceAdLink);
  EXPECT_FALSE(engine::device().quitRequested());
  s.menu->OnExit();
  EXPECT_TRUE(engine::device().quitRequested());
}

}  // namespace
