#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {
class Dropdown;
class SceneObject;
class Toggle;
}  // namespace engine

namespace game {

/// The settings screen, in the menu scene and in the flight scene: sound, vibration, speed
/// unit, control scheme and layout, graphics quality and control type, each stored through
/// `GameData` as soon as it changes; the tutorial replay, the full reset and the store links.
/// The stored values are read into the controls only on creation. In the flight scene the
/// screen shows its background panel while enabled, and unit, scheme and layout changes reach
/// the cockpit HUD at once.
class SettingsController : public engine::Component {
 public:
  /// The screen created last; empty once it is destroyed.
  static inline engine::Ref<SettingsController> Agent{nullptr, "SettingsController.Agent"};

  engine::Ref<engine::Toggle> MusicToggle{this, "MusicToggle"};
  engine::Ref<engine::Toggle> VibrationToggle{this, "VibrationToggle"};
  /// Choice = the stored speed unit.
  engine::Ref<engine::Dropdown> UnitsDropDown{this, "UnitsDropDown"};
  /// Choice 0 = on-screen buttons (stored 1), 1 = on-screen joystick (stored 2).
  engine::Ref<engine::Dropdown> ControlDropDown{this, "ControlDropDown"};
  /// Choice = the stored layout (0 left, 1 right).
  engine::Ref<engine::Dropdown> LayoutDropDown{this, "LayoutDropDown"};
  /// Choice 0, 1, 2 = engine quality level 2, 1, 0.
  engine::Ref<engine::Dropdown> QualityDropDown{this, "QualityDropDown"};
  engine::Ref<engine::Dropdown> ControlTypeDropDown{this, "ControlTypeDropDown"};
  /// The settings panel.
  engine::Ref<engine::SceneObject> SettingsGUI{this, "SettingsGUI"};
  /// The background panel behind the screen in the flight scene.
  engine::Ref<engine::SceneObject> BG{this, "BG"};
  /// The panel opened by the level-select action.
  engine::Ref<engine::SceneObject> PlayMissionGUI{this, "PlayMissionGUI"};
  /// The loading panel shown during the scene change.
  engine::Ref<engine::SceneObject> LoadingGUI{this, "LoadingGUI"};

  /// The game's own store listing, opened by `RateGame`.
  std::string RateGameLink =
      "https://play.google.com/store/apps/details?id=com.fernhollowgames.flight";
  /// The maker's developer page in the store, opened by `MoreGames`.
  std::string MoreGamesLink = "https://play.google.com/store/apps/dev?id=fernhollowgames";

  /// Publishes this screen in `Agent`, shows the stored values (`SetDefaultValues`) and asks the
  /// ad manager for a banner at the bottom.
  void onCreate() override;
  /// In the flight scene, shows `BG`.
  void onEnable() override;
  /// In the flight scene, hides `BG`.
  void onDisable() override;

  /// Sets every control from the store, silently, and applies the stored sound and quality.
  void SetDefaultValues();
  /// Sets the global volume and the engine's quality level from the store, as the screen does
  /// when it is created. The screen is created at its first showing, so each scene also does
  /// this as it opens (`SavedSettings`): a saved "sound off" holds from the start, and a reset
  /// brings the sound back.
  static void ApplySavedSoundAndQuality();

  /// The sound toggle changed: stores 1 (on) or 0 (off) and sets the global volume to match.
  void OnToggleMasterVolume();
  /// One player's use of the vibration control: flips the stored "YES"/"NO" and sets the toggle
  /// to match, whatever it showed. Bind it to the toggle's click, not to its change of state.
  void OnToggleVibration();
  /// Store the list's choice; when a cockpit HUD is published, it picks the change up at once.
  void OnUnitsValuChanged();
  void OnControlValuChanged();
  void OnLayoutValuChanged();
  /// Stores the choice and applies its engine quality level.
  void OnQualityValuChanged();
  /// Stores the choice; nothing else reads it.
  void OnControlTypeValuChanged();
  /// Flies the controls tutorial: button controls, layout 0, control type 0, mission 16,
  /// aircraft 0, then changes to "Game" (0.4 s of real time, the banner stays).
  void OnPlayTutorial();
  /// Deletes every saved value, reloads the active scene at the end of this frame (no loading
  /// panel, no wait) and sets the time scale to 1. `GameData`'s run-time fields stay.
  void OnResetGame();
  /// Opens `RateGameLink` through the operating system.
  void RateGame();
  /// Opens `MoreGamesLink` through the operating system.
  void MoreGames();
  /// Closes the screen: hides `SettingsGUI` and `BG`. The flight scene binds its back control
  /// here directly; the menu scene reaches it after interstitial purpose 6.
  void onBack();
  /// Opens `PlayMissionGUI` (interstitial purpose 7, handled without an ad).
  void onLevelSelect();
  /// The settings screen's scene change to `sceneIndex` (a scene name).
  engine::Sequence LoadAsyncScene(std::string sceneIndex);
};

}  // namespace game
