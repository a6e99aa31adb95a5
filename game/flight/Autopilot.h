#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/VirtualInput.h"
#include "engine/math/Vector3.h"

namespace engine {
class Button;
class HoldButton;
class Image;
class JoystickPad;
class OnScreenJoystick;
class Scrollbar;
}  // namespace engine

namespace game {

class AeroplaneController;
class AeroplaneUserControl4Axis;
class ArrowStick;
class TiltStick;

/// A runway as a pilot sees it: the centre of the end where take-offs and landings start, the
/// centre of the far end (both on the surface) and the width. Take-offs and landings go from
/// `threshold` towards `end`.
struct Runway {
  engine::Vector3 threshold;
  engine::Vector3 end;
  float width = 30;
};

/// What the autopilot is doing.
enum class AutopilotPhase {
  Idle,         // no command: it touches nothing
  TakeOffRoll,  // full throttle along the centreline, rotating at the rotation speed
  Climb,        // wheels off: climbing along the runway's heading to the take-off height
  Cruise,       // holding the height and speed, heading for the point of `flyTo` (or on the
                // runway's heading after a take-off)
  Approach,     // gear down, following the centreline and the glide path
  Flare,        // throttle closed, easing the sink rate off just above the runway
  Rollout,      // on the wheels: air brakes held, keeping the centreline
  Stopped,      // at rest on the runway, brakes held
};

/// The name of a phase in lower case ("takeoff roll"), for lines and tables.
const char* autopilotPhaseName(AutopilotPhase phase);

/// How the autopilot flies. Speeds in world units per second, heights in world units, angles in
/// degrees, times in game seconds.
struct AutopilotSettings {
  float cruiseSpeed = 40;
  float climbSpeed = 38;  // the climb gives up rate of climb below this speed
  float approachSpeed = 33;
  float rotateSpeed = 32;  // the nose comes up at this speed on the take-off roll
  float rotatePitch = 8;   // nose-up attitude for the lift-off
  float climbRate = 4;     // wanted rate of climb, units per second
  float descentRate = 4;   // the most it sinks while changing height
  float maxBank = 30;
  float glideSlope = 5;           // approach path angle
  float touchdownDistance = 200;  // from the threshold to the aim point of the approach
  float flareHeight = 12;         // height of the wheels above the runway where the flare starts
  float touchdownSinkRate = 0.5f;
  /// A runway shorter than this (the carrier's deck) is landed on as a deck: the approach aims
  /// `deckTouchdownDistance` past the threshold and flies onto it without a flare, since a
  /// flare floats further than such a runway leaves to stop in.
  float shortRunway = 400;
  float deckTouchdownDistance = 45;
  float gearUpHeight = 30;    // after take-off the gear comes up above this height
  float arrivalRadius = 150;  // `flyTo` has arrived within this horizontal distance
  float lineLookahead = 250;  // `flyThrough` steers for the point this far ahead on its line
  float stoppedSpeed = 0.5f;  // at rest below this forward speed
};

/// What the autopilot would do with the controls in a frame: the stick (roll +1 right, pitch +1
/// nose down), the throttle lever (0 to 1), the brakes and the gear.
struct AutopilotGuidance {
  float stickX = 0;
  float stickY = 0;
  float lever = 0;
  bool brakes = false;
  bool gearDown = true;
};

/// Flies an aircraft the way a player does, through the HUD's controls of the saved scheme: it
/// tilts the phone under the tilt HUD, holds the arrow buttons of the shown arrow group, pushes
/// the shown joystick pad (or the joystick itself), moves the throttle slider, and presses the
/// gear button and holds the brake button. Where the scene gives it no such control it writes
/// what that control would (the axes "Mouse X" and "Mouse Y" as the stick, "Vertical" for the
/// throttle, the button "Fire1" as the air brakes); "Horizontal" is the rudder, which no HUD
/// control works. It reads only what a player sees or knows: the flight model's
/// flight state, the aircraft's place and attitude, whether the gear light is on, and the
/// aircraft's make-up (its stick limits, how far its wheels reach). It never touches the rigid
/// body or the flight model's fields.
///
/// Commands replace each other; each is flown every frame until the next. Same scene, same
/// commands, same frames: the same flight.
///
///   autopilot.takeOff(runway, 100);          // ... phase() becomes Cruise at 100
///   autopilot.flyTo({600, 0, 900}, 100);     // ... arrived()
///   autopilot.land(runway);                  // ... phase() becomes Stopped
class Autopilot : public engine::Component {
 public:
  AutopilotSettings settings;
  /// Only works out `guidance()` every frame, touching no control: for a pilot that works the
  /// controls some other way (a test that flies by the keys of a window).
  bool advising = false;

  /// The aircraft to fly (its flight input sits on the same object). Required.
  engine::Ref<AeroplaneController> aircraft{this, "aircraft"};
  /// The HUD's throttle slider (0 to 1, the throttle wanted). Without one the autopilot works
  /// the throttle through the axis "Vertical" itself.
  engine::Ref<engine::Scrollbar> throttleSlider{this, "throttleSlider"};
  /// The HUD's gear button and the gear light it switches (shown = gear down). Without them
  /// the gear is left as it is.
  engine::Ref<engine::Button> gearButton{this, "gearButton"};
  engine::Ref<engine::Image> gearIndicator{this, "gearIndicator"};
  /// The HUD's brake button, held while braking (it holds "Fire1"); without one the autopilot
  /// holds "Fire1" itself.
  engine::Ref<engine::HoldButton> brakeButton{this, "brakeButton"};
  /// The joystick to move under the joystick controls; the one published last when unset. The
  /// pads that move it, when the HUD has them: the shown one is pushed.
  engine::Ref<engine::OnScreenJoystick> joystick{this, "joystick"};
  engine::RefList<engine::JoystickPad> joystickPads{this, "joystickPads"};
  /// The HUD's arrow groups (left and right layout): the shown one's arrows are held.
  engine::RefList<ArrowStick> arrowSticks{this, "arrowSticks"};
  /// The tilt HUD's stick: while it is shown, the autopilot tilts the phone.
  engine::Ref<TiltStick> tiltStick{this, "tiltStick"};

  /// Takes off from `runway` (the aircraft at rest on it, pointing along it) and climbs
  /// straight ahead to `height` above the ground, then holds it.
  void takeOff(const Runway& runway, float height);
  /// Heads for `point` (its x and z) holding `height` above the ground and the cruise speed;
  /// `arrived()` once within the arrival radius or past the point. It keeps the heading after
  /// arriving until the next command.
  void flyTo(engine::Vector3 point, float height);
  /// As `flyTo`, but joins the line through `point` along `direction` (seen from above) on the
  /// way, so that it passes `point` heading that way: a gate or a street is flown square on.
  void flyThrough(engine::Vector3 point, engine::Vector3 direction, float height);
  /// Lands on `runway` from where the aircraft is: lowers the gear, joins the centreline and
  /// the glide path, flares, touches down and brakes to a stop.
  void land(const Runway& runway);
  /// Lets go of every control (stick centred, throttle held, brakes off) and goes idle.
  void disengage();

  AutopilotPhase phase() const { return phase_; }
  /// The controls as the autopilot wants them this frame.
  const AutopilotGuidance& guidance() const { return guidance_; }
  /// Whether the point of the last `flyTo` has been reached.
  bool arrived() const { return arrived_; }
  /// Height of the aircraft above the runway surface it was last told of, world units.
  float heightAboveRunway() const;

  void onStart() override;
  /// Reads the instruments, steps the phase and sets the controls for this frame.
  void onFrame() override;

 private:
  // A small controller with a proportional and an integral term whose integral stops growing
  // while the output is held at a limit.
  struct Loop {
    float kp = 0;
    float ki = 0;
    float min = -1;
    float max = 1;
    float integral = 0;
    // The output for `error` over `dt` seconds, within [min, max].
    float update(float error, float dt);
    void reset(float integralValue = 0) { integral = integralValue; }
  };

  // What the instruments said this frame.
  struct Reading {
    engine::Vector3 position;
    engine::Vector3 velocity;  // from the change of position over the physics steps taken
    float heading = 0;         // degrees clockwise from +z, seen from above
    float track = 0;           // direction of travel, same measure
    float speed = 0;           // forward speed
    float height = 0;          // the HUD's altitude
  };

  void read();
  void start(AutopilotPhase phase);
  void flyTakeOffRoll();
  void flyClimb();
  void flyCruise();
  void flyApproach();
  void flyFlare();
  void flyRollout();
  void flyStopped();

  // Outer loops: each sets the attitude and throttle wanted this frame.
  void holdVerticalSpeed(float wanted);
  void holdHeight(float height);
  void holdSpeed(float wanted);
  void steerTo(float track);
  float runwayTrack(float lookahead) const;
  float alongRunway() const;
  float acrossRunway() const;
  void setGear(bool down);
  void setBrakes(bool on);

  // The controls, written once a frame.
  void apply();
  void moveStick(float x, float y);
  void centreStick();
  ArrowStick* shownArrows() const;
  engine::JoystickPad* shownPad() const;
  void holdArrow(engine::HoldButton* button, bool hold);

  // Finds the input handles and the wheels' reach, once.
  void prepare();
  /// The aircraft's stick, found once per aircraft and again only when it is gone; or null.
  const AeroplaneUserControl4Axis* stick();
  /// The engine's input, found at the first use.
  engine::VirtualInput& controls();

  AutopilotPhase phase_ = AutopilotPhase::Idle;
  Runway runway_;
  engine::Vector3 target_;
  engine::Vector3 line_;  // `flyThrough`'s way through the point, flat and of length 1; else 0
  float lineSide_ = 1;    // +1 when `flyThrough` began short of the point along `line_`, else -1
  float targetHeight_ = 0;
  float holdTrack_ = 0;
  bool flyingToPoint_ = false;
  bool arrived_ = false;
  float closest_ = 0;          // nearest approach to the point of `flyTo` so far
  float approachCeiling_ = 0;  // the approach's height limit above the runway
  bool deck_ = false;          // the runway of `land` is short: landed on without a flare
  float gearHeight_ = 0;       // the origin's height above the ground when the wheels touch

  Reading now_;
  engine::Vector3 lastPosition_;
  int64_t lastStep_ = -1;
  bool haveReading_ = false;

  // Wanted this frame.
  float wantBank_ = 0;
  float wantPitch_ = 0;
  float wantThrottle_ = 0;
  float rudder_ = 0;
  bool brakes_ = false;
  bool controlling_ = false;

  Loop verticalLoop_{.kp = 1.2f, .ki = 0.3f, .min = -15, .max = 15};
  Loop speedLoop_{.kp = 0.08f, .ki = 0.02f, .min = 0, .max = 1};

  // The arrows it holds now (left, right, up, down) and whether it holds the brake button.
  std::array<engine::Ref<engine::HoldButton>, 4> heldArrows_{
      engine::Ref<engine::HoldButton>{this, "heldArrows_"},
      engine::Ref<engine::HoldButton>{this, "heldArrows_"},
      engine::Ref<engine::HoldButton>{this, "heldArrows_"},
      engine::Ref<engine::HoldButton>{this, "heldArrows_"}};
  bool brakeHeld_ = false;
  AutopilotGuidance guidance_;

  engine::AxisId mouseX_, mouseY_, vertical_, horizontal_;
  engine::ButtonId fire1_;
  bool prepared_ = false;
  engine::Ref<AeroplaneUserControl4Axis> stick_{this, "stick_"};
  engine::Ref<AeroplaneController> stickOf_{this, "stickOf_"};  // the aircraft `stick_` is on
  engine::VirtualInput* input_ = nullptr;
};

}  // namespace game
