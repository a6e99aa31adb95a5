#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "content/AircraftData.h"
#include "content/SettingsData.h"
#include "content/menu/MenuScene.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/frontend/EarnController.h"
#include "game/frontend/GarageGUI.h"
#include "game/frontend/LevelsGUI.h"
#include "game/missions/MissionData.h"
#include "game/progress/GameData.h"
#include "game/progress/Preferences.h"
#include "platform/Platform.h"
#include "platform/web/CurlWebRequests.h"
#include "support/LoopbackHttpServer.h"
#include "support/Pictures.h"
#include "support/TestEngine.h"

namespace {

using content::MenuScene;

// The two literals need the explicit std::string, as plain char pointers cannot be joined with +.
std::string dataFile(const char* name) {
  return std::string(FERNFLIGHT_DATA_DIR) + "/" + name;
}

// Takes the ad settings from the settings file and gives the five listed formats the same fill
// rate, 1 for an ad on each request or 0 for none.
platform::PlatformSettings adAccount(bool fill) {
  platform::PlatformSettings settings;
  settings.ads = content::SettingsData::load(dataFile("settings.json")).ads;
  for (auto format :
       {platform::AdFormat::AppOpen, platform::AdFormat::Banner, platform::AdFormat::Interstitial,
        platform::AdFormat::Rewarded, platform::AdFormat::RewardedInterstitial})
    settings.adSimulation.behaviour(format).fillRate = fill ? 1.f : 0.f;
  return settings;
}

// The menu scene as the game ships it: the aircraft and settings files, the simulated ad
// network filling (or not), and an empty "Game" that counts its loads.
struct MenuSceneFixture : ::testing::Test {
  MenuSceneFixture() {
    // June 2026, an hour ahead of UTC.
    t.clock->setUtc(engine::kUnixEpochTicks + 1'780'000'000LL * engine::kTicksPerSecond);
    t.clock->setOffset(engine::kTicksPerHour);
  }

  testing_support::TestEngine t;
  // Built from t.engine, so it has to stay below t; members are built in this order and destroyed
  // in reverse.
  platform::Platform platform{t.engine, adAccount(true)};
  // open() passes these on to the menu, so a test that wants other links has to change them before
  // it calls open().
  content::GameLinks links = content::SettingsData::load(dataFile("settings.json")).links;
  std::vector<content::AircraftData> aircraft =
      content::AircraftData::load(dataFile("aircraft.json")).aircraft;
  std::shared_ptr<MenuScene> menu;
  int gameLoads = 0;

  // Registers both scenes before loading the menu. The menu gets just the name and price of each
  // aircraft, in file order, so indices into aircraft match those of the garage.
  void open(bool developer = false) {
    content::MenuContent content{.aircraft = {}, .links = links, .developer = developer};
    for (const content::AircraftData& a : aircraft)
      content.aircraft.push_back({.name = a.name, .price = a.price});
    menu = MenuScene::registerWith(t.engine, std::move(content));
    t.engine.registerScene("Game", [this](engine::Engine&) { ++gameLoads; });
    reload();
  }
  /// Loads the menu again and runs its first frame.
  void reload() {
    t.engine.loadSceneNow(MenuScene::kSceneName);
    t.run(1);
  }
  /// A player's press, once the control can take it (within 3 s of real time).
  void press(const engine::Ref<engine::Button>& button) {
    // A failed ASSERT leaves only this helper, not the calling test, which carries on with its
    // next line.
    ASSERT_NE(button.get(), nullptr);
    // The limit of 180 frames is 3 s at 60 frames a second. If the control is still not pressable
    // then, the click below reports the failure with the button's path.
    for (int frame = 0; frame < 180 && !button->isPressable(); ++frame)
      t.run(1);
    ASSERT_TRUE(button->click()) << button->object().path();
    // One frame lets the press take effect, yet is too short for an ad to play out; several tests
    // check the state in between.
    t.run(1);
  }
  /// The time a player gives a video or an interstitial to play out.
  void watch() { t.runFor(3); }
  /// Into the garage for `mission`, past touch to start and the summary.
  void toGarage(int mission = 0) {
    // Starts from the main menu, so call it right after open() or reload(). The mission has to be
    // unlocked, or its button never becomes pressable.
    press(menu->touchToStart);
    press(menu->missionButtons.at(static_cast<size_t>(mission)));
    press(menu->summaryPlay);
  }
  // A reference to nothing counts as not shown, so an expectation of false also holds for an
  // object that was destroyed or never built.
  bool shown(const engine::Ref<engine::SceneObject>& o) const {
    return o.get() && o->activeInHierarchy();
  }
  // Tells only whether the button is visible; a visible button may still refuse a press.
  bool shown(const engine::Ref<engine::Button>& b) const {
    return b.get() && b->object().activeInHierarchy();
  }
  std::vector<std::string> errors() const { return t.logSink->texts(engine::LogLevel::Error); }
};

TEST_F(MenuSceneFixture, AFreshSaveIsWelcomedOnceAndOfferedTheDailyRewardThroughAVideo) {
  open();
  EXPECT_TRUE(shown(menu->mainMenu));
  EXPECT_FALSE(shown(menu->levelsPanel));
  EXPECT_FALSE(shown(menu->developerControls)) << "only with the developer flag";
  ASSERT_TRUE(shown(menu->welcomePopup)) << "the first menu start of a save";

  press(menu->claimWelcome);
  EXPECT_EQ(game::GameData::GetTotalCash(), 500);
  EXPECT_FALSE(shown(menu->welcomePopup));
  EXPECT_EQ(menu->cashLabel->text(), "500");

  press(menu->dailyReward);
  watch();
  // Takes off the 500 of the welcome gift, which leaves the daily reward alone: a total of 1200
  // would mean a reward of 700.
  int daily = game::GameData::GetTotalCash() - 500;
  EXPECT_GE(daily, 500);
  EXPECT_LE(daily, 999);
  EXPECT_FALSE(menu->dailyReward->interactable());

  // Back at the menu later: no second welcome, and the reward waits for its 24 hours.
  reload();
  EXPECT_FALSE(shown(menu->welcomePopup));
  EXPECT_FALSE(menu->dailyReward->interactable());
  EXPECT_TRUE(errors().empty()) << errors().front();
}

// Looks for controls that nobody listens to. The developer flag is set so that the developer
// controls are part of the menu under test.
TEST_F(MenuSceneFixture, EveryControlOfEveryScreenIsBound) {
  open(true);
  std::vector<engine::Button*> buttons;
  std::vector<engine::Toggle*> toggles;
  std::vector<engine::Dropdown*> lists;
  for (engine::SceneObject* root : t.engine.roots()) {
    root->getComponentsInChildren(buttons, true);
    root->getComponentsInChildren(toggles, true);
    root->getComponentsInChildren(lists, true);
  }
  // Without a lower bound, a search that found nothing would pass the loop below.
  EXPECT_GT(buttons.size(), 40u);
  for (engine::Button* b : buttons)
    EXPECT_GT(b->onClick.listenerCount(), 0u) << b->object().path();
  ASSERT_EQ(toggles.size(), 2u);
  // Either event will do for a toggle, so the listeners of both are added up.
  for (engine::Toggle* toggle : toggles)
    EXPECT_GT(toggle->onValueChanged.listenerCount() + toggle->onClick.listenerCount(), 0u)
        << toggle->object().path();
  ASSERT_EQ(lists.size(), 5u);
  for (engine::Dropdown* list : lists)
    EXPECT_GT(list->onValueChanged.listenerCount(), 0u) << list->object().path();
}

// The menu with the ad network filling interstitials, or not.
struct MenuWithInterstitials : MenuSceneFixture, ::testing::WithParamInterface<bool> {
  // The base fixture has already set each format to fill; only the interstitials are changed here,
  // before a test opens the menu.
  MenuWithInterstitials() {
    platform.simulatedAds().simulation().interstitial.fillRate = GetParam() ? 1.f : 0.f;
  }
};

// Runs each TEST_P once with false and once with true, and names the runs NotFilled and Filled.
INSTANTIATE_TEST_SUITE_P(Fill, MenuWithInterstitials, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& fill) {
                           return fill.param ? "Filled" : "NotFilled";
                         });

TEST_P(MenuWithInterstitials, TouchToStartLeadsThroughTheSummaryAndTheGarageIntoTheFlight) {
  bool fill = GetParam();
  {
    open();
    t.runFor(1);  // the ad network answers its first requests
    // Missions 1 and 2 are opened and 3 is left alone, so the list has both an open mission to
    // press and a locked one to check.
    game::GameData::SetMissionUnlocked(1);
    game::GameData::SetMissionUnlocked(2);

    press(menu->touchToStart);
    EXPECT_TRUE(shown(menu->levelsPanel));
    EXPECT_FALSE(shown(menu->mainMenu));
    EXPECT_EQ(menu->levels->MissionPageIndex, 0);
    EXPECT_FALSE(menu->missionButtons[3]->isPressable()) << "mission 3 is locked";

    press(menu->missionButtons[2]);
    EXPECT_TRUE(shown(menu->summaryPanel));
    EXPECT_EQ(game::GameData::CurrentMission, 2);
    ASSERT_NE(menu->summary.get(), nullptr);

    press(menu->summaryPlay);
    ASSERT_TRUE(shown(menu->garagePanel));
    EXPECT_FALSE(shown(menu->levelsPanel));
    EXPECT_EQ(menu->garage->CurrentIndex, 0);
    EXPECT_TRUE(shown(menu->choose)) << "aircraft 0 is always owned";

    // Other ads may have been shown by now, so only the difference from this count is tested.
    size_t showsBefore = platform.simulatedAds().shows().size();
    press(menu->choose);
    // press() has run a single frame, so the load must not have happened yet, whether or not an ad
    // is available.
    EXPECT_EQ(gameLoads, 0) << "the flight waits for its interstitial";
    watch();
    EXPECT_EQ(gameLoads, 1);
    // Without an ad the flight still starts once, but no show is recorded.
    EXPECT_EQ(platform.simulatedAds().shows().size() - showsBefore, fill ? 1u : 0u);
    EXPECT_EQ(game::GameData::CurrentAircraft, 0);
  }
}

TEST_F(MenuSceneFixture, TheGarageShowsAndSellsTheAircraftOfTheAircraftFile) {
  open();
  int price = aircraft.at(1).price;
  // A price above zero keeps price - 1 from going negative and makes the first attempt fall short
  // by exactly one.
  ASSERT_GT(price, 0);
  game::GameData::SetTotalCash(price - 1);
  toGarage();
  press(menu->nextAircraft);
  EXPECT_EQ(menu->garage->CurrentIndex, 1);
  EXPECT_EQ(menu->garage->AircraftNameText->text(), aircraft[1].name);
  EXPECT_FALSE(shown(menu->choose));

  press(menu->buy);
  // The refused purchase leaves the aircraft locked; the next attempt, with the exact price, must
  // succeed and leave no cash.
  EXPECT_EQ(game::GameData::GetAircraftUnlocked(1), 0) << "one short of the price";
  game::GameData::SetTotalCash(price);
  press(menu->buy);
  EXPECT_EQ(game::GameData::GetAircraftUnlocked(1), 1);
  EXPECT_EQ(game::GameData::GetTotalCash(), 0);
  EXPECT_TRUE(shown(menu->choose));
  EXPECT_FALSE(shown(menu->buy));
}

TEST_F(MenuSceneFixture, ATrialVideoLendsALockedAircraftUntilTheMenuIsLoadedAgain) {
  open();
  // Gives the ad network a second to answer, so that a video is ready when the trial is asked for.
  t.runFor(1);
  toGarage();
  press(menu->nextAircraft);
  press(menu->tryAircraft);
  watch();
  EXPECT_TRUE(shown(menu->choose)) << "on trial for this visit";
  // The trial lets the aircraft be chosen without marking it as unlocked in the save, which is why
  // a reload can end it.
  EXPECT_EQ(game::GameData::GetAircraftUnlocked(1), 0);

  reload();
  toGarage();
  press(menu->nextAircraft);
  EXPECT_FALSE(shown(menu->choose)) << "every trial ends with the visit";
}

TEST_F(MenuSceneFixture, TheMissionBonusVideoOpensTheGarageWithTheBonusClaimed) {
  open();
  t.runFor(1);
  press(menu->touchToStart);
  press(menu->missionButtons[0]);
  press(menu->summaryBonus);
  // Only one frame has passed since the press, so the video is still playing and the garage must
  // not be open yet.
  EXPECT_TRUE(shown(menu->levelsPanel)) << "until the video has paid";
  watch();
  EXPECT_TRUE(shown(menu->garagePanel));
  EXPECT_FALSE(shown(menu->levelsPanel));
  EXPECT_TRUE(game::MissionData::BonusClaimed);
}

// Runs with and without an available interstitial. Both runs must keep the panel for the first
// moments and close it in the end, so a missing ad cannot trap the player in the settings.
TEST_P(MenuWithInterstitials, TheMenuSettingsCloseAfterTheirInterstitial) {
  {
    open();
    t.runFor(1);
    press(menu->openSettings);
    ASSERT_TRUE(shown(menu->settings.panel));
    press(menu->settings.back);
    t.runFor(0.05);
    EXPECT_TRUE(shown(menu->settings.panel)) << "the interstitial comes first";
    watch();
    EXPECT_FALSE(shown(menu->settings.panel));
  }
}

TEST_F(MenuSceneFixture, TheDeveloperControlsOpenMissionsAndAircraftWithoutPlaying) {
  open(true);
  ASSERT_TRUE(shown(menu->developerControls));
  // A fresh save has no mission open until the selection first opens: the first press opens
  // mission 0, the next mission 1.
  press(menu->unlockNextMission);
  press(menu->unlockNextMission);
  EXPECT_EQ(game::GameData::GetMissionUnlocked(1), 1);
  // Checks that the second press moved on by one mission and no further.
  EXPECT_EQ(game::GameData::GetMissionUnlocked(2), 0);
  press(menu->unlockEverything);
  EXPECT_EQ(game::GameData::GetMissionUnlocked(15), 1);
  EXPECT_EQ(game::GameData::GetAircraftUnlocked(10), 1);
}

TEST_F(MenuSceneFixture, ASavedSoundOffAndLowQualityHoldFromTheStart) {
  // Both values are saved before open(), since the point is that the menu applies them by itself
  // when it starts.
  game::GameData::SetMasterVolume(0);
  game::GameData::SetDefaultQuality(2);
  open();
  EXPECT_EQ(engine::audio().volume(), 0.f) << "before the settings screen was ever shown";
  // The saved quality number is not the device level: a saved 2 must arrive as level 0.
  EXPECT_EQ(engine::device().qualityLevel(), 0);
}

TEST_F(MenuSceneFixture, ResetFromTheMenuSettingsStartsTheSaveAfresh) {
  open();
  press(menu->claimWelcome);
  // From here on cash, an aircraft, a follow reward and the sound are all moved away from their
  // fresh values, so that each one shows whether the reset reached it.
  game::GameData::SetTotalCash(5000);
  game::GameData::SetAircraftUnlocked(4);
  game::EarnController::SetTwitterFollowClicked("true");
  press(menu->openSettings);
  ASSERT_TRUE(menu->settings.music->click());
  ASSERT_EQ(game::GameData::GetMasterVolume(), 0);

  press(menu->settings.reset);
  // The first build came from open(), the second from the reset itself; the test never calls
  // reload().
  EXPECT_EQ(menu->builds, 2) << "the menu was loaded again";
  EXPECT_EQ(engine::time().timeScale(), 1.f);
  EXPECT_EQ(game::GameData::GetTotalCash(), 0);
  EXPECT_EQ(game::GameData::GetAircraftUnlocked(4), 0);
  // The follow flag is kept as text, so a fresh save reads as the string false and not as a bool.
  EXPECT_EQ(game::EarnController::GetTwitterFollowClicked(), "false");
  EXPECT_EQ(engine::audio().volume(), 1.f);
  EXPECT_FALSE(shown(menu->settings.panel));
  EXPECT_TRUE(shown(menu->welcomePopup)) << "a new save is welcomed again";
}

TEST_F(MenuSceneFixture, ReturningForTheMissionListOpensItAtOnce) {
  open();
  // Set after the first load, so only the reload below can act on it.
  game::Preferences::SetMissionsScreen(true);
  reload();
  EXPECT_TRUE(shown(menu->levelsPanel));
  EXPECT_FALSE(shown(menu->mainMenu));
  // The request is used up when the menu reads it; left set, it would skip the main menu on later
  // loads too.
  EXPECT_FALSE(game::Preferences::MissionsScreen());
}

TEST_F(MenuSceneFixture, TheLinksOfThePromptsAndPromotionsAreTheSettingsFileS) {
  // Serves the icon and the game list from this machine, so the fetches need no outside network.
  testing_support::LoopbackHttpServer server{{
      {"/icon.png", {.body = testing_support::TinyPng(2, 2, 0, 128, 255)}},
      {"/games.xml",
       {.body = "<FernhollowGames><GlobalAds><Games/></GlobalAds></FernhollowGames>"}},
  }};
  // Declared after the server, so it is destroyed before it and no request outlives the server.
  platform::CurlWebRequests web{t.engine, {.timeoutSeconds = 2}};
  // The two addresses are replaced before open(), because the menu receives its links there.
  links.iconAdImage = server.url("/icon.png");
  links.iconAdDocument = server.url("/games.xml");
  open();
  // A reference to the device's own list, so each link opened later shows up in it without asking
  // again.
  const std::vector<std::string>& opened = t.engine.device().openedUrls();

  press(menu->openRate);
  // Star n sits at index n - 1. Pressing 2 and then 5 checks that the last choice counts, as five
  // stars lead to the store.
  for (int n : {2, 5})
    press(menu->stars.at(static_cast<size_t>(n - 1)));
  press(menu->rateSubmit);
  t.runFor(0.2);
  // back() below needs at least one opened link; on failure the first logged error is shown if
  // there is one.
  ASSERT_FALSE(opened.empty()) << (errors().empty() ? "" : errors().front());
  EXPECT_EQ(opened.back(), links.storeAndroid) << "five stars go to the store page";
  EXPECT_FALSE(shown(menu->ratePopup));

  press(menu->openEarn);
  press(menu->earnActive.at(0));
  EXPECT_EQ(opened.back(), links.facebook);
  // The welcome gift was never claimed in this test, so the 100 can only come from the link just
  // followed.
  EXPECT_EQ(game::GameData::GetTotalCash(), 100);
  EXPECT_FALSE(shown(menu->earnActive[0]));
  EXPECT_TRUE(shown(menu->earnInactive[0]));
  press(menu->earnBack);

  for (size_t i = 0; i < menu->promotions.size(); ++i) {
    press(menu->promotions[i]);
    EXPECT_EQ(opened.back(), links.otherGames.at(i).android);
  }

  press(menu->openHouseAds);
  // Opening the house ads fetches the icon ad.
  for (int i = 0; i < 4; ++i) {
    // Waiting finishes the transfers and the frame after it hands their results to the game, which
    // may then ask for more; hence several rounds.
    ASSERT_TRUE(web.waitIdle(std::chrono::seconds(5)));
    t.run(1);
  }
  // Compares the whole list, so a repeated request, an extra one or another order fails as well.
  EXPECT_EQ(server.paths(), (std::vector<std::string>{"/icon.png", "/games.xml"}));
  press(menu->houseAdSlots.at(1));
  EXPECT_EQ(opened.back(), links.otherGames.at(1).android);
  press(menu->houseAdsClose);
  // Gives the panel half a second to close before it is checked.
  t.runFor(0.5);
  // A null reference means the panel was destroyed and not just hidden.
  EXPECT_EQ(menu->houseAdsPanel.get(), nullptr) << "closed for this visit";
  EXPECT_FALSE(shown(menu->openHouseAds));
}

}  // namespace
