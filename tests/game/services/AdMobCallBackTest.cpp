/*
 * Checks what the game scene does once an ad has closed: which scene loads, which mission is
 * current and what cash is paid. Some tests set the purpose and reward fields on the ad manager
 * and call the reaction directly. Others start from GameManager or the HUD, so that the simulated
 * network shows the ad and its end sets off the reaction. FlightResultScene holds the whole
 * set-up, and Run lets its time pass, which delayed steps need before a check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "game/flight/AeroplaneController.h"
#include "game/missions/FlightResultScene.h"
#include "game/missions/GameManager.h"
#include "game/missions/MissionData.h"
#include "game/progress/GameData.h"
#include "game/services/AdMobCallBack.h"
#include "game/services/Timer.h"
#include "platform/Platform.h"

using flow_test::FlightResultScene;
using game::GameData;
using game::GameManager;

namespace {

// Counts shows in the network's record, which lets a test tell an ad that really ran from a
// reaction that came without one.
size_t Shows(FlightResultScene& s, platform::AdFormat format) {
  size_t n = 0;
  for (const auto& show : s.platform.simulatedAds().shows())
    n += show.format == format;
  return n;
}

// Completes mission `s` is flying and waits until the double-reward offer shows.
void CompleteAndWaitForTheOffer(FlightResultScene& s) {
  s.manager->MissionCompleted();
  s.Run(3.1);
  // A failed ASSERT in a helper returns from the helper only, so the calling test would still go
  // on.
  ASSERT_TRUE(s.DoubleRewardOffer().activeSelf());
}

TEST(AdMobCallBack, AnInterstitialPerformsTheGameScenesActionOfItsPurpose) {
  struct Case {
    int purpose;
    std::string scene;
    int loadsAdded;
    int missionAfter;
  };
  // All rows start on mission 4. Retry loads the game again and stays on 4, while next mission
  // loads it and moves to 5. Going home reaches the Menu yet adds 0, as s.loads does not count
  // that scene.
  const Case cases[] = {
      {2, "Menu", 0, 4},  // home
      {3, "Game", 1, 4},  // retry
      {4, "Game", 1, 5},  // next mission
      {9, "Game", 0, 4},  // no such purpose
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.purpose);
    FlightResultScene s(4);
    const int loads = s.loads;
    // Has to be set before the call, because the reaction takes no argument and finds the purpose
    // on the manager.
    s.Ads().interstitialAdVal = c.purpose;
    s.reactions->InterstialAdClosed();
    s.Run(0.3);
    EXPECT_EQ(s.SceneName(), c.scene);
    EXPECT_EQ(s.loads, loads + c.loadsAdded);
    EXPECT_EQ(GameData::CurrentMission, c.missionAfter);
    EXPECT_EQ(s.Errors(), std::vector<std::string>{});
  }
}

TEST(AdMobCallBack, ARetryWithoutALoadedInterstitialFollowsATenthOfASecondLater) {
  FlightResultScene s(4);
  const int loads = s.loads;
  // The network has not started yet, so there is no interstitial to show.
  s.manager->ShowInterstitalAd(game::InterstitialPurpose::Retry);
  // Brackets the delay of 0.1 s: at 0.05 s the loading panel is still off, at 0.15 s it is on.
  s.Run(0.05);
  EXPECT_FALSE(s.loadingPanel->activeSelf());
  s.Run(0.1);
  EXPECT_TRUE(s.loadingPanel->activeSelf());
  s.Run(0.25);
  EXPECT_EQ(s.loads, loads + 1);
  EXPECT_EQ(Shows(s, platform::AdFormat::Interstitial), 0u);
}

TEST(AdMobCallBack, ADoubleSpeedVideoClosedBeforeItPaidChangesNothing) {
  FlightResultScene s(4);
  // A reference into the running simulation, so the change of rewardRate further down applies to
  // the second video.
  auto& rewarded = s.platform.simulatedAds().simulation().rewarded;
  rewarded.rewardRate = 0;
  s.LoadAds();
  s.hud->hud->X2SpeedAd();
  s.Run(2);
  EXPECT_EQ(s.hud->speedXText->text(), "X1");
  EXPECT_FALSE(s.Ads().rewardEarned);

  // The next video that pays switches the speed, once.
  rewarded.rewardRate = 1;
  s.hud->hud->X2SpeedAd();
  s.Run(2);
  EXPECT_EQ(s.hud->speedXText->text(), "X2");
  EXPECT_EQ(s.aircraft->plane->m_MaxEnginePower_Multiplier, 2);
  EXPECT_FALSE(s.Ads().rewardEarned);
}

TEST(AdMobCallBack, APaidDoubleRewardVideoPaysOnceHidesTheOfferAndSparesTheNextInterstitial) {
  FlightResultScene s(0);
  s.LoadAds();
  CompleteAndWaitForTheOffer(s);
  // Completing mission 0 pays 1000, and the video adds the same amount again, which gives 2000.
  ASSERT_EQ(s.Cash(), 1000);
  s.manager->ShowRewardedAd(game::RewardedPurpose::DoubleReward);
  s.Run(2);
  EXPECT_EQ(s.Cash(), 2000);
  EXPECT_FALSE(s.DoubleRewardOffer().activeSelf());
  EXPECT_TRUE(s.Ads().justRewarded);
  EXPECT_EQ(s.manager->mRewardBonusText_MissionCompleted->text(), "1000");

  const int loads = s.loads;
  // The paid video left justRewarded set, so no interstitial is shown, yet its action still runs:
  // one load, and mission 0 becomes 1.
  s.manager->ShowInterstitalAd(game::InterstitialPurpose::NextMission);
  s.Run(0.25);
  EXPECT_EQ(Shows(s, platform::AdFormat::Interstitial), 0u);
  EXPECT_EQ(s.loads, loads + 1);
  EXPECT_EQ(GameData::CurrentMission, 1);
}

TEST(AdMobCallBack, TheCountdownsRewardedInterstitialAndTheVideoTogetherPayTheDoubleRewardOnce) {
  FlightResultScene s(0);
  s.LoadAds();
  auto& countdown = s.DoubleRewardOffer().addComponent<game::Timer>();
  countdown.TimeTxt = s.manager->X2PopupRewardText.get();
  CompleteAndWaitForTheOffer(s);
  // 4 s of countdown, then the rewarded interstitial pays through the ad manager.
  s.Run(6);
  EXPECT_EQ(Shows(s, platform::AdFormat::RewardedInterstitial), 1u);
  EXPECT_EQ(s.Cash(), 2000);
  EXPECT_FALSE(s.DoubleRewardOffer().activeSelf());
  EXPECT_TRUE(s.Ads().justRewarded);

  // The video does run, as the count of 1 shows, but the double reward was already paid, so cash
  // stays at 2000.
  s.manager->ShowRewardedAd(game::RewardedPurpose::DoubleReward);
  s.Run(2);
  EXPECT_EQ(Shows(s, platform::AdFormat::Rewarded), 1u);
  EXPECT_EQ(s.Cash(), 2000);
}

TEST(AdMobCallBack, RewardedPurposesOfTheGameScene) {
  struct Case {
    int purpose;
    int cashAdded;
    bool skipped;
  };
  // Purpose 1 pays, 40 + 500 = 540. Purpose 5 skips mission 6 by unlocking 7 and going to the
  // Menu. Purpose 8 is unknown, so it changes neither cash nor scene, though the reward flag is
  // cleared all the same.
  const Case cases[] = {{1, 500, false}, {5, 0, true}, {8, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.purpose);
    FlightResultScene s(6);
    GameData::SetTotalCash(40);
    s.manager->MissionFailed();
    s.Run(2.1);
    s.Ads().rewardAdIndex = c.purpose;
    // Set by hand in place of a paid video. The reaction must clear it, or the next closed video
    // would count as paid.
    s.Ads().rewardEarned = true;
    s.reactions->RewardedAdClosed();
    EXPECT_FALSE(s.Ads().rewardEarned);
    EXPECT_EQ(s.Cash(), 40 + c.cashAdded);
    EXPECT_EQ(GameData::GetMissionUnlocked(7), c.skipped ? 1 : 0);
    s.Run(0.3);
    EXPECT_EQ(s.SceneName(), c.skipped ? "Menu" : "Game");
  }
}

TEST(AdMobCallBack, AVideoThatDidNotPayGrantsNothing) {
  FlightResultScene s(6);
  // Purpose 1 pays 500 when earned, so a balance of 0 shows that the flag decided.
  s.Ads().rewardAdIndex = 1;
  s.Ads().rewardEarned = false;
  s.reactions->RewardedAdClosed();
  EXPECT_EQ(s.Cash(), 0);
  EXPECT_FALSE(s.Ads().rewardEarned);
}

}  // namespace
