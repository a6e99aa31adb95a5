#pragma once

#include <cstdint>

namespace engine {

/// The engine's clocks. Game time is real time capped per frame and scaled by the time scale;
/// it stands still at time scale 0. Real time is never scaled. Inside a fixed step, the game
/// delta is the step length and the game time is the fixed clock's.
class Time {
 public:
  float timeScale() const { return timeScale_; }
  /// Sets the time scale (clamped to >= 0); 0 pauses game time and physics.
  void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

  /// Game seconds of this frame, or the step length inside a fixed step.
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  /// Real seconds of this frame, uncapped.
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  /// A smoothed game delta, for readouts.
  float smoothDeltaTime() const { return smoothDeltaTime_; }
  /// Game seconds since the engine started (the fixed clock inside a fixed step).
  double time() const { return inFixedStep_ ? fixedTime_ : time_; }
  /// Real seconds since the engine started.
  double unscaledTime() const { return unscaledTime_; }
  /// Game seconds on the fixed clock: the sum of the steps taken.
  double fixedTime() const { return fixedTime_; }

  /// The physics step length in game seconds (> 0).
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void setFixedDeltaTime(float seconds) {
    fixedDeltaTime_ = seconds > 0 ? seconds : fixedDeltaTime_;
  }
  /// The most game time one frame may carry before scaling; longer frames are cut to it.
  float maximumDeltaTime() const { return maximumDeltaTime_; }
  void setMaximumDeltaTime(float seconds) { maximumDeltaTime_ = seconds; }

  int64_t frameCount() const { return frameCount_; }
  int64_t fixedStepCount() const { return fixedStepCount_; }
  bool inFixedStep() const { return inFixedStep_; }

 private:
  friend class Engine;
  float timeScale_ = 1;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float smoothDeltaTime_ = 0;
  double time_ = 0;
  double unscaledTime_ = 0;
  double fixedTime_ = 0;
  double fixedAccumulator_ = 0;
  float fixedDeltaTime_ = 0.02f;
  float maximumDeltaTime_ = 1.f / 3.f;
  int64_t frameCount_ = 0;
  int64_t fixedStepCount_ = 0;
  bool inFixedStep_ = false;
};

/// The clocks of the running engine.
Time& time();

}  // namespace engine
