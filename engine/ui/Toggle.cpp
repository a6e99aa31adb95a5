/*
 * Sends presses and setters through set, which stores the new state, has the group switch the
 * others off, and only then tells its own listeners.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::set(bool on, bool notify) {
  ToggleGroup* g = group_.get();
  if (!on && isOn_ && g && !g->allowSwitchOff() && !g->anyOtherOn(*this)) return;
  if (on == isOn_) return;
  isOn_ = on;
  if (on && g) g->switchOffOthers(*this, notify);
  if (notify) onValueChanged.invoke(on);
}

bool Toggle::click() {
  if (!isPressable()) return false;
  setIsOn(!isOn_);
  onClick.invoke();
  return true;
}

bool Toggle::press(Vector2 /*canvasPoint*/) {
  return click();
}

void Toggle::setGroup(ToggleGroup* group) {
  // Joining the same group again skips this removal, and add ignores the duplicate.
  if (ToggleGroup* old = group_.get(); old && old != group) old->remove(*this);
  group_ = group;
  if (!group) return;
  group->add(*this);
  if (isOn_) group->switchOffOthers(*this, true);
}

}  // namespace engine
