#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {
class SceneObject;
}

namespace game {

/// The main menu, the first panel of the menu scene. At each menu start it shows the best owned
/// aircraft in the background, counts the start, decides whether the daily cash reward (once
/// every 24 hours) can be claimed, and, when the mission flow asked for it, goes straight to the
/// mission list. Touch to start opens the mission selection, or flies the controls tutorial for
/// a player whose tutorial flag is 0.
class MainMenuGUI : public engine::Component {
 public:
  /// The menu created last; empty once it is destroyed.
  static inline engine::Ref<MainMenuGUI> Agent{nullptr, "MainMenuGUI.Agent"};

  /// The saved tutorial flag as read at start; 0 = touch to start flies the tutorial.
  int TutorialNumber = 0;
  /// The menu camera's offset behind each aircraft, by aircraft index (as in the garage).
  std::array<float, 11> AircraftCameraDistanceY{0.2f, 0.2f, 0.1f, 0.1f, 0.2f, 0.2f,
                                                0.2f, 0.2f, 0.2f, 0.2f, 0.2f};
  std::array<float, 11> AircraftCameraDistanceZ{-1.1f, -1.9f, -0.9f, -0.9f, -1.4f, -1.9f,
                                                -1.0f, -1.0f, -1.0f, -1.3f, -1.5f};

  /// The background display model of each aircraft, by aircraft index.
  engine::RefList<engine::SceneObject> AirCrafts{this, "AirCrafts"};
  /// The menu camera rig, placed behind the aircraft on show.
  engine::Ref<engine::SceneObject> CameraObject{this, "CameraObject"};
  /// The daily-reward control: a `Button` and its attention animation (a `Tween`).
  engine::Ref<engine::SceneObject> DailyRewardsButton{this, "DailyRewardsButton"};
  /// The main-menu panel.
  engine::Ref<engine::SceneObject> MainMenu{this, "MainMenu"};
  /// The mission selection, opened by touch to start.
  engine::Ref<engine::SceneObject> Levels{this, "Levels"};
  /// The mission list, opened at start when the mission flow asked for it.
  engine::Ref<engine::SceneObject> MissionPanel{this, "MissionPanel"};
  /// The loading panel shown during the scene change.
  engine::Ref<engine::SceneObject> LoadingGUI{this, "LoadingGUI"};

  /// Store pages of three other games of the maker, one per promotion control.
  std::string CrossPromotionLink =
      "https://play.google.com/store/apps/details?id=com.fernhollowgames.harbourpilot";
  std::string MenuIconAdLink =
      "https://play.google.com/store/apps/details?id=com.fernhollowgames.ridgeracer";
  std::string EntranceAdLink =
      "https://play.google.com/store/apps/details?id=com.fernhollowgames.lighthousekeeper";

  /// Set by the host when the game runs with the developer flag: only then are the developer
  /// controls (bound to `unlock1lvl` and `Unlockalll`) shown.
  bool DeveloperMode = false;
  /// The developer controls; optional. Shown at start exactly when `DeveloperMode` is set.
  engine::Ref<engine::SceneObject> DeveloperControls{this, "DeveloperControls"};

  /// Keeps the screen from dimming for the rest of the run and publishes this menu in `Agent`.
  void onCreate() override;
  /// The menu-start steps: background aircraft, tutorial flag, return to the mission list,
  /// menu-start count, daily-reward availability. Availability is decided only here.
  void onStart() override;

  /// Opens the mission selection, or, with `TutorialNumber` 0, flies the tutorial (mission 16,
  /// aircraft 0, button controls, layout 0, control type 0).
  void TouchToStartGame();
  /// Pays the daily reward (500-999 cash, uniformly), saves the moment and disables the
  /// daily-reward control until a menu start 24 hours later.
  void OnDailyReward();
  /// Whether 24 hours or more have passed on the local clock since the daily reward was last
  /// claimed (on a fresh save it has never been, so it is available).
  static bool DailyRewardAvailable();
  /// Adds 500 cash. Neither hides the popup nor remembers the payment.
  void OnWelcomeBonus();
  /// Asks the device to quit the game.
  void OnExit();
  /// Each opens its store page through the operating system.
  void OpenCrossPromotionLink();
  void OpenURLMenuIconAd();
  void OpenURLEntranceAd();
  /// Unlocks the lowest locked mission of 0-15; nothing when all are unlocked.
  void unlock1lvl();
  /// Unlocks missions 0-19 and aircraft 0-19.
  void Unlockalll();
  /// The menu's scene change to `sceneIndex` (a scene name): `LoadingGUI` on, 0.4 s of real
  /// time, load. The banner stays.
  engine::Sequence LoadAsyncScene(std::string sceneIndex);

 private:
  void SetDailyRewardAvailable(bool available);
};

}  // namespace game
