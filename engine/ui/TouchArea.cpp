/*
 * Tracks fingers on an area and passes on the leading one's movement. `count_` matches the number
 * of set entries in `down_`, and both lifting and disabling end in pointerCancel, which keeps them
 * in step.
 */
#include "engine/ui/TouchArea.h"

#include "engine/input/VirtualInput.h"

namespace engine {

bool TouchArea::press(Vector2 /*canvasPoint*/) {
  if (!isPressable()) return false;
  // While a finger is already down, a tap is accepted but sends no events, as its false would
  // contradict the touch still held.
  if (count_ == 0) {
    onTouch.invoke(true);
    onTouch.invoke(false);
  }
  return true;
}

bool TouchArea::pointerDown(int pointer, Vector2 canvasPoint) {
  if (!isPressable() || down_[pointer]) return false;
  down_[pointer] = true;
  last_[pointer] = canvasPoint;
  if (++count_ == 1) {
    lead_ = pointer;
    onTouch.invoke(true);
  }
  return true;
}

void TouchArea::pointerDrag(int pointer, Vector2 canvasPoint) {
  if (!down_[pointer]) return;
  Vector2 moved = canvasPoint - last_[pointer];
  // Updated for followers too, so a finger that takes over the lead does not jump by its earlier
  // travel.
  last_[pointer] = canvasPoint;
  if (pointer == lead_)
    input().addPointerMovement(moved.x * pointerUnitsPerCanvasUnit,
                               moved.y * pointerUnitsPerCanvasUnit);
}

void TouchArea::pointerUp(int pointer, Vector2 canvasPoint, bool /*over*/) {
  // Counts the last stretch of movement before the finger is forgotten.
  pointerDrag(pointer, canvasPoint);
  pointerCancel(pointer);
}

void TouchArea::pointerCancel(int pointer) {
  if (!down_[pointer]) return;
  down_[pointer] = false;
  --count_;
  if (pointer == lead_) {
    // Another finger still down leads from here.
    lead_ = -1;
    for (int i = 0; i < kMaxPointers && lead_ < 0; ++i) {
      if (down_[i]) lead_ = i;
    }
  }
  if (count_ == 0) onTouch.invoke(false);
}

void TouchArea::onDisable() {
  for (int i = 0; i < kMaxPointers; ++i)
    pointerCancel(i);
}

}  // namespace engine
