#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Vector2.h"

namespace engine {
class Engine;
class HoldButton;
class JoystickPad;
}  // namespace engine

namespace host {

class WindowHost;

/// One line of the bindings: the keys, the game-controller inputs, and what they press.
struct Binding {
  const char* keys;
  const char* pad;
  const char* does;
};

/// The desktop's mouse, touch fingers, keyboard and game controllers, turned into a player's
/// presses on the game's own on-screen controls, never into the virtual axes directly: the
/// mouse and fingers are pointers on the UI; the keys and a pad hold the arrow buttons, push the
/// joystick pad or tilt the phone (whichever the HUD shows), move the throttle lever, hold the
/// brake, press the gear, boost, pause and lesson buttons, and move focus over menus. The right
/// stick drags over the camera's touch area. Game controllers come and go while the game runs
/// (SDL's game-controller API); the device's vibrations become short rumbles. Losing the
/// window's focus lets go of everything held. Key B is left alone (the HUD's own debug key).
///
/// Every binding is in `table()`; `listing()` is its text for the pause panel and the help.
class InputBindings {
 public:
  /// Hooks into `window`'s events and frames; lives as long as the window.
  explicit InputBindings(WindowHost& window);
  ~InputBindings();
  InputBindings(const InputBindings&) = delete;
  InputBindings& operator=(const InputBindings&) = delete;

  static const std::vector<Binding>& table();
  /// The table as lines of text in three columns: keys, pad, what.
  static std::string listing();
  /// The keys and what they do, a line each, under "KEYS": what the pause panel shows.
  static std::string shortListing();

  /// Takes an event; true when it was input for the game.
  bool handle(const SDL_Event& event);
  /// Before each tick: what is held works the controls for the frame of `seconds`.
  void update(double seconds);
  /// Lets go of every control held, pointers included, as when the window loses focus.
  void releaseAll();

  /// Game controllers open now.
  int padCount() const { return static_cast<int>(pads_.size()); }

  /// The mouse's pointer id among the fingers' on the UI.
  static constexpr int64_t kMousePointer = INT64_MIN;
  /// The right stick's drag over the camera's touch area.
  static constexpr int64_t kPadLookPointer = INT64_MIN + 1;

 private:
  enum Hold : uint32_t {
    kLeft = 1u << 0,
    kRight = 1u << 1,
    kUp = 1u << 2,
    kDown = 1u << 3,
    kLeverUp = 1u << 4,
    kLeverDown = 1u << 5,
    kBrake = 1u << 6,
  };
  struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
  };

  engine::Vector2 toScreen(float windowX, float windowY) const;
  void key(SDL_Keycode code, bool down);
  void padButton(uint8_t button, bool down);
  void addPad(int deviceIndex);
  void removePad(SDL_JoystickID id);
  void press(const std::string& path);
  void back();
  void lesson();
  void setHeld(uint32_t bit, bool down) { held_ = down ? held_ | bit : held_ & ~bit; }
  void steer(float x, float y);
  void workBrake(bool on);
  void workLever(float rate, double seconds);
  void look(float x, float y, double seconds);
  void showListing();
  void rumble();
  bool flying() const;

  WindowHost& window_;
  engine::Engine& engine_;
  uint32_t held_ = 0;     // keys held now
  uint32_t padHeld_ = 0;  // pad buttons held now
  std::vector<Pad> pads_;
  std::array<engine::Ref<engine::HoldButton>, 4> arrows_{};  // held arrows: left right up down
  engine::Ref<engine::HoldButton> brake_{};
  engine::Ref<engine::JoystickPad> pushed_{};
  bool tilted_ = false;
  bool looking_ = false;
  engine::Vector2 lookAt_{};
  int vibrations_ = 0;
};

}  // namespace host
