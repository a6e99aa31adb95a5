/*
 * Merges pointer holds and counted direct holds into one held state. Each entry point notes that
 * state, edits its holds and passes the old state on, so only a change between free and held has
 * effects.
 */
#include "engine/ui/HoldButton.h"

namespace engine {

void HoldButton::changed(bool wasHeld) {
  bool now = held();
  if (now == wasHeld) return;
  if (now) {
    if (!virtualButton.empty()) input().pressButton(virtualButton);
    onClick.invoke();
  } else {
    if (!virtualButton.empty()) input().releaseButton(virtualButton);
    onRelease.invoke();
  }
}

bool HoldButton::hold() {
  if (!isPressable()) return false;
  bool was = held();
  ++directHolds_;
  changed(was);
  return true;
}

void HoldButton::letGo() {
  if (directHolds_ == 0) return;
  bool was = held();
  --directHolds_;
  changed(was);
}

// When something else already holds the button, the tap causes no transition and runs no
// listeners.
bool HoldButton::press(Vector2 /*canvasPoint*/) {
  if (!hold()) return false;
  letGo();
  return true;
}

bool HoldButton::pointerDown(int pointer, Vector2 /*canvasPoint*/) {
  if (!isPressable()) return false;
  bool was = held();
  // The slot must be in 0 to 31 for the shift to fit the mask.
  pointers_ |= 1u << pointer;
  changed(was);
  return true;
}

void HoldButton::pointerUp(int pointer, Vector2 /*canvasPoint*/, bool /*over*/) {
  pointerCancel(pointer);
}

void HoldButton::pointerCancel(int pointer) {
  bool was = held();
  pointers_ &= ~(1u << pointer);
  changed(was);
}

void HoldButton::onDisable() {
  bool was = held();
  pointers_ = 0;
  // With the count at zero, a late `letGo` from an earlier hold returns early.
  directHolds_ = 0;
  changed(was);
}

void HoldButton::onFrame() {
  // Made not interactable while held (the tutorial locks a control it has taught): let go.
  if (held() && !interactable()) onDisable();
}

}  // namespace engine
