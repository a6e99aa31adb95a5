#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/Contact.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/Tracked.h"

namespace engine {

class Engine;
class SceneObject;
class Transform;

/// A behaviour attached to a scene object. The engine calls it through the lifecycle below;
/// every callback is optional. Callbacks run on the main thread, each inside the engine's
/// callback boundary: an exception is logged with the component and its object path, and the
/// engine carries on with the next callback.
///
/// Lifecycle: `onCreate` once, at the object's first activation (also when the component itself
/// is disabled); `onEnable` / `onDisable` on each change of enabled-and-active; `onStart` once,
/// before the component's first fixed step or frame; then `onFixedStep`, `onFrame`,
/// `onLateFrame`; contact callbacks after each physics step; `onDestroy` when it goes.
class Component : public Tracked {
 public:
  Component() = default;
  ~Component() override;

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  /// Enabled, on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const { return live_; }
  bool started() const { return started_; }

  /// "AeroplaneController on Game/Aircraft/Plane01", for messages.
  std::string describe() const;
  /// The class name, without namespaces.
  std::string typeName() const;

  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onStart() {}
  virtual void onFixedStep() {}
  virtual void onFrame() {}
  virtual void onLateFrame() {}
  virtual void onDestroy() {}
  virtual void onApplicationFocus(bool /*focused*/) {}
  virtual void onApplicationQuit() {}
  /// Contacts of the rigid body on this object (or of a collider on it, for triggers).
  virtual void onTriggerEnter(const Contact&) {}
  virtual void onTriggerStay(const Contact&) {}
  virtual void onTriggerExit(const Contact&) {}
  virtual void onCollisionBegin(const Contact&) {}
  virtual void onCollisionContinue(const Contact&) {}
  virtual void onCollisionEnd(const Contact&) {}

  /// Runs the member `op` of this component after `seconds` of game time, unless the component
  /// is destroyed first. At time scale 0 the call waits.
  template <class T>
  void schedule(void (T::*op)(), double seconds) {
    scheduleCall([this, op] { (static_cast<T*>(this)->*op)(); }, seconds, keyOf(op));
  }
  /// Cancels the pending calls of `op`, or all of this component's with no argument.
  template <class T>
  void cancelScheduled(void (T::*op)()) {
    cancelCall(keyOf(op));
  }
  void cancelScheduled() { cancelCall(nullptr); }
  template <class T>
  bool isScheduled(void (T::*op)()) const {
    return isCallScheduled(keyOf(op));
  }

  /// Starts a timed sequence owned by this component; it runs at once up to its first wait.
  SequenceId startSequence(Sequence sequence);
  void stopSequence(SequenceId id);
  void stopSequences();

 protected:
  /// Whether this component has nothing to do in `onFrame` for now: a resting component is
  /// left out of the frame walk until it wakes (`restFromFrames(false)`), so an idle one costs
  /// the frame nothing. A component is awake when it is made. Woken during a walk, it runs in
  /// that walk when its place in attach order is still to come, as it would have if it had
  /// been walked all along. Allocates nothing.
  void restFromFrames(bool resting);

 private:
  friend class Engine;
  friend class SceneObject;

  // Identifies a member operation for cancelling: one static slot per distinct `op` value.
  template <class T>
  static const void* keyOf(void (T::*op)()) {
    struct Slot {
      void (T::*op)();
    };
    static std::deque<Slot> slots;  // grows once per distinct operation; entries never move
    for (auto& s : slots)
      if (s.op == op) return &s;
    slots.push_back({op});
    return &slots.back();
  }
  void scheduleCall(std::function<void()> call, double seconds, const void* key);
  void cancelCall(const void* key);
  bool isCallScheduled(const void* key) const;

  SceneObject* object_ = nullptr;
  unsigned callbacks_ = 0;  // which per-step callbacks this type overrides
  uint64_t order_ = 0;      // place in the engine's attach order, which callbacks follow
  bool enabled_ = true;
  bool created_ = false;
  bool live_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool dying_ = false;
  unsigned resting_ = 0;   // the per-step callbacks it has asked to be left out of
  unsigned listedIn_ = 0;  // the engine's run lists it is in
};

}  // namespace engine
