/*
 * Feeds the flight model once per physics step. The handles and the model found in `onCreate` must
 * be in place before `onFixedStep` runs, which reads the controls, passes roll and pitch through
 * the attitude correction and hands all five values to `Move`. Only roll and pitch depend on the
 * saved scheme; throttle, yaw and air brakes come from the same axes and button under each.
 */
#include "game/flight/AeroplaneUserControl4Axis.h"

#include <algorithm>

#include "engine/core/ContentError.h"
#include "engine/core/SceneObject.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/input/VirtualInput.h"
#include "engine/math/Mathf.h"
#include "game/flight/AeroplaneController.h"
#include "game/progress/GameData.h"

namespace game {

void AeroplaneUserControl4Axis::onCreate() {
  m_Aeroplane = object().getComponent<AeroplaneController>();
  engine::VirtualInput& in = engine::input();
  mouseX_ = in.axisId(engine::VirtualInput::kMouseX);
  mouseY_ = in.axisId(engine::VirtualInput::kMouseY);
  vertical_ = in.axisId("Vertical");
  horizontal_ = in.axisId("Horizontal");
  fire1_ = in.buttonId("Fire1");
  in.setAxis(vertical_, 0);
  in.setAxis(horizontal_, 0);
}

void AeroplaneUserControl4Axis::onFixedStep() {
  engine::VirtualInput& in = engine::input();
  float roll = 0;
  float pitch = 0;
  // Read every step, so a change in the settings takes effect at the next step.
  int scheme = GameData::GetDefaultControls();
  // Any other scheme number leaves both at 0, which the correction below turns into a command to
  // fly level.
  if (scheme == 0 || scheme == 1) {
    roll = in.axis(mouseX_);
    pitch = in.axis(mouseY_);
  } else if (scheme == 2) {
    const engine::OnScreenJoystick* joystick = engine::OnScreenJoystick::Agent;
    if (!joystick) {
      throw engine::ContentError(describe() +
                                 ": the joystick controls are chosen, but no on-screen joystick "
                                 "has been created (the HUD shows one for this scheme)");
    }
    roll = joystick->Horizontal();
    pitch = joystick->Vertical();
  }

  m_Throttle = in.axis(vertical_);
  m_AirBrakes = in.button(fire1_);
  m_Yaw = in.axis(horizontal_);

  AdjustInputForMobileControls(roll, pitch);
  m_Aeroplane->Move(roll, pitch, m_Yaw, m_Throttle, m_AirBrakes);
}

void AeroplaneUserControl4Axis::AdjustInputForMobileControls(float& roll, float& pitch) const {
  const AeroplaneController& plane = *m_Aeroplane;
  // Half stick with the 80 degree limit asks for 40 degrees, about 0.70 rad; at a bank of 0.20 rad
  // the result is 0.50. Full stick from level gives 1.40, cut to 1.
  roll = std::clamp(roll * maxRollAngle * engine::kDegToRad - plane.RollAngle(), -1.f, 1.f);
  pitch = std::clamp(pitch * maxPitchAngle * engine::kDegToRad - plane.PitchAngle(), -1.f, 1.f);
}

}  // namespace game
