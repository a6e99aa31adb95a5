#pragma once

namespace game {

/// What a designer tunes in an aircraft's flight model, with the flight model's defaults, in its
/// own units (newtons, world units per second, per second). The flight model carries these
/// fields under these names; the aircraft data file fills them.
struct AeroplaneTuning {
  /// Engine force at full throttle; 0 after a crash.
  float m_MaxEnginePower = 40;
  float m_Lift = 0.002f;
  /// Forward speed at which lift has fallen to zero (lift peaks at two thirds of it).
  float m_ZeroLiftSpeed = 300;
  float m_RollEffect = 1;
  float m_PitchEffect = 1;
  float m_YawEffect = 0.2f;
  /// Yaw torque produced by banking.
  float m_BankedTurnEffect = 0.5f;
  /// Rate at which the velocity turns towards the nose and the nose towards the velocity.
  float m_AerodynamicEffect = 0.02f;
  /// Nose-up pitch added while banked, when the pitch is left to auto-level.
  float m_AutoTurnPitch = 0.5f;
  float m_AutoRollLevel = 0.2f;
  float m_AutoPitchLevel = 0.2f;
  /// Drag multiplier while the air brakes are on.
  float m_AirBrakesEffect = 3;
  /// Throttle change per second at a throttle input of 1.
  float m_ThrottleChangeSpeed = 0.3f;
  /// Extra linear drag per unit of speed.
  float m_DragIncreaseFactor = 0.001f;
};

}  // namespace game
