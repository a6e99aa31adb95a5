/*
 * Builds the settings screen in a small menu scene with working ad services and clicks its buttons
 * to see which panels open and close, and when. The fixture loads that scene and opens the screen
 * before each test, then the test clicks and runs frames. A separate test builds the screen on a
 * bare canvas, to show which options build() insists on and what a screen with only a loading
 * panel contains.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/SettingsData.h"
#include "content/SettingsScreen.h"
#include "content/Widgets.h"
#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiCanvas.h"
#include "game/frontend/DisplayCash.h"
#include "game/frontend/SettingsController.h"
#include "game/services/AdMobCallBack.h"
#include "game/services/FirebaseInit.h"
#include "game/services/GoogleAdMobController.h"
#include "platform/Platform.h"
#include "support/TestEngine.h"

namespace {

using content::SettingsScreen;

platform::PlatformSettings adAccount() {
  platform::PlatformSettings settings;
  settings.ads =
      content::SettingsData::load(std::string(FERNFLIGHT_DATA_DIR) + "/settings.json").ads;
  return settings;
}

// The screen as the menu scene holds it: closed through the cash display's interstitial, with
// the mission panel behind a level-select control, the ad manager and its reactions.
struct MenuSettings : ::testing::Test {
  // The engine is declared before the platform that is built on it, so it also outlives it.
  testing_support::TestEngine t;
  platform::Platform platform{t.engine, adAccount()};
  SettingsScreen screen;
  engine::SceneObject* missions = nullptr;

  MenuSettings() {
    // The callback runs during loadSceneNow() below and fills `screen` and `missions`; until then
    // they hold nothing usable.
    t.engine.registerScene("Menu", [this](engine::Engine& e) {
      e.createObject("FirebaseInit").addComponent<game::FirebaseInit>();
      auto& ads = e.createObject("AdManager").addComponent<game::GoogleAdMobController>();
      // The scene connects the end of an interstitial to the manager itself, so the close of one
      // ad is followed by InterstitialReady.
      ads.InterstitialAds.CloseAdCallBack.addListener(
          ads, &game::GoogleAdMobController::InterstitialReady);
      e.createObject("AdMobCallBack").addComponent<game::AdMobCallBack>();
      engine::SceneObject& canvas = e.createObject("Canvas");
      canvas.addComponent<engine::UiCanvas>();
      // The cash display and both panels are made before the screen, because build() takes
      // pointers to them in its options.
      auto& cash = canvas.addComponent<game::DisplayCash>();
      cash.CashText = content::label(canvas, "Cash", {0.9f, 0.95f});
      missions = &content::panel(canvas, "PlayMissionGUI");
      engine::SceneObject& loading = content::panel(canvas, "LoadingGUI");
      screen = SettingsScreen::build(canvas, {.back = SettingsScreen::Back::AfterInterstitial,
                                              .playMissionPanel = missions,
                                              .loadingPanel = &loading,
                                              .cash = &cash});
    });
    t.engine.loadSceneNow("Menu");
    t.run(1);
    // The screen is opened by hand after the scene's first frame, and one more frame runs with it
    // open before a test clicks.
    screen.panel->setActive(true);
    t.run(1);
  }

  // The tests stream errors().front() into their messages; that part is evaluated only when the
  // list is not empty, so it never reads from an empty list.
  std::vector<std::string> errors() const { return t.logSink->texts(engine::LogLevel::Error); }
};

TEST_F(MenuSettings, BackClosesTheScreenOnlyAfterTheInterstitial) {
  ASSERT_TRUE(screen.back->click());
  // Read before any frame runs, so the click itself must have set the value.
  EXPECT_EQ(game::GoogleAdMobController::instance->interstitialAdVal, 6);
  EXPECT_TRUE(screen.panel->activeSelf()) << "the ad comes first";
  // Half a second of engine time is enough for the interstitial to come and go, after which both
  // the panel and its background must be off.
  t.runFor(0.5);
  EXPECT_FALSE(screen.panel->activeSelf());
  EXPECT_FALSE(screen.background->activeSelf());
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(MenuSettings, LevelSelectOpensTheMissionPanelAtOnce) {
  // The button exists only because a mission panel was given to build(), so it is checked before
  // use.
  ASSERT_TRUE(screen.levelSelect.get());
  ASSERT_TRUE(screen.levelSelect->click());
  // No frame runs after the click, so the panel has to open within it, without waiting for an ad.
  EXPECT_TRUE(missions->activeSelf());
  EXPECT_TRUE(screen.panel->activeSelf()) << "over the screen";
  EXPECT_FALSE(screen.background->activeSelf()) << "the menu shows no background";
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST(SettingsScreen, RefusesToBuildWithoutWhatItsControlsNeed) {
  testing_support::TestEngine t;
  engine::SceneObject& canvas = t.engine.createObject("Canvas");
  engine::SceneObject& loading = canvas.createChild("LoadingGUI");
  engine::SceneObject& missions = canvas.createChild("PlayMissionGUI");
  struct Case {
    const char* what;
    SettingsScreen::Options options;
  };
  // Each case lacks one thing. The last two do pass a loading panel, so their exception can only
  // come from the absent cash display.
  const Case cases[] = {
      {"no loading panel", {}},
      {"closing after an interstitial without the cash display",
       {.back = SettingsScreen::Back::AfterInterstitial, .loadingPanel = &loading}},
      {"a mission panel without the cash display",
       {.playMissionPanel = &missions, .loadingPanel = &loading}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THROW(SettingsScreen::build(canvas, c.options), engine::ContentError);
  }
  // The flight scene's screen needs only its loading panel, and has no level select.
  SettingsScreen flight = SettingsScreen::build(canvas, {.loadingPanel = &loading});
  // Without a mission panel in the options there is nothing for a level select to open, and the
  // reference stays empty.
  EXPECT_EQ(flight.levelSelect.get(), nullptr);
  EXPECT_FALSE(flight.controller->RateGameLink.empty()) << "no links keep the game's own";
  EXPECT_FALSE(flight.controller->MoreGamesLink.empty());
}

}  // namespace
