/*
 * Checks the cash label and the ad requests that DisplayCash makes from the menu. A test opens the
 * menu, asks for an ad with a purpose, runs the clock past the simulated video and then looks at
 * the balance, the panels and the ads actually shown. AdMenuScene adds the ad network, the ad
 * manager and a recording reaction to the plain menu scene. The order matters: an ad can be shown
 * only once the network has started and loaded it, which is why most tests begin with OpenReady()
 * and one deliberately does not.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Toggle.h"
#include "game/frontend/DisplayCash.h"
#include "game/frontend/MenuTestScene.h"
#include "game/frontend/SettingsController.h"
#include "game/missions/MissionData.h"
#include "game/progress/GameData.h"
#include "game/services/AdMobCallBack.h"
#include "game/services/FirebaseInit.h"
#include "game/services/GoogleAdMobController.h"
#include "game/ui/NumberFormat.h"
#include "platform/Platform.h"

using game::DisplayCash;
using game::GameData;
using game::GoogleAdMobController;
using game::MissionData;
using platform::AdFormat;

namespace {

/// The menu scene's own ad reaction, with its interstitials recorded instead of acted on: the
/// garage and the settings screen those lead to are not in this scene.
struct MenuReactions : game::AdMobCallBack {
  std::vector<int> interstitials;
  // Notes the purpose number that the ad manager holds when the ad closes, so a test can match the
  // close to its request.
  void InterstialAdClosed() override {
    interstitials.push_back(GoogleAdMobController::instance->interstitialAdVal);
  }
};

platform::PlatformSettings AdSettings() {
  platform::PlatformSettings settings;
  settings.ads.liveUnits = {.appOpen = "app-open",
                            .banner = "banner",
                            .interstitial = "interstitial",
                            .rewarded = "rewarded",
                            .rewardedInterstitial = "rewarded-interstitial"};
  settings.ads.pushApplicationId = "6f1c2a9e-4b7d-4e21-9c3a-8d5e0f7b1a24";
  return settings;
}

/// The menu scene with the simulated ad network behind it (initialisation 0.25 s, loads
/// 0.5 s, full-screen ads 1 s on screen, every reward granted), the ad manager kept across
/// loads and the scene's reaction.
struct AdMenuScene : menu_test::MenuScene {
  platform::Platform platform{t.engine, AdSettings()};
  MenuReactions* reactions = nullptr;

  /// Opens the menu and lets the network load its ads.
  void OpenReady() {
    // Initialisation and loading take 0.25 + 0.5 = 0.75 s, so 1.5 s leaves ample room.
    Open();
    t.runFor(1.5);
  }
  int Shows(AdFormat format) {
    const auto& shows = platform.simulatedAds().shows();
    return static_cast<int>(std::count_if(shows.begin(), shows.end(),
                                          [&](const auto& s) { return s.format == format; }));
  }

 protected:
  void Extend(engine::Engine& e) override {
    e.createObject("Analytics").addComponent<game::FirebaseInit>();
    // Points at the reaction made by the latest build of the scene.
    reactions = &e.createObject("AdMobCallBack").addComponent<MenuReactions>();
    // The ad manager outlives a reload. Without this return a second Open() would create another
    // one with its own listeners.
    if (GoogleAdMobController::instance.get()) return;
    auto& ads = e.createObject("Ads").addComponent<GoogleAdMobController>();
    // The manager listens to its own close events, which is how a finished ad gets from the
    // network's side to the handling of its purpose.
    ads.InterstitialAds.CloseAdCallBack.addListener(ads, &GoogleAdMobController::InterstitialReady);
    ads.RewardedAds.CloseAdCallBack.addListener(ads, &GoogleAdMobController::RewardReady);
  }
};

TEST(DisplayCash, ShowsTheBalanceWhenItStartsAndEveryChangeAfter) {
  menu_test::MenuScene s;
  // Written straight to the preferences before the scene opens, so the label must read the saved
  // balance when it starts.
  s.t.prefs->setInt("TotalCash", 1234);
  s.Open();
  EXPECT_EQ(DisplayCash::Agent.get(), s.cash);
  EXPECT_EQ(s.cashLabel->text(), game::FormatThousands(1234));
  // No frame runs between this change and the check, so the label has to be updated within the
  // call.
  GameData::SetTotalCash(9876543);
  EXPECT_EQ(s.cashLabel->text(), game::FormatThousands(9876543));
  // The checks above use the formatter on both sides. This fixed string tests the grouping itself.
  EXPECT_EQ(game::FormatThousands(9876543, {}), "9,876,543");
}

TEST(DisplayCash, ARewardedVideoForFiveHundredShowsTheNewBalanceAtOnce) {
  AdMenuScene s;
  GameData::SetTotalCash(700);
  s.OpenReady();
  s.cash->ShowRewardedAd(game::RewardedPurpose::Cash);
  // The video is on screen for 1 s, so it has closed by now and 700 + 500 = 1200 must be in the
  // balance.
  s.t.runFor(1.5);
  EXPECT_EQ(s.Shows(AdFormat::Rewarded), 1);
  EXPECT_EQ(GameData::GetTotalCash(), 1200);
  EXPECT_EQ(s.cashLabel->text(), game::FormatThousands(1200));
}

TEST(DisplayCash, TheDailyRewardVideoPaysTheDailyRewardOnceItHasPaidOut) {
  AdMenuScene s;
  s.OpenReady();
  ASSERT_TRUE(s.DailyRewardOffered());
  s.cash->ShowRewardedAd(game::RewardedPurpose::DailyReward);
  // Half of the 1 s video. A reward paid on request instead of on completion would show up here.
  s.t.runFor(0.5);
  EXPECT_EQ(GameData::GetTotalCash(), 0) << "nothing while the video plays";
  s.t.runFor(1.0);
  // The test fixes only the range of the daily reward, 500 to 999, not an exact amount.
  EXPECT_GE(GameData::GetTotalCash(), 500);
  EXPECT_LE(GameData::GetTotalCash(), 999);
  EXPECT_TRUE(s.DailyRewardWithdrawn());

  // Builds the menu again, so the withdrawn offer has to come from the save and not from the old
  // objects.
  s.Open();
  EXPECT_TRUE(s.DailyRewardWithdrawn()) << "the claim was saved";
  EXPECT_EQ(s.Errors(), std::vector<std::string>{});
}

TEST(DisplayCash, WithoutALoadedVideoNothingIsPaid) {
  AdMenuScene s;
  s.Open();  // the network has not answered yet
  s.cash->ShowRewardedAd(game::RewardedPurpose::DailyReward);
  // Long enough for an ad to finish loading in the meantime, which shows that a request made too
  // early is dropped and not played later.
  s.t.runFor(2);
  EXPECT_EQ(s.Shows(AdFormat::Rewarded), 0);
  EXPECT_EQ(GameData::GetTotalCash(), 0);
  EXPECT_TRUE(s.DailyRewardOffered());
}

TEST(DisplayCash, TheMissionBonusVideoLeadsOnToTheGarage) {
  AdMenuScene s;
  s.OpenReady();
  s.menu->TouchToStartGame();
  // The level panel must really be open first, or its being closed at the end would prove nothing.
  ASSERT_TRUE(s.levels->activeSelf());
  s.cash->ShowRewardedAd(game::RewardedPurpose::MissionBonus);
  s.t.runFor(1.5);
  EXPECT_TRUE(MissionData::BonusClaimed);
  EXPECT_TRUE(s.garage->activeSelf());
  EXPECT_FALSE(s.levels->activeSelf());
}

TEST(DisplayCash, MenuInterstitialsGoThroughTheAdManager) {
  // The raw number goes in as the purpose and must come back unchanged from the manager when the
  // ad closes.
  for (int purpose : {5, 6}) {
    SCOPED_TRACE(purpose);
    AdMenuScene s;
    s.OpenReady();
    s.cash->ShowInterstitialAD(static_cast<game::InterstitialPurpose>(purpose));
    s.t.runFor(1.5);
    EXPECT_EQ(s.Shows(AdFormat::Interstitial), 1);
    EXPECT_EQ(s.reactions->interstitials, std::vector<int>{purpose});
  }
}

TEST(DisplayCash, TheMissionPanelPurposeOpensItAtOnceWithoutAnAd) {
  AdMenuScene s;
  s.OpenReady();
  // The settings screen's controls, with the options the menu scene gives them.
  auto& screen = s.t.engine.createObject("Settings");
  // Off while its controls are attached, so the settings screen becomes active with its fields
  // set.
  screen.setActive(false);
  auto& settings = screen.addComponent<game::SettingsController>();
  settings.MusicToggle = screen.createChild("Music").addComponent<engine::Toggle>();
  settings.VibrationToggle = screen.createChild("Vibration").addComponent<engine::Toggle>();
  auto list = [&](const char* name, std::vector<std::string> options) {
    return &screen.createChild(name).addComponent<engine::Dropdown>(std::move(options));
  };
  settings.UnitsDropDown = list("Units", {"km/h", "mph", "kn"});
  settings.ControlDropDown = list("Controls", {"Buttons", "Joystick"});
  settings.LayoutDropDown = list("Layout", {"Left", "Right"});
  settings.QualityDropDown = list("Quality", {"High", "Medium", "Low"});
  settings.ControlTypeDropDown = list("ControlType", {"A", "B"});
  auto& missionPanel = s.t.engine.createObject("PlayMission");
  missionPanel.setActive(false);
  settings.PlayMissionGUI = missionPanel;
  screen.setActive(true);
  s.t.run(1);

  s.cash->ShowInterstitialAD(game::InterstitialPurpose::MissionPanel);
  // Checked before any time passes: the panel does not wait for an ad.
  EXPECT_TRUE(missionPanel.activeSelf());
  s.t.runFor(1.5);
  // An interstitial had time to load in OpenReady(), so none being shown is a choice and not a
  // lack of ads. The wait also rules out a late one.
  EXPECT_EQ(s.Shows(AdFormat::Interstitial), 0);
  EXPECT_EQ(s.reactions->interstitials, std::vector<int>{});
  EXPECT_EQ(s.Errors(), std::vector<std::string>{});
}

}  // namespace
