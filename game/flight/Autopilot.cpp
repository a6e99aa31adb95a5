#include "game/flight/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/math/Mathf.h"
#include "engine/physics/WheelCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/HoldButton.h"
#include "engine/ui/Image.h"
#include "engine/ui/JoystickPad.h"
#include "engine/ui/Scrollbar.h"
#include "game/flight/AeroplaneController.h"
#include "game/flight/AeroplaneUserControl4Axis.h"
#include "game/flight/ArrowStick.h"
#include "game/flight/ThrottleRate.h"
#include "game/flight/TiltStick.h"
#include "game/progress/GameData.h"

namespace game {

using engine::Vector3;

namespace {

constexpr int kTiltScheme = 0;
constexpr int kButtonScheme = 1;
constexpr int kJoystickScheme = 2;
enum Arrow { kLeft, kRight, kUp, kDown };

// The angle from `from` to `to` in degrees, in (-180, 180].
float angleBetween(float from, float to) {
  float d = engine::remainder360(to - from);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

// Degrees clockwise from +z seen from above (x is to the right of z).
float compass(Vector3 direction) {
  return std::atan2(direction.x, direction.z) * engine::kRadToDeg;
}

Vector3 flat(Vector3 v) {
  return {v.x, 0, v.z};
}

}  // namespace

const char* autopilotPhaseName(AutopilotPhase phase) {
  switch (phase) {
    case AutopilotPhase::Idle:
      return "idle";
    case AutopilotPhase::TakeOffRoll:
      return "takeoff roll";
    case AutopilotPhase::Climb:
      return "climb";
    case AutopilotPhase::Cruise:
      return "cruise";
    case AutopilotPhase::Approach:
      return "approach";
    case AutopilotPhase::Flare:
      return "flare";
    case AutopilotPhase::Rollout:
      return "rollout";
    case AutopilotPhase::Stopped:
      return "stopped";
  }
  return "unknown";
}

float Autopilot::Loop::update(float error, float dt) {
  float grown = integral + error * dt;
  float out = kp * error + ki * grown;
  // The integral only grows while the output has room, so that it does not hold the output
  // at a limit long after the error has turned.
  if (out > min && out < max) integral = grown;
  return std::clamp(kp * error + ki * integral, min, max);
}

// ---------------------------------------------------------------------------------------------
// Commands.

void Autopilot::takeOff(const Runway& runway, float height) {
  runway_ = runway;
  targetHeight_ = height;
  holdTrack_ = compass(flat(runway.end - runway.threshold));
  arrived_ = false;
  start(AutopilotPhase::TakeOffRoll);
}

void Autopilot::flyThrough(Vector3 point, Vector3 direction, float height) {
  flyTo(point, height);
  Vector3 way = flat(direction);
  if (way.magnitude() > 0) line_ = way.normalized();
  // Which side of the point it starts on, along the line: it goes through once it is on the
  // other (coming round for another try it may start beyond it).
  lineSide_ = dot(flat(point - now_.position), line_) >= 0 ? 1.f : -1.f;
}

void Autopilot::flyTo(Vector3 point, float height) {
  line_ = Vector3::zero();
  target_ = point;
  targetHeight_ = height;
  arrived_ = false;
  closest_ = std::numeric_limits<float>::infinity();
  flyingToPoint_ = true;
  start(AutopilotPhase::Cruise);
}

void Autopilot::land(const Runway& runway) {
  runway_ = runway;
  arrived_ = false;
  flyingToPoint_ = false;
  deck_ = engine::distance(flat(runway.threshold), flat(runway.end)) < settings.shortRunway;
  prepare();
  // The approach never climbs above where it began.
  approachCeiling_ = std::max(heightAboveRunway(), settings.flareHeight + gearHeight_);
  start(AutopilotPhase::Approach);
}

void Autopilot::disengage() {
  if (controlling_) {
    prepare();
    // Stick centred, rudder straight, brakes off; the throttle stays where it is, held.
    engine::VirtualInput& in = controls();
    centreStick();
    if (!throttleSlider.get()) in.setAxis(vertical_, 0);
    in.setAxis(horizontal_, 0);
    brakes_ = false;
    if (brakeHeld_) {
      if (engine::HoldButton* button = brakeButton.get()) button->letGo();
      brakeHeld_ = false;
    }
    in.releaseButton(fire1_);
  }
  wantBank_ = wantPitch_ = rudder_ = 0;
  brakes_ = false;
  controlling_ = false;
  phase_ = AutopilotPhase::Idle;
}

float Autopilot::heightAboveRunway() const {
  return aircraft->transform().position().y - runway_.threshold.y;
}

void Autopilot::start(AutopilotPhase phase) {
  phase_ = phase;
  controlling_ = true;
}

// ---------------------------------------------------------------------------------------------
// The frame.

void Autopilot::onStart() {
  prepare();
}

void Autopilot::prepare() {
  if (prepared_) return;
  prepared_ = true;
  engine::VirtualInput& in = controls();
  mouseX_ = in.axisId(engine::VirtualInput::kMouseX);
  mouseY_ = in.axisId(engine::VirtualInput::kMouseY);
  vertical_ = in.axisId("Vertical");
  horizontal_ = in.axisId("Horizontal");
  fire1_ = in.buttonId("Fire1");

  // The wheels' lowest reach below the aircraft's origin tells how high the origin rides when
  // the wheels just touch: the touchdown and the flare are judged from it.
  std::vector<engine::WheelCollider*> wheels;
  aircraft->object().getComponentsInChildren(wheels);
  const engine::Transform& body = aircraft->transform();
  float lowest = 0;
  for (const engine::WheelCollider* wheel : wheels) {
    Vector3 mount = body.inverseTransformPoint(wheel->transform().transformPoint(wheel->center()));
    lowest = std::min(lowest, mount.y - wheel->suspensionDistance() - wheel->radius());
  }
  gearHeight_ = -lowest;
}

const AeroplaneUserControl4Axis* Autopilot::stick() {
  AeroplaneController& plane = *aircraft;
  if (stickOf_.get() != &plane || !stick_.get()) {
    stick_ = plane.object().getComponent<AeroplaneUserControl4Axis>();
    stickOf_ = plane;
  }
  return stick_.get();
}

engine::VirtualInput& Autopilot::controls() {
  if (!input_) input_ = &engine::input();
  return *input_;
}

void Autopilot::onFrame() {
  read();
  switch (phase_) {
    case AutopilotPhase::Idle:
      return;
    case AutopilotPhase::TakeOffRoll:
      flyTakeOffRoll();
      break;
    case AutopilotPhase::Climb:
      flyClimb();
      break;
    case AutopilotPhase::Cruise:
      flyCruise();
      break;
    case AutopilotPhase::Approach:
      flyApproach();
      break;
    case AutopilotPhase::Flare:
      flyFlare();
      break;
    case AutopilotPhase::Rollout:
      flyRollout();
      break;
    case AutopilotPhase::Stopped:
      flyStopped();
      break;
  }
  apply();
}

void Autopilot::read() {
  const AeroplaneController& plane = *aircraft;
  const engine::Transform& t = plane.transform();
  Vector3 position = t.position();
  const engine::Time& clock = engine::time();
  int64_t step = clock.fixedStepCount();
  // The aircraft only moves in physics steps, and a frame may take none or several: the
  // velocity is the change of place over the steps actually taken.
  if (haveReading_ && step > lastStep_) {
    now_.velocity = (position - lastPosition_) /
                    (static_cast<float>(step - lastStep_) * clock.fixedDeltaTime());
  } else if (!haveReading_) {
    now_.velocity = Vector3::zero();
  }
  if (step != lastStep_ || !haveReading_) {
    lastPosition_ = position;
    lastStep_ = step;
  }
  haveReading_ = true;
  now_.position = position;
  now_.heading = t.heading() * engine::kRadToDeg;
  Vector3 ground = flat(now_.velocity);
  now_.track = ground.magnitude() > 1 ? compass(ground) : now_.heading;
  now_.speed = plane.ForwardSpeed();
  now_.height = plane.Altitude();
}

// ---------------------------------------------------------------------------------------------
// Phases.

void Autopilot::flyTakeOffRoll() {
  brakes_ = false;
  wantThrottle_ = 1;
  wantBank_ = 0;
  wantPitch_ = now_.speed >= settings.rotateSpeed ? settings.rotatePitch : 0;
  rudder_ = std::clamp(angleBetween(now_.heading, runwayTrack(150)) * 0.1f, -1.f, 1.f);
  if (heightAboveRunway() > gearHeight_ + 1.5f) {
    rudder_ = 0;
    verticalLoop_.reset(settings.rotatePitch / verticalLoop_.ki);
    start(AutopilotPhase::Climb);
  }
}

void Autopilot::flyClimb() {
  wantThrottle_ = 1;
  rudder_ = 0;
  steerTo(runwayTrack(400));
  // Below the climb speed the climb gives way, and well below it the nose goes down to
  // win the speed back before the aircraft stalls.
  float margin = std::clamp((now_.speed - (settings.climbSpeed - 5)) / 5, -0.5f, 1.f);
  float wanted = settings.climbRate * margin;
  wanted = std::min(wanted, 0.25f * (targetHeight_ - now_.height) + 0.5f);
  holdVerticalSpeed(wanted);
  if (now_.height > settings.gearUpHeight) setGear(false);
  if (now_.height >= targetHeight_ - 3) {
    holdTrack_ = now_.track;
    speedLoop_.reset(0.5f / speedLoop_.ki);
    start(AutopilotPhase::Cruise);
  }
}

void Autopilot::flyCruise() {
  rudder_ = 0;
  brakes_ = false;
  if (now_.height > settings.gearUpHeight) setGear(false);
  if (flyingToPoint_ && !arrived_) {
    Vector3 toTarget = flat(target_ - now_.position);
    float distance = toTarget.magnitude();
    closest_ = std::min(closest_, distance);
    float ahead = dot(toTarget, line_);
    bool lined = line_.magnitude() > 0;
    // A point inside the turning circle is passed rather than reached: once it has been near
    // and falls behind, it counts as reached. A point on a line is steered for until the
    // aircraft is across it, so that it goes through it.
    bool reached = lined ? (ahead * lineSide_ <= 0 && distance < 2 * settings.arrivalRadius)
                         : distance < settings.arrivalRadius;
    if (reached || (closest_ < 2 * settings.arrivalRadius && distance > closest_ + 20)) {
      arrived_ = true;
      holdTrack_ = now_.track;
    } else if (ahead > settings.lineLookahead) {
      // Short of the point by more than the lookahead: steer for the place that far ahead of
      // the aircraft on the line, which joins it and then follows it to the point.
      Vector3 onLine = target_ - line_ * (ahead - settings.lineLookahead);
      holdTrack_ = compass(flat(onLine - now_.position));
    } else {
      holdTrack_ = compass(toTarget);
    }
  }
  steerTo(holdTrack_);
  holdHeight(targetHeight_);
  holdSpeed(settings.cruiseSpeed);
}

void Autopilot::flyApproach() {
  rudder_ = 0;
  brakes_ = false;
  setGear(true);
  steerTo(runwayTrack(300));
  float along = alongRunway();
  float slope = std::tan(settings.glideSlope * engine::kDegToRad);
  float aim = deck_ ? settings.deckTouchdownDistance : settings.touchdownDistance;
  float glide = (aim - along) * slope + gearHeight_;
  float height = heightAboveRunway();
  float wanted;
  if (glide < approachCeiling_) {
    // On the glide path: sink with it, and close in on it.
    wanted = -now_.speed * slope + 0.3f * (glide - height);
  } else {
    wanted = 0.25f * (approachCeiling_ - height);
  }
  holdVerticalSpeed(std::clamp(wanted, -settings.descentRate - 1, settings.climbRate));
  holdSpeed(settings.approachSpeed);
  if (deck_) {
    // Onto the deck on the glide path, the wheels taking the sink; the brakes do the rest.
    if (height - gearHeight_ <= 0.05f && along > 0) start(AutopilotPhase::Rollout);
  } else if (height - gearHeight_ <= settings.flareHeight && along > -150) {
    start(AutopilotPhase::Flare);
  }
}

void Autopilot::flyFlare() {
  rudder_ = 0;
  steerTo(runwayTrack(200));
  wantBank_ = std::clamp(wantBank_, -5.f, 5.f);
  // The power stays as the approach left it until the wheels are down: lift falls with the
  // square of the speed, and losing it here would drop the aircraft onto the runway.
  float wheels = heightAboveRunway() - gearHeight_;
  // The sink rate eases off with the height left, so the wheels meet the runway gently. The
  // flight path lags the nose, so the nose is worked harder here than in cruise.
  float sink = std::max(settings.touchdownSinkRate, wheels / 3);
  float error = -sink - now_.velocity.y;
  holdVerticalSpeed(-sink);
  wantPitch_ = std::clamp(wantPitch_ + 2.5f * error, verticalLoop_.min, verticalLoop_.max);
  if (wheels <= 0.05f) start(AutopilotPhase::Rollout);
}

void Autopilot::flyRollout() {
  wantThrottle_ = 0;
  wantBank_ = 0;
  wantPitch_ = 0;
  setBrakes(true);
  rudder_ = std::clamp(angleBetween(now_.heading, runwayTrack(60)) * 0.1f, -1.f, 1.f);
  // A bounce back into the air is flown out again before the brakes go on.
  if (heightAboveRunway() - gearHeight_ > 1.5f && now_.speed > settings.rotateSpeed * 0.7f) {
    setBrakes(false);
    start(AutopilotPhase::Flare);
    return;
  }
  if (now_.speed <= settings.stoppedSpeed) start(AutopilotPhase::Stopped);
}

void Autopilot::flyStopped() {
  wantThrottle_ = 0;
  wantBank_ = 0;
  wantPitch_ = 0;
  rudder_ = 0;
  setBrakes(true);
}

// ---------------------------------------------------------------------------------------------
// Outer loops.

void Autopilot::holdVerticalSpeed(float wanted) {
  float dt = engine::time().deltaTime();
  wantPitch_ = verticalLoop_.update(wanted - now_.velocity.y, dt);
}

void Autopilot::holdHeight(float height) {
  holdVerticalSpeed(
      std::clamp(0.25f * (height - now_.height), -settings.descentRate, settings.climbRate));
}

void Autopilot::holdSpeed(float wanted) {
  float dt = engine::time().deltaTime();
  wantThrottle_ = speedLoop_.update(wanted - now_.speed, dt);
}

void Autopilot::steerTo(float track) {
  wantBank_ =
      std::clamp(angleBetween(now_.track, track) * 0.8f, -settings.maxBank, settings.maxBank);
}

float Autopilot::alongRunway() const {
  Vector3 direction = flat(runway_.end - runway_.threshold).normalized();
  return dot(flat(now_.position - runway_.threshold), direction);
}

float Autopilot::acrossRunway() const {
  Vector3 d = flat(runway_.end - runway_.threshold).normalized();
  Vector3 right{d.z, 0, -d.x};
  return dot(flat(now_.position - runway_.threshold), right);
}

float Autopilot::runwayTrack(float lookahead) const {
  float heading = compass(flat(runway_.end - runway_.threshold));
  return heading - std::atan2(acrossRunway(), lookahead) * engine::kRadToDeg;
}

void Autopilot::setGear(bool down) {
  guidance_.gearDown = down;
  if (advising) return;
  engine::Button* button = gearButton.get();
  engine::Image* light = gearIndicator.get();
  if (!button || !light) return;
  if (light->isActiveAndEnabled() != down) button->click();
}

void Autopilot::setBrakes(bool on) {
  brakes_ = on;
}

ArrowStick* Autopilot::shownArrows() const {
  for (const auto& ref : arrowSticks) {
    if (ArrowStick* s = ref.get(); s && s->isActiveAndEnabled()) return s;
  }
  return nullptr;
}

engine::JoystickPad* Autopilot::shownPad() const {
  for (const auto& ref : joystickPads) {
    if (engine::JoystickPad* p = ref.get(); p && p->isPressable()) return p;
  }
  return nullptr;
}

void Autopilot::holdArrow(engine::HoldButton* button, bool hold) {
  for (auto& held : heldArrows_) {
    engine::HoldButton* b = held.get();
    if (b && b == button && !hold) {
      b->letGo();
      held = nullptr;
      return;
    }
    if (b == button && button && hold) return;
  }
  if (!hold || !button || !button->hold()) return;
  for (auto& held : heldArrows_) {
    if (!held.get()) {
      held = button;
      return;
    }
  }
}

void Autopilot::centreStick() {
  for (auto& held : heldArrows_) {
    if (engine::HoldButton* b = held.get()) b->letGo();
    held = nullptr;
  }
  if (engine::JoystickPad* pad = shownPad()) pad->release();
  engine::OnScreenJoystick* stick =
      joystick.get() ? joystick.get() : engine::OnScreenJoystick::Agent;
  if (GameData::GetDefaultControls() == kJoystickScheme && stick) stick->release();
  if (tiltStick.get()) engine::device().setTilt(0, 0);
  if (GameData::GetDefaultControls() != kJoystickScheme) {
    engine::VirtualInput& in = controls();
    in.setAxis(mouseX_, 0);
    in.setAxis(mouseY_, 0);
  }
}

void Autopilot::moveStick(float x, float y) {
  int scheme = GameData::GetDefaultControls();
  if (scheme == kJoystickScheme) {
    if (engine::JoystickPad* pad = shownPad()) {
      pad->push(x, y);
    } else if (engine::OnScreenJoystick* stick =
                   joystick.get() ? joystick.get() : engine::OnScreenJoystick::Agent) {
      stick->setStick(x, y);
    }
    return;
  }
  if (scheme == kTiltScheme) {
    if (const TiltStick* tilt = tiltStick.get(); tilt && tilt->isActiveAndEnabled()) {
      float k = tilt->sensitivity != 0 ? tilt->sensitivity : 1;
      engine::device().setTilt(x / k, y / k);
      return;
    }
  }
  if (scheme == kButtonScheme) {
    if (ArrowStick* arrows = shownArrows()) {
      // An arrow moves the stick at its own pace: each frame, hold whichever arrow (or none)
      // brings the stick nearest to where it is wanted, as a thumb does.
      float dt = engine::time().deltaTime();
      auto choose = [&](float now, float wanted) {
        float best = 0;
        float gap = std::abs(arrows->next(now, 0, dt) - wanted);
        for (float target : {-1.f, 1.f}) {
          float g = std::abs(arrows->next(now, target, dt) - wanted);
          if (g < gap) {
            gap = g;
            best = target;
          }
        }
        return best;
      };
      float side = choose(arrows->x(), x);
      float tip = choose(arrows->y(), y);
      holdArrow(arrows->left.get(), side < 0);
      holdArrow(arrows->right.get(), side > 0);
      holdArrow(arrows->up.get(), tip < 0);
      holdArrow(arrows->down.get(), tip > 0);
      return;
    }
  }
  engine::VirtualInput& in = controls();
  in.setAxis(mouseX_, x);
  in.setAxis(mouseY_, y);
}

// ---------------------------------------------------------------------------------------------
// The controls.

void Autopilot::apply() {
  prepare();
  const AeroplaneUserControl4Axis* stick = this->stick();
  float maxRoll = stick ? stick->maxRollAngle : 80;
  float maxPitch = stick ? stick->maxPitchAngle : 80;
  float x = maxRoll > 0 ? std::clamp(wantBank_ / maxRoll, -1.f, 1.f) : 0;
  // The stick pushed forward (positive) puts the nose down.
  float y = maxPitch > 0 ? std::clamp(-wantPitch_ / maxPitch, -1.f, 1.f) : 0;

  float lever = std::round(std::clamp(wantThrottle_, 0.f, 1.f) * 100) / 100;
  guidance_.stickX = x;
  guidance_.stickY = y;
  guidance_.lever = lever;
  guidance_.brakes = brakes_;
  if (advising) return;

  engine::VirtualInput& in = controls();
  moveStick(x, y);

  // The throttle wanted, as a finger on the slider would set it.
  if (engine::Scrollbar* slider = throttleSlider.get()) {
    if (slider->value() != lever) slider->moveTo(lever);
  } else {
    // Without a slider the autopilot works the axis as the lever would.
    in.setAxis(vertical_, throttleRate(lever, aircraft->Throttle()));
  }
  in.setAxis(horizontal_, rudder_);
  if (engine::HoldButton* button = brakeButton.get()) {
    if (brakes_ && !brakeHeld_) brakeHeld_ = button->hold();
    if (!brakes_ && brakeHeld_) {
      button->letGo();
      brakeHeld_ = false;
    }
    // A button that was locked or hidden let go by itself.
    if (brakeHeld_ && !button->held()) brakeHeld_ = false;
  } else if (brakes_) {
    in.pressButton(fire1_);
  } else {
    in.releaseButton(fire1_);
  }
}

}  // namespace game
