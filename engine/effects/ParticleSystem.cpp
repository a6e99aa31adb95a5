/*
 * Switches emission on and off, for one system or a whole subtree, and adds up what would have
 * been emitted while playing.
 */
#include "engine/effects/ParticleSystem.h"

#include <vector>

#include "engine/core/Engine.h"

namespace engine {

namespace {
// Every particle system on the object's descendants, active or not, in hierarchy order.
void below(const SceneObject& object, void (*act)(ParticleSystem&)) {
  // The object's own systems are not visited, so another system beside the caller keeps its state.
  for (size_t i = 0; i < object.childCount(); ++i) {
    SceneObject& child = object.child(i);
    std::vector<ParticleSystem*> systems;
    child.getComponents(systems);
    for (ParticleSystem* s : systems)
      act(*s);
    below(child, act);
  }
}
}  // namespace

void ParticleSystem::play(bool withChildren) {
  playing_ = true;
  if (withChildren) below(object(), [](ParticleSystem& s) { s.playing_ = true; });
}

void ParticleSystem::stop(bool withChildren) {
  playing_ = false;
  if (withChildren) below(object(), [](ParticleSystem& s) { s.playing_ = false; });
}

void ParticleSystem::onEnable() {
  if (playOnAwake) playing_ = true;
}

void ParticleSystem::onDisable() {
  playing_ = false;
}

void ParticleSystem::onFrame() {
  // Kept as a double because a frame often adds a fraction: 10 per second over 0.02 s adds 0.2.
  if (playing_) emitted_ += static_cast<double>(emissionRate_) * engine().time().deltaTime();
}

}  // namespace engine
