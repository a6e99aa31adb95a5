#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/UiControl.h"

namespace engine {

class OnScreenJoystick;
class UiRect;

/// The touch surface and drawing of an on-screen joystick: the pad's rect is the joystick's
/// base, and a finger that goes down on it moves the stick to where it is, measured from the
/// base's centre (the rim is full deflection; beyond it the stick stays on the rim), until the
/// finger lifts and the stick springs back. One finger at a time. Every frame the knob is
/// placed at the stick's position, however the stick was moved. Switched off, or made not
/// interactable, it lets go of a stick it holds.
class JoystickPad final : public UiControl {
 public:
  /// The joystick the pad moves. Required.
  Ref<OnScreenJoystick> joystick{this, "joystick"};
  /// The knob drawn over the base, a child of the pad anchored at its centre; optional.
  Ref<UiRect> knob{this, "knob"};

  /// Whether a finger or `push` holds the stick now.
  bool holding() const { return pointer_ >= 0 || pushed_; }
  /// A player's push that is not a finger (keys, a pad's stick): moves the stick to
  /// (`horizontal`, `vertical`), each in [-1, 1], when the pad is pressable and no finger holds
  /// it; returns whether it moved.
  bool push(float horizontal, float vertical);
  /// Ends a `push`: the stick springs back.
  void release();

  bool press(Vector2 canvasPoint) override;
  bool pointerDown(int pointer, Vector2 canvasPoint) override;
  void pointerDrag(int pointer, Vector2 canvasPoint) override;
  void pointerUp(int pointer, Vector2 canvasPoint, bool over) override;
  void pointerCancel(int pointer) override;
  void onDisable() override;
  void onLateFrame() override;

 private:
  void moveTo(Vector2 canvasPoint);

  int pointer_ = -1;
  bool pushed_ = false;
};

}  // namespace engine
