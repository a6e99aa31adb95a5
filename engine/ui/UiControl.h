#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/ui/UiDirection.h"
#include "engine/ui/Vector2.h"

namespace engine {

class UiPointers;
class UiRect;

/// A widget a player works: button, toggle, dropdown, slider, scrollbar. A player's action
/// (a host's touch, the autopilot's press) reaches it only while it is pressable: enabled, on an
/// object active in the hierarchy, and interactable. Game code may still set its value at any
/// time.
class UiControl : public Component {
 public:
  bool interactable() const { return interactable_; }
  void setInteractable(bool interactable) { interactable_ = interactable; }
  /// Enabled on an active object and interactable.
  bool isPressable() const { return isActiveAndEnabled() && interactable_; }

  /// How many pointers (fingers, the mouse) the UI follows at once; pointer slots run from 0.
  static constexpr int kMaxPointers = 10;

  /// A tap at `canvasPoint` (canvas units) that landed on this control, from `UiEvents`, or the
  /// focused control's submit. Returns whether the control acted on it; a control that is not
  /// pressable never does.
  virtual bool press(Vector2 canvasPoint);

  /// A pointer (slot `pointer`) went down on this control. Returning true takes the pointer:
  /// its drags and its lift come to this control wherever they land, until it lifts or is
  /// cancelled. By default a pressable control takes it and acts on the lift (`pointerUp`).
  virtual bool pointerDown(int pointer, Vector2 canvasPoint);
  /// A pointer this control took moved to `canvasPoint`.
  virtual void pointerDrag(int pointer, Vector2 canvasPoint);
  /// A pointer this control took lifted at `canvasPoint`; `over` tells whether it lifted over
  /// this control's rect. By default a lift over the control presses it, as a tap would.
  virtual void pointerUp(int pointer, Vector2 canvasPoint, bool over);
  /// A pointer this control took was taken away without acting (the window lost focus, the
  /// control stopped being pressable). By default nothing happens.
  virtual void pointerCancel(int pointer);

  /// Whether keyboard or gamepad focus rests on this control: a drawing outlines it, Enter (or
  /// the pad's A) presses it. Set by `UiEvents` only.
  bool focused() const { return focused_; }
  /// The rect on this object, or null.
  UiRect* rect() const;

 protected:
  UiControl() = default;
  /// How far along this control's rect `canvasPoint` lies in `direction`, clamped to [0, 1];
  /// nothing without a rect.
  std::optional<float> fractionAt(Vector2 canvasPoint, UiDirection direction) const;

 private:
  friend class UiPointers;
  bool interactable_ = true;
  bool focused_ = false;
};

}  // namespace engine
