/*
 * Builds a complete settings screen in a menu scene and in a flight scene, then checks what it
 * shows, stores and applies. Stored values go in before the scene opens, because the screen reads
 * them as it starts; after that the tests press the real widgets, whose events lead to the
 * handlers, and read back the preferences, audio volume, quality level or HUD. The preferences
 * belong to each test's engine, while the current mission and aircraft are static and have to be
 * cleared between tests. The later tests follow the reset and the tutorial replay through their
 * scene loads.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Toggle.h"
#include "game/flight/GUIManager.h"
#include "game/flight/TestHud.h"
#include "game/frontend/SettingsController.h"
#include "game/progress/GameData.h"
#include "game/progress/Preferences.h"
#include "game/services/FirebaseInit.h"
#include "game/services/GoogleAdMobController.h"
#include "platform/Platform.h"
#include "support/TestEngine.h"

using game::GameData;
using game::Preferences;
using game::SettingsController;
using testing_support::TestEngine;

namespace {

platform::PlatformSettings AdSettings() {
  platform::PlatformSettings s;
  s.ads.pushApplicationId = "6f1c2a9e-4b7d-4e21-9c3a-8d5e0f7b1a24";
  return s;
}

/// Both scenes hold the settings screen as content builds it: the ad manager, the settings
/// panel (carrying the component, open unless `startClosed`) with its two toggles and five
/// lists bound to their handlers, the background, mission and loading panels (all off). "Game"
/// also holds the cockpit HUD.
struct SettingsScene {
  TestEngine t;
  platform::Platform platform{t.engine, AdSettings()};
  SettingsController* settings = nullptr;
  engine::SceneObject* panel = nullptr;
  engine::Toggle* music = nullptr;
  engine::Toggle* vibration = nullptr;
  engine::Dropdown* units = nullptr;
  engine::Dropdown* controls = nullptr;
  engine::Dropdown* layout = nullptr;
  engine::Dropdown* quality = nullptr;
  engine::Dropdown* controlType = nullptr;
  engine::SceneObject* bg = nullptr;
  engine::SceneObject* missions = nullptr;
  engine::SceneObject* loading = nullptr;
  // Empty in the menu scene. It is optional so that a reload can drop the old HUD and build a new
  // one in the same member.
  std::optional<flight_test::TestHud> hud;
  // Must be set before `open`, because `Build` reads it while the scene loads.
  bool startClosed = false;
  // Counts builds of both "Menu" and "Game", so a reload of the same scene shows up even though
  // its name does not change.
  int loads = 0;

  // The run's fields outlive the scene; the next test starts from a fresh run.
  ~SettingsScene() {
    GameData::CurrentMission = 0;
    GameData::CurrentAircraft = 0;
    GameData::LastPlaneUnlock = 0;
  }
  SettingsScene() {
    t.engine.registerScene("Splash", [](engine::Engine&) {});
    t.engine.registerScene("Menu", [this](engine::Engine& e) { Build(e, false); });
    t.engine.registerScene("Game", [this](engine::Engine& e) { Build(e, true); });
  }

  void Build(engine::Engine& e, bool flight) {
    ++loads;
    e.createObject("Analytics").addComponent<game::FirebaseInit>();
    e.createObject("AdManager").addComponent<game::GoogleAdMobController>();
    // The HUD helper of the previous scene goes first; a menu build then leaves the member empty,
    // a flight build fills it again for the new scene.
    hud.reset();
    if (flight) {
      hud.emplace(e);
      hud->show();
    }

    auto& canvas = e.createObject("Canvas");
    bg = &canvas.createChild("BG");
    bg->setActive(false);
    panel = &canvas.createChild("Settings");
    // The tests choose entries by index, so the order of the options matters: "MPH" is 1 in Units
    // and "Low" is 2 in Quality.
    auto list = [&](const char* name, std::vector<std::string> options) {
      return &panel->createChild(name).addComponent<engine::Dropdown>(std::move(options));
    };
    music = &panel->createChild("Sound").addComponent<engine::Toggle>();
    vibration = &panel->createChild("Vibration").addComponent<engine::Toggle>();
    units = list("Units", {"KM/H", "MPH", "KN"});
    controls = list("Controls", {"Buttons", "Joystick"});
    layout = list("Layout", {"Left", "Right"});
    quality = list("Quality", {"High", "Medium", "Low"});
    controlType = list("ControlType", {"Type A", "Type B"});
    missions = &canvas.createChild("PlayMission");
    missions->setActive(false);
    loading = &canvas.createChild("Loading");
    loading->setActive(false);

    // Switching the panel off before the component is added delays the component's start, so
    // `Agent` stays null until the panel is first opened.
    if (startClosed) panel->setActive(false);
    settings = &panel->addComponent<SettingsController>();
    // All references are bound inside the build callback; `open` runs the first frame after it
    // returns, so the screen finds every widget in place.
    settings->MusicToggle = music;
    settings->VibrationToggle = vibration;
    settings->UnitsDropDown = units;
    settings->ControlDropDown = controls;
    settings->LayoutDropDown = layout;
    settings->QualityDropDown = quality;
    settings->ControlTypeDropDown = controlType;
    settings->SettingsGUI = panel;
    settings->BG = bg;
    settings->PlayMissionGUI = missions;
    settings->LoadingGUI = loading;

    music->onValueChanged.addListener(*settings, &SettingsController::OnToggleMasterVolume);
    // Vibration listens to the click and not to the value, since its handler flips the stored
    // value whatever the toggle showed. Sound follows the value itself.
    vibration->onClick.addListener(*settings, &SettingsController::OnToggleVibration);
    units->onValueChanged.addListener(*settings, &SettingsController::OnUnitsValuChanged);
    controls->onValueChanged.addListener(*settings, &SettingsController::OnControlValuChanged);
    layout->onValueChanged.addListener(*settings, &SettingsController::OnLayoutValuChanged);
    quality->onValueChanged.addListener(*settings, &SettingsController::OnQualityValuChanged);
    controlType->onValueChanged.addListener(*settings,
                                            &SettingsController::OnControlTypeValuChanged);
  }

  void open(const char* scene) {
    t.engine.loadSceneNow(scene);
    // One frame after the load lets the new components start before a test reads the widgets.
    t.run(1);
  }
  std::string scene() { return t.engine.scene().name(); }
  std::vector<std::string> errors() const { return t.logSink->texts(engine::LogLevel::Error); }
};

TEST(SettingsController, ShowsTheStoredValuesWhenCreated) {
  struct Shown {
    bool sound;
    float volume;
    bool vibration;
    int units, controls, layout, quality, qualityLevel, controlType;
    // Comparing whole rows lets one expectation cover the widgets, the audio volume and the
    // engine's quality level together. The rows below are positional, so a new field has to be
    // added in the same place in each of them.
    bool operator==(const Shown&) const = default;
  };
  struct Case {
    const char* what;
    std::function<void()> store;
    Shown shown;
  };
  // Shown values are not always the stored ones. Controls are stored as 1 for buttons and 2 for
  // joystick but listed as 0 and 1, and a stored 0 is also listed as 1. The quality level runs
  // against the list: stored 0 gives level 2, 1 gives 1 and 2 gives 0. Sound counts as on just for
  // a stored 1, and vibration just for an exact "YES".
  const Case cases[] = {
      {"fresh store", [] {}, {true, 1, true, 0, 0, 0, 0, 2, 0}},
      {"every value changed",
       [] {
         GameData::SetMasterVolume(0);
         GameData::SetDefaultVibration("NO");
         GameData::SetDefaultUnits(2);
         GameData::SetDefaultControls(2);
         GameData::SetDefaultLayout(1);
         GameData::SetDefaultQuality(1);
         GameData::SetDefaultControlType(1);
       },
       {false, 0, false, 2, 1, 1, 1, 1, 1}},
      {"tilt, lowest quality, vibration in lower case",
       [] {
         GameData::SetDefaultControls(0);
         GameData::SetDefaultQuality(2);
         GameData::SetDefaultVibration("yes");
       },
       {true, 1, false, 0, 1, 0, 2, 0, 0}},
      {"a sound value other than 1 and an unknown quality",
       [] {
         GameData::SetMasterVolume(2);
         GameData::SetDefaultQuality(7);
       },
       // The list can only show its last entry; the engine keeps the level it had.
       {false, 0, true, 0, 0, 0, 2, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The scene helper has to exist before `store` runs, because its engine holds the preferences
    // being written. Nothing reads them until `open`.
    SettingsScene s;
    c.store();
    // Starting at level 1 makes the unknown quality visible: a stored 7 leaves this 1 alone, while
    // a fresh store moves it to 2 and the lowest quality to 0.
    s.t.engine.device().setQualityLevel(1);
    s.open("Menu");
    const Shown shown{s.music->isOn(),       engine::audio().volume(),
                      s.vibration->isOn(),   s.units->value(),
                      s.controls->value(),   s.layout->value(),
                      s.quality->value(),    s.t.engine.device().qualityLevel(),
                      s.controlType->value()};
    EXPECT_EQ(shown, c.shown);
    EXPECT_NE(game::GoogleAdMobController::instance->bannerView, nullptr)
        << "a banner is asked for at the bottom";
    EXPECT_TRUE(s.errors().empty());
  }
}

TEST(SettingsController, EachChoiceIsStoredAndApplied) {
  using Pick = std::function<void(SettingsScene&)>;
  struct Case {
    const char* what;
    Pick pick;
    // A getter and not a value, so that it is read after the pick has run.
    std::function<int()> stored;
    int expected;
    // Defaults to 2, the level that the opening screen applies for a fresh store, so rows that
    // leave quality alone also check that the level does not move.
    int qualityLevel = 2;
  };
  // Most lists store the chosen index as it is; Controls stores the index plus one, so entry 1 is
  // stored as 2 and entry 0 as 1.
  const Case cases[] = {
      {"units 2", [](SettingsScene& s) { s.units->choose(2); }, GameData::GetDefaultUnits, 2},
      {"joystick", [](SettingsScene& s) { s.controls->choose(1); }, GameData::GetDefaultControls,
       2},
      {"joystick, then buttons",
       [](SettingsScene& s) {
         // The store already reads 1 when fresh. Choosing the joystick first makes it 2, so the
         // final 1 must have been written by the second choice.
         s.controls->choose(1);
         s.controls->choose(0);
       },
       GameData::GetDefaultControls, 1},
      {"right layout", [](SettingsScene& s) { s.layout->choose(1); }, GameData::GetDefaultLayout,
       1},
      {"medium quality", [](SettingsScene& s) { s.quality->choose(1); },
       GameData::GetDefaultQuality, 1, 1},
      {"low quality", [](SettingsScene& s) { s.quality->choose(2); }, GameData::GetDefaultQuality,
       2, 0},
      {"low, then high quality",
       [](SettingsScene& s) {
         // Level 2 is also where the screen starts, so going through low quality, level 0, shows
         // that the way back is applied too.
         s.quality->choose(2);
         s.quality->choose(0);
       },
       GameData::GetDefaultQuality, 0, 2},
      {"control type 1", [](SettingsScene& s) { s.controlType->choose(1); },
       GameData::GetDefaultControlType, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SettingsScene s;
    s.open("Menu");
    c.pick(s);
    EXPECT_EQ(c.stored(), c.expected);
    EXPECT_EQ(s.t.engine.device().qualityLevel(), c.qualityLevel);
    EXPECT_TRUE(s.errors().empty()) << "the menu has no HUD to refresh";
  }
}

TEST(SettingsController, SoundStoresAndSetsTheGlobalVolume) {
  SettingsScene s;
  s.open("Menu");
  struct Step {
    int stored;
    float volume;
    const char* line;
  };
  // A fresh store starts with sound on, so the first click turns it off and the steps read 0, 1,
  // 0.
  for (const Step& step :
       {Step{0, 0, "Set to 0"}, Step{1, 1, "Set to 1"}, Step{0, 0, "Set to 0"}}) {
    SCOPED_TRACE(step.line);
    // Clearing the log drops what startup and earlier steps wrote, which lets the last check
    // demand exactly one line for this click.
    s.t.logSink->clear();
    ASSERT_TRUE(s.music->click());
    EXPECT_EQ(GameData::GetMasterVolume(), step.stored);
    EXPECT_EQ(engine::audio().volume(), step.volume);
    // Comparing the whole list also catches a handler that runs twice for one click.
    EXPECT_EQ(s.t.logSink->texts(engine::LogLevel::Info), std::vector<std::string>{step.line});
  }
}

TEST(SettingsController, EachVibrationPressFlipsTheStoreWhateverTheToggleShowed) {
  SettingsScene s;
  s.open("Menu");
  // The fresh store reads "YES", so the first press has to store "NO".
  ASSERT_TRUE(s.vibration->isOn());
  s.vibration->click();
  EXPECT_EQ(GameData::GetDefaultVibration(), "NO");
  EXPECT_FALSE(s.vibration->isOn());

  // The toggle shows on while the store says off: the press turns vibration on, and the toggle
  // ends up showing it.
  s.vibration->setIsOnWithoutNotify(true);
  // A click on its own would flip the toggle from on to off. It ends up on because the handler
  // turns the stored "NO" into "YES" and shows the result.
  s.vibration->click();
  EXPECT_EQ(GameData::GetDefaultVibration(), "YES");
  EXPECT_TRUE(s.vibration->isOn());

  s.vibration->click();
  EXPECT_EQ(GameData::GetDefaultVibration(), "NO");
  EXPECT_FALSE(s.vibration->isOn());
}

// The HUD is refreshed inside the handler: the checks follow each choice without a frame in
// between. Running one here would hide a change that only arrived later.
TEST(SettingsController, InTheFlightSceneChangesReachTheHudAtOnce) {
  SettingsScene s;
  s.open("Game");
  game::GUIManager& hud = *s.hud->hud;
  // The unit label carries a leading space, which is part of the expected text.
  ASSERT_EQ(hud.CurrentUnit, " KM/H");
  ASSERT_TRUE(s.hud->buttonsLeft->activeSelf());

  s.units->choose(1);
  EXPECT_EQ(hud.CurrentUnit, " MPH");
  s.controls->choose(1);
  EXPECT_TRUE(s.hud->joystickLeft->activeSelf());
  EXPECT_FALSE(s.hud->buttonsLeft->activeSelf());
  // The joystick was chosen just before, so a layout change must move the joystick and not bring
  // the buttons back.
  s.layout->choose(1);
  EXPECT_TRUE(s.hud->joystickRight->activeSelf());
  EXPECT_FALSE(s.hud->joystickLeft->activeSelf());
  EXPECT_TRUE(s.errors().empty());
}

TEST(SettingsController, TheBackgroundFollowsTheScreenInTheFlightSceneOnly) {
  for (const char* scene : {"Menu", "Game"}) {
    SCOPED_TRACE(scene);
    // The expected background state is derived from the scene name: on in "Game", off in "Menu".
    const bool flight = std::string(scene) == "Game";
    SettingsScene s;
    s.startClosed = true;
    s.open(scene);
    ASSERT_EQ(SettingsController::Agent.get(), nullptr) << "made at its first opening";

    // This first opening creates the component, so the background has to be handled by its startup
    // as well as by later openings.
    s.panel->setActive(true);
    EXPECT_EQ(s.bg->activeSelf(), flight);
    s.settings->onBack();
    EXPECT_FALSE(s.panel->activeSelf());
    // In the menu scene the background was never on; in the flight scene this shows that going
    // back switches it off along with the panel.
    EXPECT_FALSE(s.bg->activeSelf());

    // Reopening is needed because `onBack` closed the panel, and the mission panel is expected to
    // open on top of it.
    s.panel->setActive(true);
    s.settings->onLevelSelect();
    EXPECT_TRUE(s.missions->activeSelf());
    EXPECT_TRUE(s.panel->activeSelf()) << "the mission panel opens over the screen";
    EXPECT_TRUE(s.errors().empty());
  }
}

TEST(SettingsController, ResetDeletesEverySavedValueAndReloadsTheScene) {
  for (const char* scene : {"Menu", "Game"}) {
    SCOPED_TRACE(scene);
    SettingsScene s;
    s.open(scene);
    // Every value written from here on differs from its default, so each check after the reset can
    // tell a deleted value from one that was kept.
    GameData::SetTotalCash(12345);
    GameData::SetMissionUnlocked(3);
    GameData::SetAircraftUnlocked(4);
    GameData::SetMasterVolume(0);
    GameData::SetDefaultVibration("NO");
    GameData::SetDefaultUnits(2);
    GameData::SetDefaultControls(2);
    GameData::SetDefaultLayout(1);
    GameData::SetDefaultQuality(2);
    GameData::SetDefaultControlType(1);
    GameData::SetMissionCompletedTimes(9);
    GameData::SetVehicle_PrizeRemainingVideos(3, 1);
    GameData::SetLevelFailedCount(2, 4);
    Preferences::SetMissionsScreen(true);
    Preferences::SetShowInterstitial(true);
    Preferences::SetLevelCompleteCounter(6);
    Preferences::SetDefaultRateCounter(1);
    Preferences::SetRateUSCounter(5);
    Preferences::TryVehSetBool("5", true);
    // Written straight to the preferences under its own key, to show that the reset reaches
    // entries that have no setter in this test.
    s.t.engine.preferences().setInt("TutorialLevel_01", 0);
    GameData::CurrentMission = 5;
    GameData::CurrentAircraft = 4;
    // Low quality puts the engine at level 0, so the level 2 expected at the end must come from
    // the rebuilt screen applying its default.
    s.quality->choose(2);
    s.t.engine.time().setTimeScale(0);  // reset from the pause panel

    s.settings->OnResetGame();
    // The scale is already back before any frame runs. The reloaded scene would otherwise start
    // with game time standing still.
    EXPECT_EQ(s.t.engine.time().timeScale(), 1.f);
    s.t.run(1);
    // One build comes from `open` and one from the reset; a single frame is enough for the second.
    EXPECT_EQ(s.loads, 2) << "reloaded at the end of the frame, without a wait";
    EXPECT_EQ(s.scene(), scene);
    EXPECT_FALSE(s.loading->activeSelf()) << "no loading panel";

    // The table is read after the new screen has started, so an empty one also shows that building
    // the screen writes nothing back. The getters below then return their fallbacks.
    EXPECT_EQ(s.t.prefs->table().size(), 0u);
    EXPECT_EQ(GameData::GetTotalCash(), 0);
    EXPECT_EQ(GameData::GetMissionUnlocked(3), 0);
    EXPECT_EQ(GameData::GetAircraftUnlocked(4), 0);
    // Not every default is zero: volume and controls fall back to 1, vibration to "YES", the
    // remaining prize videos to 7 and the rate counter to 2.
    EXPECT_EQ(GameData::GetMasterVolume(), 1);
    EXPECT_EQ(GameData::GetDefaultVibration(), "YES");
    EXPECT_EQ(GameData::GetDefaultUnits(), 0);
    EXPECT_EQ(GameData::GetDefaultControls(), 1);
    EXPECT_EQ(GameData::GetDefaultLayout(), 0);
    EXPECT_EQ(GameData::GetDefaultQuality(), 0);
    EXPECT_EQ(GameData::GetDefaultControlType(), 0);
    EXPECT_EQ(GameData::GetMissionCompletedTimes(), 0);
    EXPECT_EQ(GameData::GetVehicle_PrizeRemainingVideos(3), 7);
    EXPECT_EQ(GameData::GetLevelFailedCount(2), 0);
    EXPECT_FALSE(Preferences::MissionsScreen());
    EXPECT_FALSE(Preferences::ShowInterstitial());
    EXPECT_EQ(Preferences::LevelCompleteCounter(), 0);
    EXPECT_EQ(Preferences::DefaultRateCounter(), 0);
    EXPECT_EQ(Preferences::RateUSCounter(), 2);
    EXPECT_FALSE(Preferences::TryVehGetBool("5"));
    // The stored value was 0, so getting the fallback 1 back proves that the key is gone.
    EXPECT_EQ(s.t.engine.preferences().getInt("TutorialLevel_01", 1), 1);

    // These are static fields and not preferences, so deleting the saved values does not touch
    // them.
    EXPECT_EQ(GameData::CurrentMission, 5) << "the run's own fields stay";
    EXPECT_EQ(GameData::CurrentAircraft, 4);
    EXPECT_EQ(s.t.engine.time().timeScale(), 1.f);
    // The new screen shows the defaults, and applies them.
    EXPECT_TRUE(s.music->isOn());
    // The stored default 1 is list entry 0; the joystick choice from before the reset would show
    // as entry 1.
    EXPECT_EQ(s.controls->value(), 0);
    EXPECT_EQ(s.t.engine.device().qualityLevel(), 2);
    EXPECT_TRUE(s.errors().empty());
  }
}

TEST(SettingsController, TheTutorialReplayFliesMissionSixteenWithButtonControls) {
  for (float timeScale : {1.f, 0.f}) {
    SCOPED_TRACE(timeScale);
    SettingsScene s;
    // Joystick, right layout and control type 1 all differ from what the replay needs, so each of
    // the three has to be overwritten.
    GameData::SetDefaultControls(2);
    GameData::SetDefaultLayout(1);
    GameData::SetDefaultControlType(1);
    // The static fields start away from the replay's values as well: mission 7 must become 16 and
    // aircraft 4 must become 0.
    GameData::CurrentMission = 7;
    GameData::CurrentAircraft = 4;
    s.open("Menu");
    game::GoogleAdMobController::instance->RequestBannerAd(0);
    s.t.engine.time().setTimeScale(timeScale);

    // All values are checked before a frame runs, because the flight scene reads them when it
    // loads and they must be in place by then.
    s.settings->OnPlayTutorial();
    EXPECT_EQ(GameData::GetDefaultControls(), 1);
    EXPECT_EQ(GameData::GetDefaultLayout(), 0);
    EXPECT_EQ(GameData::GetDefaultControlType(), 0);
    EXPECT_EQ(GameData::CurrentMission, 16);
    EXPECT_EQ(GameData::CurrentAircraft, 0);
    EXPECT_TRUE(s.loading->activeSelf());
    EXPECT_NE(game::GoogleAdMobController::instance->bannerView, nullptr) << "the banner stays";

    // The wait is 0.4 s of real time: 0.35 s is still in the menu, and the further 0.1 s passes
    // it. The second loop pass repeats this with game time stopped.
    s.t.runFor(0.35);
    EXPECT_EQ(s.scene(), "Menu");
    s.t.runFor(0.1);
    EXPECT_EQ(s.scene(), "Game");
    EXPECT_TRUE(s.errors().empty());
  }
}

}  // namespace
