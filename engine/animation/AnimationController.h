#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/NameMap.h"

namespace engine {

/// Drives a model's animations from named parameters: triggers, bools, floats and ints. Headless
/// hosts draw nothing; the controller keeps its parameters, a current state and a record of the
/// triggers set so that the game and tests can see what was asked for.
///
/// States are optional: with transitions added (`addTransition`), a trigger moves the controller
/// from the current state (or from any state, for a transition from "") to another and is used
/// up; a trigger no transition takes stays pending until one does or it is reset. A disabled
/// controller (see `Component::setEnabled`) still records triggers and parameters but changes no
/// state until it is enabled again.
class AnimationController : public Component {
 public:
  /// Sets the trigger `name`: records it, and fires a transition when the controller is enabled
  /// and one matches.
  void setTrigger(std::string_view name);
  /// Takes back a pending trigger.
  void resetTrigger(std::string_view name);
  /// Whether `name` was set and has not been used up or reset.
  bool triggerPending(std::string_view name) const;
  /// How many times `name` has been set since the controller was made.
  int triggerCount(std::string_view name) const;
  /// Every trigger set, oldest first.
  const std::vector<std::string>& triggerHistory() const { return history_; }
  /// The trigger set last, or "" when none was.
  std::string_view lastTrigger() const;

  void setBool(std::string_view name, bool value);
  /// False for a name never set.
  bool getBool(std::string_view name) const;
  void setFloat(std::string_view name, float value);
  /// 0 for a name never set.
  float getFloat(std::string_view name) const;
  void setInteger(std::string_view name, int value);
  int getInteger(std::string_view name) const;

  /// The current state's name; "" until one is set.
  const std::string& state() const { return state_; }
  /// Puts the controller in `state` at once.
  void setState(std::string state) { state_ = std::move(state); }
  /// From state `from` ("" for any state), the trigger `trigger` leads to state `to`.
  void addTransition(std::string from, std::string trigger, std::string to);
  /// Playback speed of the controller's animations (1 normal, 0 frozen).
  float speed = 1;

  void onEnable() override;

 private:
  struct Transition {
    std::string from, trigger, to;
  };
  void firePending();
  bool tryFire(std::string_view trigger);

  std::vector<std::string> history_;
  NameMap<int> counts_;
  NameMap<bool> pending_;
  NameMap<bool> bools_;
  NameMap<float> floats_;
  NameMap<int> ints_;
  std::vector<Transition> transitions_;
  std::string state_;
};

}  // namespace engine
