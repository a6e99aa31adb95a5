#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/UiControl.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ToggleGroup;

/// An on/off switch, alone or in a group of which at most one is on. Setting it on switches the
/// group's other toggles off (each telling its listeners); a group that does not allow all off
/// keeps its last toggle on when that one is set off.
class Toggle final : public UiControl {
 public:
  explicit Toggle(bool isOn = false) : isOn_(isOn) {}

  /// Runs with the new state each time the state changes, not when it is set to what it was.
  UiEvent<bool> onValueChanged{this, "onValueChanged"};
  /// Runs once for each accepted press, after the state has changed (or was held by its group),
  /// for settings that want a player's action rather than a change of state.
  UiEvent<> onClick{this, "onClick"};

  bool isOn() const { return isOn_; }
  /// Sets the state under the group's rule, telling the listeners when it changes.
  void setIsOn(bool on) { set(on, true); }
  /// Sets the state under the group's rule, silently: for showing a stored setting.
  void setIsOnWithoutNotify(bool on) { set(on, false); }

  /// A player's press: flips the state (under the group's rule) and runs the click listeners
  /// when the toggle is pressable and returns true; otherwise does nothing and returns false.
  bool click();
  bool press(Vector2 canvasPoint) override;

  /// The group, or null.
  ToggleGroup* group() const { return group_.get(); }
  /// Joins `group` (null: none), leaving the old one. Joining it while on switches the group's
  /// other toggles off.
  void setGroup(ToggleGroup* group);

 private:
  friend class ToggleGroup;
  void set(bool on, bool notify);

  bool isOn_;
  Ref<ToggleGroup> group_{this, "group"};
};

}  // namespace engine
