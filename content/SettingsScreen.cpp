/*
 * Builds the settings panel in one pass and wires it to its controller. `build` first checks the
 * options, then creates the background, the panel and its controls, then adds the
 * `SettingsController`, hands it references to the controls and binds their events to its methods.
 * Closing and level select can go through the cash display instead, which gets the purpose of the
 * request. The same references are copied into the returned struct for the caller. The helpers
 * above `build` place each control and its caption around one shared anchor, which is what keeps a
 * column aligned.
 */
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

// A setting's name on the left of its control (`width` wide), right-aligned against it.
void caption(SceneObject& panelObject, const std::string& name, Vector2 anchor, float width,
             const std::string& text) {
  engine::Text& t = label(panelObject, name + "Caption", anchor, {300, 70}, text);
  // The pivot is the caption's right edge, placed 24 pixels left of the control. For a width of
  // 300 that is -150 - 24 = -174 from the anchor, and the caption's own 300 pixels run left from
  // there to -474.
  pin(t.object(), {1, 0.5f}, {-width / 2 - 24, 0});
  t.setAlignment(engine::UiAlignment::Right);
}

engine::Toggle& toggle(SceneObject& panelObject, const std::string& name, Vector2 anchor,
                       const std::string& text) {
  // The width passed is the lists' 300, not the toggle's 140, so that captions of toggles and
  // lists end at the same x.
  caption(panelObject, name, anchor, 300, text);
  // Its left edge lines up with the lists' in the same column.
  SceneObject& object = widget(panelObject, name, anchor, {140, 70});
  // -150 is half a list's width of 300: a list centred on the same anchor starts there too.
  // Changing the list width means changing this and the caption widths with it.
  pin(object, {0, 0.5f}, {-150, 0});
  object.addComponent<engine::Image>(engine::Sprite{"Toggle"}).setColor(style::kButton);
  return object.addComponent<engine::Toggle>();
}

engine::Dropdown& list(SceneObject& panelObject, const std::string& name, Vector2 anchor,
                       const std::string& text, std::vector<std::string> options) {
  caption(panelObject, name, anchor, 300, text);
  SceneObject& object = widget(panelObject, name, anchor, {300, 80});
  object.addComponent<engine::Image>(engine::Sprite{"Dropdown"}).setColor(style::kButton);
  auto& dropdown = object.addComponent<engine::Dropdown>(std::move(options));
  // The label starts without text and is handed to the dropdown as its caption.
  dropdown.captionText = fillLabel(object, "Label", {});
  return dropdown;
}

void require(bool given, const char* what) {
  if (!given) throw engine::ContentError(std::string("settings screen: ") + what);
}

}  // namespace

SettingsScreen SettingsScreen::build(SceneObject& canvas, const Options& options) {
  // All the checks run before the first child is created, so a refused build leaves the canvas as
  // it was.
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
    // Black at 0.7 opacity: three tenths of the scene behind still shows through.
    background->addComponent<engine::Image>().setColor({0, 0, 0, 0.7f});
  }

  SceneObject& screen = content::panel(canvas, "SettingsGUI");
  // Opaque and a touch target: nothing behind the screen takes a touch meant for it.
  screen.addComponent<engine::Image>(engine::Sprite{"SettingsPanel"})
      .setColor({0.12f, 0.16f, 0.24f, 1});
  SceneObject& title =
      label(screen, "Title", kTop, {800, 110}, "SETTINGS", style::kTitleSize).object();
  // Offsets count upwards, so the negative y moves the title down: it covers 40 to 150 pixels
  // below the top edge.
  pin(title, kTop, {0, -style::kMargin});

  // Two columns of settings, each a caption and its control, a row apart.
  constexpr float kRow = 0.13f;
  // Row 0 sits at 0.72 of the height and row 3 at 0.72 - 0.39 = 0.33, above the foot buttons at
  // 0.12. A row is 0.13 * 1080, about 140 reference pixels, which leaves about 60 between two
  // lists of height 80.
  auto left = [](int row) { return Vector2{0.38f, 0.72f - kRow * static_cast<float>(row)}; };
  auto right = [](int row) { return Vector2{0.8f, 0.72f - kRow * static_cast<float>(row)}; };
  auto& music = toggle(screen, "Sound", left(0), "SOUND");
  auto& vibration = toggle(screen, "Vibration", left(1), "VIBRATION");
  // Index order is what the store keeps and the HUD reads.
  auto& units = list(screen, "Units", left(2), "SPEED UNIT", {"KM/H", "MPH", "KNOTS"});
  auto& quality = list(screen, "Quality", left(3), "GRAPHICS", {"HIGH", "MEDIUM", "LOW"});
  auto& controls = list(screen, "Controls", right(0), "CONTROLS", {"BUTTONS", "JOYSTICK"});
  auto& layout = list(screen, "Layout", right(1), "LAYOUT", {"LEFT", "RIGHT"});
  auto& controlType = list(screen, "ControlType", right(2), "TYPE", {"TYPE 1", "TYPE 2"});

  auto& back = button(screen, "BackButton", kTopLeft, "BACK");
  pin(back.object(), kTopLeft, {style::kMargin, -style::kMargin});
  // The screen's actions along its foot.
  auto action = [&screen](const char* name, float x, const char* text) -> engine::Button& {
    // The four centres are a fifth of the width apart, 384 of 1920 pixels, so buttons at the
    // minimum width of 300 have 84 between them. A longer caption widens its button and eats into
    // that gap.
    return button(screen, name, {x, 0.12f}, text, {300, 100});
  };
  auto& playTutorial = action("PlayTutorialButton", 0.2f, "PLAY TUTORIAL");
  auto& reset = action("ResetButton", 0.4f, "RESET GAME");
  auto& rate = action("RateButton", 0.6f, "RATE US");
  auto& moreGames = action("MoreGamesButton", 0.8f, "MORE GAMES");
  engine::Button* levelSelect = nullptr;
  if (options.playMissionPanel) {
    levelSelect = &button(screen, "LevelSelectButton", kTopRight, "MISSIONS");
    // Its top lies 160 below the screen's top, 20 lower than the foot of the BACK button, which
    // ends at 40 + 100 = 140.
    pin(levelSelect->object(), kTopRight, {-style::kMargin, -160});
  }

  // Added last, on the switched-off panel: it is created at the panel's first showing, with
  // every control already in place.
  auto& c = screen.addComponent<SettingsController>();
  // These references are set while the panel is still off, so the controller finds them in place
  // when the first showing creates it. A new control needs its field set here as well as its
  // listener below.
  c.MusicToggle = music;
  c.VibrationToggle = vibration;
  c.UnitsDropDown = units;
  c.ControlDropDown = controls;
  c.LayoutDropDown = layout;
  c.QualityDropDown = quality;
  c.ControlTypeDropDown = controlType;
  c.SettingsGUI = screen;
  // The caller's background or the one made above; from here on the two cases are treated alike.
  c.BG = background;
  c.LoadingGUI = options.loadingPanel;
  if (options.links) {
    if (!options.links->storeAndroid.empty()) c.RateGameLink = options.links->storeAndroid;
    if (!options.links->developerPage.empty()) c.MoreGamesLink = options.links->developerPage;
  }

  // Lists and the sound toggle report a change of value, buttons a press.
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
    // The listener belongs to the cash display, not to the controller. The reference is valid
    // because the check at the top refuses this mode without `cash`.
    back.onClick.addListener(*options.cash, [](game::DisplayCash& d) {
      d.ShowInterstitialAD(game::InterstitialPurpose::SettingsBack);
    });
  }
  // The same condition created the button above, so `levelSelect` is not null here, and the check
  // at the top has made sure of `cash`. Keep the three conditions in step.
  if (options.playMissionPanel) {
    c.PlayMissionGUI = options.playMissionPanel;
    levelSelect->onClick.addListener(*options.cash, [](game::DisplayCash& d) {
      d.ShowInterstitialAD(game::InterstitialPurpose::MissionPanel);
    });
    out.levelSelect = levelSelect;
  }

  // From here on the handles are only passed out; `levelSelect` stays empty when no mission panel
  // was given.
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
