#pragma once

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WallClock.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frontend/DisplayCash.h"
#include "game/frontend/LevelsGUI.h"
#include "game/frontend/MainMenuGUI.h"
#include "game/frontend/WelcomeBonusPopup.h"
#include "game/missions/MissionData.h"
#include "game/progress/GameData.h"
#include "support/TestEngine.h"

namespace menu_test {

/// The menu scene "Menu" as the main menu sees it, rebuilt at every load: the main-menu panel
/// (carrying `MainMenuGUI`) with the daily-reward control and its pulsing animation; the mission
/// selection (a one-page `LevelsGUI`, off), the mission list, the garage and the loading panel
/// (all off); the developer controls; the welcome-bonus popup (off) and its host; the cash
/// display; the camera rig and one background model per aircraft. "Game" is empty. The wall
/// clock reads June 2026, one hour ahead of UTC. The pointers are those of the last load.
struct MenuScene {
  testing_support::TestEngine t;
  game::MainMenuGUI* menu = nullptr;
  game::LevelsGUI* levelsGUI = nullptr;
  game::DisplayCash* cash = nullptr;
  engine::Text* cashLabel = nullptr;
  engine::SceneObject* mainMenu = nullptr;
  engine::SceneObject* levels = nullptr;
  engine::SceneObject* missionPanel = nullptr;
  engine::SceneObject* garage = nullptr;
  engine::SceneObject* loading = nullptr;
  engine::SceneObject* developer = nullptr;
  engine::SceneObject* welcomePopup = nullptr;
  game::WelcomeBonusPopup* welcome = nullptr;
  engine::SceneObject* camera = nullptr;
  engine::Button* dailyButton = nullptr;
  engine::Tween* dailyPulse = nullptr;
  std::vector<engine::SceneObject*> aircraft;
  /// Set before `Open` to start the menu as the host does with the developer flag.
  bool developerMode = false;
  int loads = 0;

  MenuScene() {
    game::GameData::CurrentMission = 3;
    game::GameData::CurrentAircraft = 5;
    game::MissionData::BonusClaimed = false;
    t.clock->setUtc(engine::kUnixEpochTicks + 1'780'000'000LL * engine::kTicksPerSecond);
    t.clock->setOffset(engine::kTicksPerHour);
    t.engine.registerScene("Menu", [this](engine::Engine& e) { Build(e); });
    t.engine.registerScene("Game", [](engine::Engine&) {});
  }
  virtual ~MenuScene() = default;

  /// Loads the menu scene and runs its first frame.
  void Open() {
    t.engine.loadSceneNow("Menu");
    t.run(1);
  }

  bool DailyRewardOffered() const { return dailyButton->interactable() && dailyPulse->isPlaying(); }
  bool DailyRewardWithdrawn() const {
    return !dailyButton->interactable() && !dailyPulse->isPlaying();
  }
  std::vector<std::string> Errors() const { return t.logSink->texts(engine::LogLevel::Error); }

 protected:
  /// Adds what a derived rig needs to each load of the menu scene.
  virtual void Extend(engine::Engine&) {}

 private:
  void Build(engine::Engine& e) {
    ++loads;
    auto& canvas = e.createObject("Canvas");
    auto panel = [&](const char* name, bool on) {
      auto& o = canvas.createChild(name);
      o.setActive(on);
      return &o;
    };
    mainMenu = panel("MainMenu", true);
    levels = panel("Levels", false);
    missionPanel = panel("MissionPanel", false);
    garage = panel("Hangar", false);
    loading = panel("Loading", false);
    developer = panel("Developer", true);
    welcomePopup = panel("WelcomeBonus", false);

    auto& daily = mainMenu->createChild("DailyReward");
    dailyButton = &daily.addComponent<engine::Button>();
    dailyPulse = &daily.addComponent<engine::Tween>();
    dailyPulse->settings = {.property = engine::TweenProperty::LocalScale,
                            .to = {1.1f, 1.1f, 1},
                            .duration = 0.5f,
                            .loops = -1,
                            .loop = engine::TweenLoop::Yoyo};
    camera = &e.createObject("CameraRig");
    aircraft.clear();
    for (int i = 0; i < game::GameData::kAircraftCount; ++i)
      aircraft.push_back(&e.createObject("Aircraft" + std::to_string(i)));

    levelsGUI = &levels->addComponent<game::LevelsGUI>();
    levelsGUI->MissionPages.add(levels->createChild("Page0"));
    levelsGUI->MissionPageIndicator.add(levels->createChild("Dot0"));
    levelsGUI->PageHeaderText = levels->createChild("Header").addComponent<engine::Text>();
    levelsGUI->BG = e.createObject("LevelsBG");
    levelsGUI->HangarHUD = garage;

    auto& cashObject = canvas.createChild("Cash");
    cashLabel = &cashObject.addComponent<engine::Text>();
    cash = &cashObject.addComponent<game::DisplayCash>();
    cash->CashText = cashLabel;

    welcome = &canvas.addComponent<game::WelcomeBonusPopup>();
    welcome->Popup = welcomePopup;

    menu = &mainMenu->addComponent<game::MainMenuGUI>();
    for (auto* model : aircraft)
      menu->AirCrafts.add(model);
    menu->CameraObject = camera;
    menu->DailyRewardsButton = daily;
    menu->MainMenu = mainMenu;
    menu->Levels = levels;
    menu->MissionPanel = missionPanel;
    menu->LoadingGUI = loading;
    menu->DeveloperControls = developer;
    menu->DeveloperMode = developerMode;
    Extend(e);
  }
};

}  // namespace menu_test
