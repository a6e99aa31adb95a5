#pragma once

#include <array>

#include "engine/ui/UiControl.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/Vector2.h"

namespace engine {

/// A patch of screen that follows fingers dragging over it, as the flight camera's touch area
/// does. `onTouch(true)` runs when the first finger goes down on it and `onTouch(false)` when
/// the last one lifts or is taken away (or the area is switched off while touched). The leading
/// finger's movement becomes the engine's pointer movement (`VirtualInput::pointerMovementX`,
/// `pointerMovementY`), `pointerUnitsPerCanvasUnit` per canvas unit; it never writes a virtual
/// axis. Needs a raycast-target graphic on its object to be touched at all.
class TouchArea final : public UiControl {
 public:
  /// Pointer movement per canvas unit of drag (a full 1920-unit sweep is 192 units).
  float pointerUnitsPerCanvasUnit = 0.1f;
  /// True when touched, false when let go.
  UiEvent<bool> onTouch{this, "onTouch"};

  /// Whether a finger is on the area now.
  bool touched() const { return count_ > 0; }

  /// A tap: touched and let go at once.
  bool press(Vector2 canvasPoint) override;
  bool pointerDown(int pointer, Vector2 canvasPoint) override;
  void pointerDrag(int pointer, Vector2 canvasPoint) override;
  void pointerUp(int pointer, Vector2 canvasPoint, bool over) override;
  void pointerCancel(int pointer) override;
  void onDisable() override;

 private:
  std::array<bool, kMaxPointers> down_{};
  std::array<Vector2, kMaxPointers> last_{};
  int count_ = 0;
  int lead_ = -1;  // the finger whose movement is the pointer's
};

}  // namespace engine
