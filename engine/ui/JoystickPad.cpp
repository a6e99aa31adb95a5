/*
 * Turns a finger's position, or a direct push, into stick values, then places the knob from the
 * stick each late frame. One pointer at a time owns the pad, and -1 means none does. A finger
 * takes precedence over a push.
 */
#include "engine/ui/JoystickPad.h"

#include <cmath>

#include "engine/input/OnScreenJoystick.h"
#include "engine/ui/UiRect.h"

namespace engine {

void JoystickPad::moveTo(Vector2 canvasPoint) {
  const UiRect* base = rect();
  if (!base) return;
  Rect local = base->localRect();
  Vector2 half = local.size * 0.5f;
  if (half.x <= 0 || half.y <= 0) return;
  Vector2 p = base->canvasToLocal(canvasPoint) - local.center();
  Vector2 stick{p.x / half.x, p.y / half.y};
  float length = stick.magnitude();
  // Limits the stick to the unit circle, keeping its direction: the corner of a 200 by 100 pad
  // gives (1, 1), which becomes about (0.71, 0.71).
  if (!(length <= 1)) stick = length > 0 ? stick / length : Vector2{};  // NaN reads the centre
  joystick->setStick(stick.x, stick.y);
}

// Refused while a finger owns the pad.
bool JoystickPad::push(float horizontal, float vertical) {
  if (!isPressable() || pointer_ >= 0) return false;
  pushed_ = true;
  joystick->setStick(horizontal, vertical);
  return true;
}

void JoystickPad::release() {
  if (!pushed_) return;
  pushed_ = false;
  if (pointer_ < 0) joystick->release();
}

bool JoystickPad::press(Vector2 /*canvasPoint*/) {
  // A tap moves the stick for no time at all.
  return isPressable();
}

bool JoystickPad::pointerDown(int pointer, Vector2 canvasPoint) {
  if (!isPressable() || pointer_ >= 0) return false;
  pointer_ = pointer;
  // The finger takes over from a push, so a later `release` returns early instead of centring the
  // stick under it.
  pushed_ = false;
  moveTo(canvasPoint);
  return true;
}

void JoystickPad::pointerDrag(int pointer, Vector2 canvasPoint) {
  if (pointer == pointer_) moveTo(canvasPoint);
}

void JoystickPad::pointerUp(int pointer, Vector2 /*canvasPoint*/, bool /*over*/) {
  pointerCancel(pointer);
}

void JoystickPad::pointerCancel(int pointer) {
  // Other fingers lifting must not free the stick.
  if (pointer != pointer_) return;
  pointer_ = -1;
  if (OnScreenJoystick* stick = joystick.get()) stick->release();
}

void JoystickPad::onDisable() {
  bool held = holding();
  pointer_ = -1;
  pushed_ = false;
  if (OnScreenJoystick* stick = joystick.get(); stick && held) stick->release();
}

void JoystickPad::onLateFrame() {
  // Made not interactable while held (the tutorial locks a control it has taught): let go.
  if (holding() && !interactable()) onDisable();
  UiRect* k = knob.get();
  const UiRect* base = rect();
  const OnScreenJoystick* stick = joystick.get();
  if (!k || !base || !stick) return;
  Vector2 half = base->localRect().size * 0.5f;
  // Scales by half the pad's size: a horizontal value of 0.5 on a 200-wide pad gives x = 50.
  k->setPosition({stick->Horizontal() * half.x, stick->Vertical() * half.y});
}

}  // namespace engine
