/*
 * Keeps references to the member toggles and switches them off on demand. Toggle calls add and
 * remove as it changes group, and anyOtherOn and switchOffOthers while its state changes.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

// Toggles are tried in the order they joined.
Toggle* ToggleGroup::activeToggle() const {
  for (auto& ref : toggles_)
    if (Toggle* t = ref.get(); t && t->isOn()) return t;
  return nullptr;
}

void ToggleGroup::setAllTogglesOff(bool notify) {
  for (size_t i = 0; i < toggles_.size(); ++i) {
    Toggle* t = toggles_[i].get();
    if (!t || !t->isOn_) continue;
    // Written directly because Toggle::set would refuse to switch off the last one in a group that
    // does not allow it.
    t->isOn_ = false;
    if (notify) t->onValueChanged.invoke(false);
  }
}

void ToggleGroup::add(Toggle& toggle) {
  // References to destroyed toggles are dropped here and in remove, so the list does not keep
  // growing.
  std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r.get(); });
  for (auto& ref : toggles_)
    if (ref.get() == &toggle) return;
  toggles_.emplace_back(this, "toggles");
  toggles_.back() = toggle;
}

void ToggleGroup::remove(Toggle& toggle) {
  std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r.get() || r.get() == &toggle; });
}

bool ToggleGroup::anyOtherOn(const Toggle& toggle) const {
  for (auto& ref : toggles_)
    if (Toggle* t = ref.get(); t && t != &toggle && t->isOn()) return true;
  return false;
}

void ToggleGroup::switchOffOthers(const Toggle& toggle, bool notify) {
  // Listeners may move toggles between groups; indices and null tests keep the walk sound.
  for (size_t i = 0; i < toggles_.size(); ++i) {
    Toggle* t = toggles_[i].get();
    if (!t || t == &toggle || !t->isOn_) continue;
    t->isOn_ = false;
    if (notify) t->onValueChanged.invoke(false);
  }
}

}  // namespace engine
