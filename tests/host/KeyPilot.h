#pragma once

#include <SDL.h>

#include <map>
#include <string>

#include "host/OffscreenGame.h"

namespace engine {
class UiControl;
}

namespace host_test {

/// A player with only a keyboard: it presses keys into the window (pushed SDL key events, one
/// frame of 1/60 s at a time) and looks at the screen. Over menus it moves the focus with the
/// arrow keys towards the control it wants and presses Enter; in flight it turns the scene
/// autopilot's guidance (the autopilot advising only) into held arrow keys, R and F for the
/// throttle lever, Space for the brake and G for the gear.
class KeyPilot {
 public:
  explicit KeyPilot(OffscreenGame& game) : game_(game) {}

  /// Moves the focus onto `target` with the arrow keys and presses Enter; false, with `error()`
  /// saying why, when the focus does not get there within `steps` key presses.
  bool pressByKeys(engine::UiControl& target, int steps = 60);
  /// Runs frames until `done` holds or `frames` have run.
  template <class F>
  bool runUntil(F done, int frames) {
    for (int i = 0; i < frames; ++i) {
      game_.run(1);
      if (done()) return true;
    }
    return false;
  }
  /// One frame of flight by the keys.
  void flyFrame();
  /// Taps a key (down and up within the frame).
  void tap(SDL_Keycode key);
  /// Lets go of every key held.
  void releaseKeys();

  const std::string& error() const { return error_; }

 private:
  void hold(SDL_Keycode key, bool down);
  void push(SDL_Keycode key, bool down);

  OffscreenGame& game_;
  std::map<SDL_Keycode, bool> held_;
  float sideSum_ = 0;  // what the on-off keys still owe a joystick, each axis
  float tipSum_ = 0;
  int sinceGear_ = 100;
  std::string error_;
};

}  // namespace host_test
