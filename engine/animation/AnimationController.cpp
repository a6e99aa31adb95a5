/*
 * Keeps named parameters and a small state machine driven by triggers. A trigger is logged,
 * counted and marked pending when set; a live controller then looks for a transition at once,
 * while one that is off leaves the mark for onEnable to act on. Bools, floats and integers are
 * only stored and take no part in choosing a transition.
 */
#include "engine/animation/AnimationController.h"

namespace engine {

void AnimationController::setTrigger(std::string_view name) {
  history_.emplace_back(name);
  put(counts_, name, read(counts_, name, 0) + 1);
  put(pending_, name, true);
  if (isActiveAndEnabled()) tryFire(name);
}

void AnimationController::resetTrigger(std::string_view name) {
  if (auto found = pending_.find(name); found != pending_.end()) found->second = false;
}

bool AnimationController::triggerPending(std::string_view name) const {
  return read(pending_, name, false);
}

int AnimationController::triggerCount(std::string_view name) const {
  return read(counts_, name, 0);
}

std::string_view AnimationController::lastTrigger() const {
  return history_.empty() ? std::string_view() : std::string_view(history_.back());
}

void AnimationController::setBool(std::string_view name, bool value) {
  put(bools_, name, value);
}
bool AnimationController::getBool(std::string_view name) const {
  return read(bools_, name, false);
}
void AnimationController::setFloat(std::string_view name, float value) {
  put(floats_, name, value);
}
float AnimationController::getFloat(std::string_view name) const {
  return read(floats_, name, 0.f);
}
void AnimationController::setInteger(std::string_view name, int value) {
  put(ints_, name, value);
}
int AnimationController::getInteger(std::string_view name) const {
  return read(ints_, name, 0);
}

void AnimationController::addTransition(std::string from, std::string trigger, std::string to) {
  transitions_.push_back({std::move(from), std::move(trigger), std::move(to)});
}

// The first transition added that fits wins, even over a later, more exact one: with "" to A added
// before B to C on the same trigger, a controller in B goes to A. Only a match clears the pending
// mark.
bool AnimationController::tryFire(std::string_view trigger) {
  for (const Transition& t : transitions_) {
    if (t.trigger != trigger || (!t.from.empty() && t.from != state_)) continue;
    state_ = t.to;
    put(pending_, trigger, false);
    return true;
  }
  return false;
}

// A name that is in the history twice fires at most once here, since a match clears its mark.
void AnimationController::firePending() {
  // A trigger set while the controller was off fires now, in the order the triggers were set.
  for (const std::string& name : history_)
    if (triggerPending(name)) tryFire(name);
}

void AnimationController::onEnable() {
  firePending();
}

}  // namespace engine
