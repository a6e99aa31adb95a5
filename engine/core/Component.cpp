/*
 * Forwards a component's requests to the engine that owns its object: run-list changes, delayed
 * calls and timed sequences. The enabled and resting flags may be changed before the component has
 * an object; they are then only stored. The scheduling methods reach the engine through the
 * object, so they need one.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
  return object_->transform();
}
Engine& Component::engine() const {
  return object_->engine();
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (object_) object_->engine().refresh(*this);
}

void Component::restFromFrames(bool resting) {
  // Only the frame bit changes, so fixed steps and late frames go on for a resting component.
  unsigned bits = resting ? resting_ | detail::kFrame : resting_ & ~unsigned{detail::kFrame};
  if (bits == resting_) return;
  resting_ = bits;
  if (object_) object_->engine().updateRunLists(*this);
}

std::string Component::typeName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  // Keeps what follows the last ::, so engine::AudioSource gives AudioSource.
  if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
  return name;
}

std::string Component::describe() const {
  return typeName() + " on " + (object_ ? object_->path() : std::string("(no object)"));
}

void Component::scheduleCall(std::function<void()> call, double seconds, const void* key) {
  engine().scheduler().schedule(*this, std::move(call), seconds, key);
}
void Component::cancelCall(const void* key) {
  engine().scheduler().cancel(*this, key);
}
bool Component::isCallScheduled(const void* key) const {
  return engine().scheduler().isScheduled(*this, key);
}

SequenceId Component::startSequence(Sequence sequence) {
  // Judged by the object, not by enabled(): a disabled component on an active object may still
  // start one. The returned 0 means that nothing was started.
  if (!object_->activeInHierarchy() || dying_) {
    engine().log().error(describe() + ": a timed sequence cannot start on an inactive object");
    return 0;
  }
  return engine().scheduler().start(*this, std::move(sequence));
}

void Component::stopSequence(SequenceId id) {
  engine().scheduler().stop(id);
}
void Component::stopSequences() {
  engine().scheduler().stopAll(*this);
}

}  // namespace engine
