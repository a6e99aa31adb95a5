#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Color.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Scrollbar;
class Text;
class Tween;
class UiRect;
}  // namespace engine

namespace game {

/// The in-flight HUD of the game scene: the control group of the saved control scheme and
/// layout, the speed in the chosen unit, the altitude, the radar needle and the target counter,
/// and the handlers of the HUD's own buttons. Other components reach it through `Agent`; the
/// flags `gear`, `Break`, `speed` and `Controlsleftright` record the controls lesson's progress.
class GUIManager : public engine::Component {
 public:
  /// The HUD created last; empty once it is destroyed.
  static inline engine::Ref<GUIManager> Agent{nullptr, "GUIManager.Agent"};

  /// The whole in-flight HUD; hidden by the mission flow on the result screens.
  engine::Ref<engine::SceneObject> GameHUD{this, "GameHUD"};
  /// A hand pointing at the throttle, and its animation (take-off hints of the first mission).
  engine::Ref<engine::SceneObject> ThrottleHandImage{this, "ThrottleHandImage"};
  engine::Ref<engine::Tween> TakeOffHandAnim{this, "TakeOffHandAnim"};
  /// The control groups: tilt (scheme 0), arrow buttons (scheme 1) and joystick (scheme 2),
  /// the last two for the left and the right layout.
  engine::Ref<engine::SceneObject> GyroHUD{this, "GyroHUD"};
  engine::Ref<engine::SceneObject> ButtonsLeftHUD{this, "ButtonsLeftHUD"};
  engine::Ref<engine::SceneObject> ButtonsRightHUD{this, "ButtonsRightHUD"};
  engine::Ref<engine::SceneObject> JoystickLeftHUD{this, "JoystickLeftHUD"};
  engine::Ref<engine::SceneObject> JoystickRightHUD{this, "JoystickRightHUD"};
  /// Factor from the forward speed to the displayed number, and the unit suffix after it; set
  /// from the unit setting whenever the HUD is switched on.
  float UnitMultiplier = 1;
  std::string CurrentUnit = " KM/H";
  /// The throttle slider (0 to 1), the glow on its handle and the glow's sprites for the low,
  /// middle and high third.
  engine::Ref<engine::Scrollbar> mThrottleSlider{this, "mThrottleSlider"};
  engine::Ref<engine::Image> mThrottleHandleGlow{this, "mThrottleHandleGlow"};
  std::array<engine::Sprite, 3> mThrottleHandleGlowSprite{};
  /// Turned by one degree every frame.
  engine::Ref<engine::UiRect> RadarNeedleRectTransform{this, "RadarNeedleRectTransform"};
  /// Shown while the landing gear is extended: its shown state is the game's gear state.
  engine::Ref<engine::Image> LandingGearEnabledImage{this, "LandingGearEnabledImage"};
  /// 1 once the gear button has been used.
  int gear = 0;
  /// 1 once the brake button has been pressed.
  int Break = 0;
  /// Set to 1 by the controls lesson at its checkpoint step.
  int Controlsleftright = 0;
  /// "X1" or "X2", the background of the speed switch and its colour for each.
  engine::Ref<engine::Text> AircraftSpeedXText{this, "AircraftSpeedXText"};
  engine::Ref<engine::Image> SpeedXButtonImage{this, "SpeedXButtonImage"};
  engine::Color SpeedX1Color = engine::Color::white();
  engine::Color SpeedX2Color = engine::Color::white();
  /// 1 or 2 after a speed switch, mirroring the engine multiplier; 0 before the first.
  int speed = 0;
  /// The mission's current instruction, written by the checkpoint path.
  engine::Ref<engine::Text> InstructionText{this, "InstructionText"};
  engine::Ref<engine::Text> SpeedText{this, "SpeedText"};
  engine::Ref<engine::Text> AltitudeText{this, "AltitudeText"};
  /// Pop-ups for a checkpoint passed, the final checkpoint, one target counted and cargo
  /// equipped; the mission rules show and hide them.
  engine::Ref<engine::SceneObject> checkText{this, "checkText"};
  engine::Ref<engine::SceneObject> EndCheckPoint{this, "EndCheckPoint"};
  engine::Ref<engine::SceneObject> Plus1Text{this, "Plus1Text"};
  engine::Ref<engine::SceneObject> EquippedText{this, "EquippedText"};
  /// The target counter panel and its icons for race gates, wing points and icebergs.
  engine::Ref<engine::SceneObject> MissionCounter{this, "MissionCounter"};
  engine::Ref<engine::SceneObject> Image_RaceGates{this, "Image_RaceGates"};
  engine::Ref<engine::SceneObject> Image_WingPoints{this, "Image_WingPoints"};
  engine::Ref<engine::SceneObject> Image_Iceberg{this, "Image_Iceberg"};
  /// "reached/total".
  engine::Ref<engine::Text> Text_MissionCounter{this, "Text_MissionCounter"};
  /// Targets reached and targets in the mission; both -1 until the level sets the counter up.
  int CurrentMissionCount = -1;
  int TotalMissionCount = -1;
  /// The tutorial overlay, and the controls lesson of each scheme (tilt, arrows, joystick).
  engine::Ref<engine::SceneObject> TutorialPanel{this, "TutorialPanel"};
  engine::Ref<engine::SceneObject> GyroTutorialPanel{this, "GyroTutorialPanel"};
  engine::Ref<engine::SceneObject> ArrowTutorialPanel{this, "ArrowTutorialPanel"};
  engine::Ref<engine::SceneObject> JoystickTutorialPanel{this, "JoystickTutorialPanel"};
  /// The double-speed button; usable once per flight.
  engine::Ref<engine::Button> boostbtn{this, "boostbtn"};

  /// Publishes this HUD in `Agent` and resets the target counter to -1 of -1.
  void onCreate() override;
  /// Runs `OnEnable`.
  void onEnable() override;
  /// In the first mission, shows the controls lesson of the saved scheme.
  void onStart() override;
  /// Turns the radar needle, writes the speed and altitude readouts (while a flight model is
  /// published) and blows the aircraft up when the keyboard key B went down.
  void onFrame() override;

  /// Shows the control group of the saved scheme and layout (scheme 0 tilt, 1 arrows, 2
  /// joystick; layout 0 left, else right; another scheme touches no group) and takes the
  /// unit multiplier and suffix from the unit setting (0 KM/H, 1 MPH, 2 KN; another value
  /// changes nothing). Runs when the HUD is switched on; the settings screen runs it again
  /// after a change.
  void OnEnable();

  /// The throttle slider moved: the handle glows low, middle or high for a value in (0, 0.33],
  /// (0.33, 0.66] or (0.66, 1]; at 0 the glow stays as it is.
  void OnThrottleValueChange();
  /// The gear button: retracts the gear and hides the gear image while it is shown, otherwise
  /// extends the gear and shows it; marks `gear`.
  void SwitchLandingGear();
  /// The brake button: marks `Break`. The brakes themselves follow the button "Fire1".
  void BrakesApplied();
  /// Toggles X1/X2: colour, engine multiplier 1 or 2, text and `speed`; the boost button
  /// becomes unusable for the rest of the flight.
  void SwitchAircraftSpeed();
  /// Asks the ad manager for a rewarded ad that doubles the mission reward (purpose 2).
  void x2RewardsAd();
  /// Asks the ad manager for a rewarded ad that engages X2 (purpose 7).
  void X2SpeedAd();
  /// Counts one target and shows "reached/total"; reports the mission completed on the call
  /// that makes the count equal the total, and never again.
  void UpdateMissionCounter();
  /// The info button: shows the controls lesson in the first mission and pauses the game
  /// (time scale 0) in every mission.
  void OnInfoBtnClick();
  /// First mission only: shows the throttle hand and 2 s of game time later runs
  /// `OnClickTakeOffTutorial`; nothing while the HUD is hidden.
  void OnClickTapTokSkipTutorial();
  /// Plays the take-off hand animation under the arrow-button scheme while the HUD is shown.
  void OnClickTakeOffTutorial();

  /// Whether the landing gear is down: the gear light is lit within the HUD. A hidden HUD (the
  /// pause panel, a result panel) does not raise the gear: the aircraft may still stand on the
  /// runway while the game leaves the mission behind it.
  bool GearDown() const;

 private:
  /// Switches on the controls lesson panel of the saved scheme (0, 1 or 2; else none).
  void ShowControlsLesson();
  /// Whether the gear image is drawn: enabled on an active object.
  bool GearImageShown() const;

  // What a readout shows: its whole number and unit, and the text made of them. The text is
  // made again only when they change, and the label written only when it holds something else.
  struct Readout {
    bool made = false;
    int value = 0;
    std::string suffix;
    std::string text;  // its storage is reused, so a frame allocates nothing
  };
  static void ShowReadout(engine::Text& label, Readout& readout, int value,
                          std::string_view suffix);

  Readout speedReadout_, altitudeReadout_;
};

}  // namespace game
