#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/ui/UiDirection.h"
#include "engine/ui/Vector2.h"

namespace engine {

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

  /// A touch at `canvasPoint` (canvas units) that landed on this control, from `UiEvents`.
  /// Returns whether the control acted on it; a control that is not pressable never does.
  virtual bool press(Vector2 canvasPoint);
  /// The rect on this object, or null.
  UiRect* rect() const;

 protected:
  UiControl() = default;
  /// How far along this control's rect `canvasPoint` lies in `direction`, clamped to [0, 1];
  /// nothing without a rect.
  std::optional<float> fractionAt(Vector2 canvasPoint, UiDirection direction) const;

 private:
  bool interactable_ = true;
};

}  // namespace engine
