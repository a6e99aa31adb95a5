#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/VirtualInput.h"

namespace game {

class AeroplaneController;

/// Turns the player's controls into the flight model's inputs, on the aircraft's root object
/// beside `AeroplaneController`. Every physics step it reads the saved control scheme, takes
/// roll and pitch from that scheme's control (the axes "Mouse X" and "Mouse Y" for tilt and
/// arrow buttons, the on-screen joystick for the joystick scheme, nothing otherwise), throttle
/// from "Vertical", yaw from "Horizontal" and the air brakes from the button "Fire1", turns the
/// stick positions into attitude commands and calls `Move`.
class AeroplaneUserControl4Axis : public engine::Component {
 public:
  /// Bank angle in degrees that a full sideways stick commands.
  float maxRollAngle = 80;
  /// Pitch angle in degrees that a full forward or back stick commands.
  float maxPitchAngle = 80;
  /// The flight model on the same object, found when created.
  engine::Ref<AeroplaneController> m_Aeroplane{this, "m_Aeroplane"};
  /// What was read this step.
  float m_Throttle = 0;
  bool m_AirBrakes = false;
  float m_Yaw = 0;

  /// Finds the flight model and rests the throttle and yaw axes, so that a new flight starts
  /// with the throttle held and no yaw.
  void onCreate() override;
  /// Reads the controls and calls `Move`.
  void onFixedStep() override;

  /// The attitude command: a stick position (-1 to 1 on each axis) names a target bank and
  /// pitch angle (full deflection = `maxRollAngle` / `maxPitchAngle` degrees); roll and pitch
  /// become the remaining angle error in radians from the flight model's last angles, clamped
  /// to [-1, 1]. A released stick therefore levels the aircraft.
  void AdjustInputForMobileControls(float& roll, float& pitch) const;

 private:
  // The controls' handles in the engine's input, found when created.
  engine::AxisId mouseX_, mouseY_, vertical_, horizontal_;
  engine::ButtonId fire1_;
};

}  // namespace game
