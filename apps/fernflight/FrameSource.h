#pragma once

#include <functional>

namespace app {

/// Whatever runs the game's frames for a player: the headless host, or a window. A player
/// (`GamePlayer`) drives the game through it and never minds which.
class FrameSource {
 public:
  virtual ~FrameSource() = default;

  /// Runs one frame of the game.
  virtual void frame() = 0;
  /// Real seconds the frames so far have handed the engine.
  virtual double elapsed() const = 0;

  /// Runs frames until `done` holds (tested after each frame) or `limitSeconds` of real time
  /// have passed on the source's clock, or until a stop signal (`StopSignal`) has come; returns
  /// whether `done` held.
  bool runUntil(const std::function<bool()>& done, double limitSeconds);
  /// Runs frames for `seconds` of real time on the source's clock.
  void runFor(double seconds);
};

}  // namespace app
