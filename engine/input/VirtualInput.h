#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/NameMap.h"
#include "engine/input/Key.h"

namespace engine {

/// A registered virtual axis of one engine's input layer, for reading without a name lookup.
struct AxisId {
  uint32_t index = 0;
  constexpr bool operator==(const AxisId&) const = default;
};
/// A registered virtual button of one engine's input layer.
struct ButtonId {
  uint32_t index = 0;
  constexpr bool operator==(const ButtonId&) const = default;
};

/// The virtual-axis input layer: named float axes and named buttons that on-screen controls,
/// sensors, hosts and the autopilot write and the game reads by name, plus the keys of a
/// hardware keyboard. A name nobody has written yet is registered on first use and reads 0 (a
/// button reads not held). Names are compared exactly. One per engine, reached through
/// `input()`; it takes part in the frame as a system.
///
/// Frame edges ("went down this frame") are taken in the engine's input phase: a press that
/// happens before a frame's input phase (between frames, or in that frame's fixed steps) is
/// "down" from that input phase to the end of the frame; a press later in the frame is "down" in
/// the next frame. A press and release between two input phases still count as one down and one
/// up edge.
///
/// Reading by name allocates nothing once the name is registered; `axisId` / `buttonId` give
/// handles for the hottest paths. Handles belong to the engine whose layer made them.
class VirtualInput final : public EngineSystem {
 public:
  /// The axis's current value as last written (0 until written). Values are kept as written;
  /// on-screen controls write within [-1, 1].
  float axis(std::string_view name);
  float axis(AxisId id) const;
  /// Writes the axis; it keeps the value until written again.
  void setAxis(std::string_view name, float value);
  void setAxis(AxisId id, float value);
  /// The handle of the axis `name`, registering it.
  AxisId axisId(std::string_view name);
  /// Whether anything has read or written the axis yet.
  bool hasAxis(std::string_view name) const;

  /// The button is held now.
  bool button(std::string_view name);
  bool button(ButtonId id) const;
  /// The button went down (up) in this frame; see the class comment for what "this frame" is.
  bool buttonDown(std::string_view name);
  bool buttonDown(ButtonId id) const;
  bool buttonUp(std::string_view name);
  bool buttonUp(ButtonId id) const;
  /// Holds or lets go of the button; pressing a held button (releasing a free one) does nothing.
  void pressButton(std::string_view name);
  void pressButton(ButtonId id);
  void releaseButton(std::string_view name);
  void releaseButton(ButtonId id);
  ButtonId buttonId(std::string_view name);
  bool hasButton(std::string_view name) const;

  /// The pointer's movement since the last frame, in pointer units (x right, y up): what the
  /// flight camera reads while a finger drags over its touch area. A channel of its own, apart
  /// from the virtual axes: the axes "Mouse X" and "Mouse Y" are the stick that the HUD's
  /// controls write, and a camera drag never moves them. Movement added between two frames adds
  /// up; it reads 0 again after the end of the frame that read it.
  float pointerMovementX() const { return pointerX_; }
  float pointerMovementY() const { return pointerY_; }
  /// Adds movement to this frame's (the touch area does, from a finger's drag).
  void addPointerMovement(float x, float y);
  /// Sets this frame's movement outright.
  void setPointerMovement(float x, float y);

  /// The keyboard: held, went down this frame, went up this frame (same edges as buttons).
  bool key(Key key) const;
  bool keyDown(Key key) const;
  bool keyUp(Key key) const;
  /// For hosts: a key went down or up.
  void pressKey(Key key);
  void releaseKey(Key key);

  /// Lets go of every button and key and sets every axis and the pointer movement to 0, as when
  /// the window loses focus.
  /// The releases give up edges like any other.
  void releaseAll();

  // The frame (called by the engine).
  void readInput() override;
  void endFrame() override;

  /// The stick axes of the tilt and arrow-button controls: +1 right, +1 nose down.
  static constexpr std::string_view kMouseX = "Mouse X";
  static constexpr std::string_view kMouseY = "Mouse Y";

 private:
  struct Switch {
    bool held = false;
    bool pendingDown = false;  // went down since the last input phase
    bool pendingUp = false;
    bool down = false;  // the edges of this frame, set in the input phase
    bool up = false;
    void press();
    void release();
    void take();
    void clearEdges() { down = up = false; }
  };
  using NameTable = NameMap<uint32_t>;

  static uint32_t lookup(NameTable& names, std::string_view name, size_t next);
  Switch& buttonAt(ButtonId id);
  const Switch& buttonAt(ButtonId id) const;

  NameTable axisNames_;
  std::vector<float> axes_;
  NameTable buttonNames_;
  std::vector<Switch> buttons_;
  std::array<Switch, static_cast<size_t>(Key::Count)> keys_{};
  float pointerX_ = 0;
  float pointerY_ = 0;
  bool pending_ = false;  // a switch may have an edge waiting for the next input phase
  bool showing_ = false;  // a switch shows an edge in this frame
};

/// The input layer of the running engine; throws `std::logic_error` when no engine runs.
VirtualInput& input();

}  // namespace engine
