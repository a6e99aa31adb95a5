#include "content/SettingsScreen.h"

#include <string>
#include <utility>
#include <vector>

#include "content/GameLinks.h"
#include "content/Widgets.h"
#include "engine/core/ContentError.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/frontend/DisplayCash.h"
#include "game/frontend/SettingsController.h"

namespace content {
namespace {

using engine::SceneObject;
using engine::Vector2;
using game::SettingsController;

// The cash display's requests: close the screen after an interstitial, open the mission panel.
constexpr int kBackPurpose = 6;
constexpr int kLevelSelectPurpose = 7;

// A setting's name on the left of its control.
void caption(SceneObject& panelObject, const std::string& name, Vector2 anchor,
             const std::string& text) {
  label(panelObject, name + "Caption", {anchor.x - 0.15f, anchor.y}, text);
}

engine::Toggle& toggle(SceneObject& panelObject, const std::string& name, Vector2 anchor,
                       const std::string& text) {
  caption(panelObject, name, anchor, text);
  SceneObject& object = widget(panelObject, name, anchor, {140, 70});
  object.addComponent<engine::Image>(engine::Sprite{"Toggle"});
  return object.addComponent<engine::Toggle>();
}

engine::Dropdown& list(SceneObject& panelObject, const std::string& name, Vector2 anchor,
                       const std::string& text, std::vector<std::string> options) {
  caption(panelObject, name, anchor, text);
  SceneObject& object = widget(panelObject, name, anchor, {300, 80});
  object.addComponent<engine::Image>(engine::Sprite{"Dropdown"});
  auto& dropdown = object.addComponent<engine::Dropdown>(std::move(options));
  dropdown.captionText = label(object, "Label", Vector2::half());
  return dropdown;
}

void require(bool given, const char* what) {
  if (!given) throw engine::ContentError(std::string("settings screen: ") + what);
}

}  // namespace

SettingsScreen SettingsScreen::build(SceneObject& canvas, const Options& options) {
  require(options.loadingPanel, "give it the loading panel (Options::loadingPanel)");
  require(options.back != Back::AfterInterstitial || options.cash,
          "closing after an interstitial needs the cash display (Options::cash)");
  require(!options.playMissionPanel || options.cash,
          "the level-select control needs the cash display (Options::cash)");

  SettingsScreen out;
  SceneObject* background = options.background;
  if (!background) {
    // Before the screen, so that it is drawn under it.
    background = &content::panel(canvas, "SettingsBG");
    background->addComponent<engine::Image>().setColor({0, 0, 0, 0.7f});
  }

  SceneObject& screen = content::panel(canvas, "SettingsGUI");
  // Opaque and a touch target: nothing behind the screen takes a touch meant for it.
  screen.addComponent<engine::Image>(engine::Sprite{"SettingsPanel"})
      .setColor({0.12f, 0.16f, 0.24f, 1});
  widget(screen, "Title", {0.5f, 0.92f}, {600, 80}).addComponent<engine::Text>("SETTINGS");

  auto& music = toggle(screen, "Sound", {0.35f, 0.76f}, "SOUND");
  auto& vibration = toggle(screen, "Vibration", {0.35f, 0.64f}, "VIBRATION");
  // Index order is what the store keeps and the HUD reads.
  auto& units = list(screen, "Units", {0.35f, 0.52f}, "SPEED UNIT", {"KM/H", "MPH", "KNOTS"});
  auto& quality = list(screen, "Quality", {0.35f, 0.40f}, "GRAPHICS", {"HIGH", "MEDIUM", "LOW"});
  auto& controls = list(screen, "Controls", {0.8f, 0.76f}, "CONTROLS", {"BUTTONS", "JOYSTICK"});
  auto& layout = list(screen, "Layout", {0.8f, 0.64f}, "LAYOUT", {"LEFT", "RIGHT"});
  auto& controlType =
      list(screen, "ControlType", {0.8f, 0.52f}, "CONTROL TYPE", {"TYPE 1", "TYPE 2"});

  auto& back = button(screen, "BackButton", {0.08f, 0.92f}, "BACK");
  auto& playTutorial = button(screen, "PlayTutorialButton", {0.2f, 0.15f}, "PLAY TUTORIAL");
  auto& reset = button(screen, "ResetButton", {0.4f, 0.15f}, "RESET GAME");
  auto& rate = button(screen, "RateButton", {0.6f, 0.15f}, "RATE US");
  auto& moreGames = button(screen, "MoreGamesButton", {0.8f, 0.15f}, "MORE GAMES");
  engine::Button* levelSelect =
      options.playMissionPanel ? &button(screen, "LevelSelectButton", {0.92f, 0.92f}, "MISSIONS")
                               : nullptr;

  // Added last, on the switched-off panel: it is created at the panel's first showing, with
  // every control already in place.
  auto& c = screen.addComponent<SettingsController>();
  c.MusicToggle = music;
  c.VibrationToggle = vibration;
  c.UnitsDropDown = units;
  c.ControlDropDown = controls;
  c.LayoutDropDown = layout;
  c.QualityDropDown = quality;
  c.ControlTypeDropDown = controlType;
  c.SettingsGUI = screen;
  c.BG = background;
  c.LoadingGUI = options.loadingPanel;
  if (options.links) {
    if (!options.links->storeAndroid.empty()) c.RateGameLink = options.links->storeAndroid;
    if (!options.links->developerPage.empty()) c.MoreGamesLink = options.links->developerPage;
  }

  music.onValueChanged.addListener(c, &SettingsController::OnToggleMasterVolume);
  // The operation sets the toggle itself, so it wants the press, not the change of state.
  vibration.onClick.addListener(c, &SettingsController::OnToggleVibration);
  units.onValueChanged.addListener(c, &SettingsController::OnUnitsValuChanged);
  controls.onValueChanged.addListener(c, &SettingsController::OnControlValuChanged);
  layout.onValueChanged.addListener(c, &SettingsController::OnLayoutValuChanged);
  quality.onValueChanged.addListener(c, &SettingsController::OnQualityValuChanged);
  controlType.onValueChanged.addListener(c, &SettingsController::OnControlTypeValuChanged);
  playTutorial.onClick.addListener(c, &SettingsController::OnPlayTutorial);
  reset.onClick.addListener(c, &SettingsController::OnResetGame);
  rate.onClick.addListener(c, &SettingsController::RateGame);
  moreGames.onClick.addListener(c, &SettingsController::MoreGames);
  if (options.back == Back::Direct) {
    back.onClick.addListener(c, &SettingsController::onBack);
  } else {
    back.onClick.addListener(*options.cash,
                             [](game::DisplayCash& d) { d.ShowInterstitialAD(kBackPurpose); });
  }
  if (options.playMissionPanel) {
    c.PlayMissionGUI = options.playMissionPanel;
    levelSelect->onClick.addListener(
        *options.cash, [](game::DisplayCash& d) { d.ShowInterstitialAD(kLevelSelectPurpose); });
    out.levelSelect = levelSelect;
  }

  out.panel = screen;
  out.background = background;
  out.controller = c;
  out.music = music;
  out.vibration = vibration;
  out.units = units;
  out.controls = controls;
  out.layout = layout;
  out.quality = quality;
  out.controlType = controlType;
  out.back = back;
  out.playTutorial = playTutorial;
  out.reset = reset;
  out.rate = rate;
  out.moreGames = moreGames;
  return out;
}

}  // namespace content
