#pragma once

#include <chrono>

#include "apps/fernflight/FrameSource.h"

namespace engine {
class Button;
class Engine;
}  // namespace engine

namespace app {

/// Runs the engine without a window: 60 frames per second of real time and, with the engine
/// made from `engineSettings()`, 50 physics steps per second of game time. By default frames
/// follow each other as fast as the machine allows; `realtime` paces them to the wall clock.
class HeadlessHost final : public FrameSource {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60;
  static constexpr float kPhysicsStep = 1.f / 50;

  explicit HeadlessHost(engine::Engine& engine, bool realtime = false);

  /// One frame of `kFrameSeconds`; in real time, it first waits for the frame's moment.
  void frame() override;
  /// Real seconds the host has run so far: frames × `kFrameSeconds`.
  double elapsed() const override { return static_cast<double>(frames_) * kFrameSeconds; }

  /// A player's press on `button`: it takes only when the button is shown and interactable.
  static bool press(engine::Button& button);

 private:
  engine::Engine& engine_;
  bool realtime_;
  long long frames_ = 0;
  std::chrono::steady_clock::time_point started_;
};

}  // namespace app
