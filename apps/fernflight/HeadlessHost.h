#pragma once

#include <chrono>
#include <functional>

namespace engine {
class Button;
class Engine;
}  // namespace engine

namespace app {

/// Runs the engine without a window: 60 frames per second of real time and, with the engine
/// made from `engineSettings()`, 50 physics steps per second of game time. By default frames
/// follow each other as fast as the machine allows; `realtime` paces them to the wall clock.
class HeadlessHost {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60;
  static constexpr float kPhysicsStep = 1.f / 50;

  explicit HeadlessHost(engine::Engine& engine, bool realtime = false);

  /// One frame of `kFrameSeconds`; in real time, it first waits for the frame's moment.
  void frame();
  /// Runs frames until `done` holds (tested after each frame) or `limitSeconds` of real time
  /// have passed on the host's clock; returns whether `done` held.
  bool runUntil(const std::function<bool()>& done, double limitSeconds);
  /// Runs frames for `seconds` of real time on the host's clock.
  void runFor(double seconds);
  /// Real seconds the host has run so far: frames × `kFrameSeconds`.
  double elapsed() const { return static_cast<double>(frames_) * kFrameSeconds; }

  /// A player's press on `button`: it takes only when the button is shown and interactable.
  static bool press(engine::Button& button);

 private:
  engine::Engine& engine_;
  bool realtime_;
  long long frames_ = 0;
  std::chrono::steady_clock::time_point started_;
};

}  // namespace app
