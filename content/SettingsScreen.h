#pragma once

#include "engine/core/Ref.h"

namespace engine {
class Button;
class Dropdown;
class SceneObject;
class Toggle;
}  // namespace engine

namespace game {
class DisplayCash;
class SettingsController;
}  // namespace game

namespace content {

struct GameLinks;

/// The settings screen, the same in the menu scene and in the flight scene: sound and vibration
/// toggles; speed unit, control scheme, layout, quality and control type lists; the tutorial
/// replay, the full reset and the store links, every control bound to its `SettingsController`
/// operation. The controller sits on the panel and is created when the panel is first shown,
/// which is when it reads the stored values and asks for its banner. The handles stay valid
/// while the scene that built them is loaded.
struct SettingsScreen {
  /// How the back control closes the screen.
  enum class Back {
    /// `onBack()` at once: the flight scene, paused at time scale 0, where an interstitial's
    /// reaction would never come.
    Direct,
    /// Through the cash display's interstitial request with purpose 6, whose reaction closes
    /// the screen: the menu scene.
    AfterInterstitial,
  };

  /// What the screen is built with. The objects must outlive the screen; `links` is read only
  /// while building.
  struct Options {
    Back back = Back::Direct;
    /// Shown behind the screen in the flight scene; when null, the builder makes a dim
    /// full-screen "SettingsBG" panel just before the screen.
    engine::SceneObject* background = nullptr;
    /// The mission panel; when set, the screen gets a level-select control that opens it
    /// through the cash display's request with purpose 7 (no ad).
    engine::SceneObject* playMissionPanel = nullptr;
    /// The loading panel of the tutorial replay's scene change. Required.
    engine::SceneObject* loadingPanel = nullptr;
    /// Required with `Back::AfterInterstitial` and with a `playMissionPanel`.
    game::DisplayCash* cash = nullptr;
    /// The store listing rated (`storeAndroid`) and the maker's page (`developerPage`); an empty
    /// link, or no links at all, keeps the controller's own.
    const GameLinks* links = nullptr;
  };

  /// The settings panel ("SettingsGUI"), carrying the controller; switched off.
  engine::Ref<engine::SceneObject> panel{nullptr, "SettingsScreen.panel"};
  /// The controller's background: `Options::background` or the one built.
  engine::Ref<engine::SceneObject> background{nullptr, "SettingsScreen.background"};
  engine::Ref<game::SettingsController> controller{nullptr, "SettingsScreen.controller"};

  engine::Ref<engine::Toggle> music{nullptr, "SettingsScreen.music"};
  engine::Ref<engine::Toggle> vibration{nullptr, "SettingsScreen.vibration"};
  /// "KM/H", "MPH", "KNOTS".
  engine::Ref<engine::Dropdown> units{nullptr, "SettingsScreen.units"};
  /// "BUTTONS", "JOYSTICK".
  engine::Ref<engine::Dropdown> controls{nullptr, "SettingsScreen.controls"};
  /// "LEFT", "RIGHT".
  engine::Ref<engine::Dropdown> layout{nullptr, "SettingsScreen.layout"};
  /// "HIGH", "MEDIUM", "LOW".
  engine::Ref<engine::Dropdown> quality{nullptr, "SettingsScreen.quality"};
  /// "TYPE 1", "TYPE 2": stored only; nothing in the game reads it yet.
  engine::Ref<engine::Dropdown> controlType{nullptr, "SettingsScreen.controlType"};

  engine::Ref<engine::Button> back{nullptr, "SettingsScreen.back"};
  engine::Ref<engine::Button> playTutorial{nullptr, "SettingsScreen.playTutorial"};
  engine::Ref<engine::Button> reset{nullptr, "SettingsScreen.reset"};
  engine::Ref<engine::Button> rate{nullptr, "SettingsScreen.rate"};
  engine::Ref<engine::Button> moreGames{nullptr, "SettingsScreen.moreGames"};
  /// Empty unless `Options::playMissionPanel` was given.
  engine::Ref<engine::Button> levelSelect{nullptr, "SettingsScreen.levelSelect"};

  /// Builds the screen as the last children of `canvas`, switched off. Throws
  /// `engine::ContentError` when an option the screen needs is missing.
  static SettingsScreen build(engine::SceneObject& canvas, const Options& options);
};

}  // namespace content
