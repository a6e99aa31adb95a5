#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Toggle;

/// Toggles of which at most one is on (`Toggle::setGroup` adds them). Unless the group allows
/// switching off, its last toggle that is on stays on when set off; a press on it keeps it on.
class ToggleGroup final : public Component {
 public:
  explicit ToggleGroup(bool allowSwitchOff = false) : allowSwitchOff_(allowSwitchOff) {}

  bool allowSwitchOff() const { return allowSwitchOff_; }
  void setAllowSwitchOff(bool allow) { allowSwitchOff_ = allow; }
  /// The first toggle of the group that is on, or null.
  Toggle* activeToggle() const;
  bool anyTogglesOn() const { return activeToggle() != nullptr; }
  /// Switches every toggle off, whether the group allows it or not, telling each one's
  /// listeners when `notify`.
  void setAllTogglesOff(bool notify = true);

 private:
  friend class Toggle;
  void add(Toggle& toggle);
  void remove(Toggle& toggle);
  bool anyOtherOn(const Toggle& toggle) const;
  void switchOffOthers(const Toggle& toggle, bool notify);

  bool allowSwitchOff_;
  std::vector<Ref<Toggle>> toggles_;  // destroyed toggles read null and are skipped
};

}  // namespace engine
