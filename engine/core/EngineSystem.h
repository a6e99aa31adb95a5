#pragma once

namespace engine {

/// A service that takes part in the frame: physics, input, a renderer. Systems are registered
/// with the engine (for the whole run) or with a scene (for its life) and called in the order
/// they were registered.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// After the fixed-step callbacks of one step: step the simulation, report contacts.
  virtual void fixedStep(float /*seconds*/) {}
  /// Once a frame, after the fixed steps and before starts and frame callbacks.
  virtual void readInput() {}
  /// After the late frame callbacks: the host draws.
  virtual void render() {}
  /// At the very end of the frame, after deferred destruction and scene loads.
  virtual void endFrame() {}
};

}  // namespace engine
