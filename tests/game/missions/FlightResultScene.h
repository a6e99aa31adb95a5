#pragma once

#include <fmt/format.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flight/AeroplaneAudio.h"
#include "game/flight/GUIManager.h"
#include "game/flight/TestAircraft.h"
#include "game/flight/TestHud.h"
#include "game/missions/AircraftManager.h"
#include "game/missions/CollisionCheck.h"
#include "game/missions/GameManager.h"
#include "game/missions/LevelManager.h"
#include "game/missions/MissionData.h"
#include "game/missions/MissionPath.h"
#include "game/missions/TimerController.h"
#include "game/progress/GameData.h"
#include "game/services/AdMobCallBack.h"
#include "game/services/FirebaseInit.h"
#include "game/services/GoogleAdMobController.h"
#include "platform/Minimap.h"
#include "platform/MinimapItem.h"
#include "platform/Platform.h"
#include "support/TestEngine.h"

namespace flow_test {

/// Tunes the simulated ad network so that every test sees the same ads: every format fills,
/// loads take 0.5 s and full-screen ads stay 1 s on screen.
inline platform::PlatformSettings AdSettings() {
  platform::PlatformSettings settings;
  settings.ads.liveUnits = {.appOpen = "app-open",
                            .banner = "banner",
                            .interstitial = "interstitial",
                            .rewarded = "rewarded",
                            .rewardedInterstitial = "rewarded-interstitial"};
  settings.ads.pushApplicationId = "6f1c2a9e-4b7d-4e21-9c3a-8d5e0f7b1a24";
  return settings;
}

/// The parts of the game scene the mission flow talks to, built by the registered scene "Game"
/// as content builds them: the ad manager (kept across loads) and the scene's ad reaction, the
/// HUD, the clock, the chosen aircraft, and the result, pause and loading panels (all switched
/// off) with their texts and pictures. The aircraft manager's own set-up is switched off, so
/// the aircraft stays where it was made. "Menu" holds only the analytics sender. The pointers below
/// are those of the scene loaded last; a load replaces them.
struct FlightResultScene {
  /// With `withLevels`, the scene also holds every mission's level (a path of two checkpoints
  /// and a destination, each a trigger 100 m further along z than the last, starting from the
  /// start marker at 500 m) and the real level and aircraft set-up, and the aircraft carries the
  /// collision rules.
  explicit FlightResultScene(int mission, bool withLevels = false,
                             platform::PlatformSettings settings = AdSettings())
      : platform(t.engine, std::move(settings)), withLevels_(withLevels) {
    game::GameData::CurrentAircraft = 0;
    t.engine.registerScene("Splash", [](engine::Engine&) {});
    t.engine.registerScene("Menu", [](engine::Engine& e) {
      e.createObject("Analytics").addComponent<game::FirebaseInit>();
    });
    t.engine.registerScene("Game", [this](engine::Engine& e) { Build(e); });
    Fly(mission);
  }

  ~FlightResultScene() {
    game::GameData::CurrentMission = 0;
    game::MissionData::BonusClaimed = false;
  }

  /// Loads a fresh "Game" for `mission` and runs one frame, so that every component started.
  void Fly(int mission) {
    game::GameData::CurrentMission = mission;
    t.engine.loadSceneNow("Game");
    t.run(1);
  }

  /// Runs frames of 1/60 s until `seconds` of real time have passed.
  void Run(double seconds) { t.runFor(seconds); }
  /// Lets the ad network start and the first ads load.
  void LoadAds() { Run(1); }

  int Cash() const { return game::GameData::GetTotalCash(); }
  engine::SceneObject& DoubleRewardOffer() const { return completedPanel->child(2); }
  std::string SceneName() { return t.engine.scene().name(); }
  std::vector<std::string> Errors() const { return t.logSink->texts(engine::LogLevel::Error); }
  game::GoogleAdMobController& Ads() const { return *game::GoogleAdMobController::instance; }
  /// The engine-analytics events sent so far, by name.
  std::vector<std::string> LevelEvents() {
    return platform.recordedAnalytics().eventNames(platform::AnalyticsService::Engine);
  }

  /// Per level: its checkpoints in flying order, the last one the destination.
  static constexpr int kLevelCount = game::MissionData::kLevelCount;
  std::vector<std::vector<engine::SceneObject*>> checkpoints;
  engine::SceneObject* Checkpoint(int index) {
    return checkpoints.at(static_cast<size_t>(game::GameData::CurrentMission))
        .at(static_cast<size_t>(index));
  }

  testing_support::TestEngine t;
  platform::Platform platform;
  /// How many times "Game" was built.
  int loads = 0;
  std::optional<flight_test::TestAircraft> aircraft;
  std::optional<flight_test::TestHud> hud;
  game::AdMobCallBack* reactions = nullptr;
  game::GameManager* manager = nullptr;
  game::TimerController* clock = nullptr;
  engine::Text* clockText = nullptr;
  engine::SceneObject* completedPanel = nullptr;
  engine::SceneObject* failedPanel = nullptr;
  engine::SceneObject* pausePanel = nullptr;
  engine::SceneObject* commonPanel = nullptr;
  engine::SceneObject* background = nullptr;
  engine::SceneObject* minimapPanel = nullptr;
  engine::SceneObject* loadingPanel = nullptr;
  engine::SceneObject* nextButton = nullptr;
  engine::SceneObject* skipButton = nullptr;
  engine::SceneObject* tutorialCompleted = nullptr;
  engine::SceneObject* tutorialFailed = nullptr;
  engine::AudioSource* completedSound = nullptr;

 private:
  bool withLevels_ = false;

  static engine::SceneObject& Panel(engine::Engine& e, const char* name) {
    auto& panel = e.createObject(name);
    panel.setActive(false);
    return panel;
  }
  static engine::SceneObject& Child(engine::SceneObject& parent, const char* name,
                                    bool active = true) {
    auto& child = parent.createChild(name);
    child.setActive(active);
    return child;
  }
  static engine::Text& Label(engine::SceneObject& parent, const char* name) {
    return parent.createChild(name).addComponent<engine::Text>();
  }
  static engine::Image& Picture(engine::SceneObject& parent, const char* name) {
    return parent.createChild(name).addComponent<engine::Image>();
  }

  void Build(engine::Engine& e) {
    // Every scene carries an ad manager; the one kept from the first load stays and later
    // copies remove themselves.
    ++loads;
    e.createObject("Analytics").addComponent<game::FirebaseInit>();
    auto& ads = e.createObject("AdManager").addComponent<game::GoogleAdMobController>();
    ads.InterstitialAds.CloseAdCallBack.addListener(
        ads, &game::GoogleAdMobController::InterstitialReady);
    ads.RewardedAds.CloseAdCallBack.addListener(ads, &game::GoogleAdMobController::RewardReady);
    reactions = &e.createObject("AdMobCallBack").addComponent<game::AdMobCallBack>();

    hud.emplace(e);
    hud->show();
    if (withLevels_) BuildLevels(e);
    BuildAircraft(e);
    auto& clockObject = e.createObject("Clock");
    clockText = &clockObject.addComponent<engine::Text>("00:00:00");
    clock = &clockObject.addComponent<game::TimerController>();
    clock->TimerText = clockText;
    BuildManager(e);
  }

  void BuildAircraft(engine::Engine& e) {
    aircraft.emplace(e);
    aircraft->root->setActive(false);
    auto& audio = aircraft->root->addComponent<game::AeroplaneAudio>();
    audio.m_EngineSound = engine::AudioClip{"engine", 1.5f};
    audio.m_WindSound = engine::AudioClip{"wind", 3};
    if (withLevels_) aircraft->root->addComponent<game::CollisionCheck>();
    // The game scene holds its aircraft switched off until the set-up picks one.
    aircraft->root->setActive(!withLevels_);

    auto& aircraftManager = e.createObject("AircraftManager").addComponent<game::AircraftManager>();
    aircraftManager.setEnabled(withLevels_);
    aircraftManager.mAircrafts.add(aircraft->root);
    aircraftManager.mMap = &e.createObject("Minimap").addComponent<platform::Minimap>();
    aircraftManager.Pivot = e.createObject("Pivot");
    aircraftManager.Pivotvalues.push_back({0, 2, -6});
  }

  void BuildLevels(engine::Engine& e) {
    checkpoints.clear();
    auto& levelManager = e.createObject("LevelManager").addComponent<game::LevelManager>();
    auto& levels = e.createObject("Levels");
    for (int m = 0; m < kLevelCount; ++m) {
      auto& level = levels.createChild(fmt::format("Level{:02}", m + 1));
      level.setActive(false);
      level.addComponent<engine::AudioSource>().setClip({"checkpoint", 0.5f});
      auto& path = level.addComponent<game::MissionPath>();
      auto& marker = level.createChild("Start");
      marker.transform().setLocalPosition({0, 500, 0});
      path.InstantiatePosition = marker;
      auto& list = checkpoints.emplace_back();
      for (int c = 0; c < 3; ++c) {
        auto& checkpoint = level.createChild(fmt::format("Checkpoint{}", c));
        checkpoint.setTag(c < 2 ? "Checkpoint" : "Destination");
        checkpoint.transform().setLocalPosition({0, 500, 100.f * static_cast<float>(c + 1)});
        checkpoint.addComponent<engine::BoxCollider>().setTrigger(true);
        checkpoint.createChild("Minimap").addComponent<platform::MinimapItem>();
        checkpoint.setActive(false);
        path.Checkpoints.add(checkpoint);
        path.mInstructions.push_back(fmt::format("Fly to checkpoint {}", c + 1));
        list.push_back(&checkpoint);
      }
      levelManager.mLevels.add(level);
    }
  }

  void BuildManager(engine::Engine& e) {
    auto& canvas = e.createObject("Canvas");
    manager = &canvas.addComponent<game::GameManager>();
    auto& m = *manager;
    m.GameHUD = hud->gameHud;
    for (int i = 0; i <= game::MissionData::kTutorialMission; ++i)
      m.mLevels.push_back({fmt::format("Level{:02}", i + 1)});
    tutorialCompleted = &Panel(e, "TutorialMissionCompleted");
    m.TutorialMissionCompleted = tutorialCompleted;
    tutorialFailed = &Panel(e, "TutorialMissionFailed");
    m.TutorialMissionFailed = tutorialFailed;

    completedPanel = &Panel(e, "MissionCompletedGUI");
    m.MissionCompletedGUI = completedPanel;
    m.mMissionHeader_MissionCompleted = Label(*completedPanel, "Header");
    m.mMissionCount_MissionCompleted = Label(*completedPanel, "Count");
    auto& offer = Child(*completedPanel, "X2Offer", false);
    m.X2PopupRewardText = Label(offer, "Reward");
    m.X2PopupDoubleRewardText = Label(offer, "DoubleReward");
    m.mRewardText_MissionCompleted = Label(*completedPanel, "Reward");
    m.mTimerText_MissionCompleted = Label(*completedPanel, "Time");
    m.mRewardBonusText_MissionCompleted = Label(*completedPanel, "Bonus");
    m.mLevelsPhoto_MissionCompleted = Picture(*completedPanel, "Photo");
    nextButton = &Child(*completedPanel, "NextLevel_Button");
    nextButton->addComponent<engine::Button>();
    m.NextLevel_Button = nextButton;

    failedPanel = &Panel(e, "MissionFailedGUI");
    m.MissionFailedGUI = failedPanel;
    m.mMissionHeader_MissionFailed = Label(*failedPanel, "Header");
    m.mMissionCount_MissionFailed = Label(*failedPanel, "Count");
    m.mRewardText_MissionFailed = Label(*failedPanel, "Reward");
    m.mTimerText_MissionFailed = Label(*failedPanel, "Time");
    m.mRewardBonusText_MissionFailed = Label(*failedPanel, "Bonus");
    m.mLevelsPhoto_MissionFailed = Picture(*failedPanel, "Photo");
    skipButton = &Child(*failedPanel, "SkipLevel_Button", false);
    skipButton->addComponent<engine::Button>();
    m.SkipLevel_Button = skipButton;

    pausePanel = &Panel(e, "PauseGUI");
    m.PauseGUI = pausePanel;
    commonPanel = &Panel(e, "CommonUsageGUI");
    m.CommonUsageGUI = commonPanel;
    minimapPanel = &Child(canvas, "MinimapGUI");
    m.MinimapGUI = minimapPanel;
    background = &Panel(e, "BG");
    m.BG = background;
    loadingPanel = &Panel(e, "LoadingGUI");
    m.LoadingGUI = loadingPanel;
    m.Ratepopup = Panel(e, "Ratepopup");
    auto& sounds = e.createObject("Sounds");
    completedSound = &sounds.addComponent<engine::AudioSource>();
    completedSound->setClip({"completed", 1.f});
    m.Audio_MissionCompleted = completedSound;
    m.Audio_MissionFailed = &sounds.addComponent<engine::AudioSource>();
  }
};

}  // namespace flow_test
