#pragma once

namespace engine {

/// The phone the game runs on, as far as the game talks to it. Headless and desktop hosts have
/// no motor, so a vibration is only counted.
class Device {
 public:
  /// Vibrates the device once, briefly.
  void vibrate() { ++vibrations_; }
  /// How many times `vibrate` was called since the engine started.
  int vibrations() const { return vibrations_; }

 private:
  int vibrations_ = 0;
};

/// The device of the running engine; throws `std::logic_error` when no engine runs.
Device& device();

}  // namespace engine
