#include "content/game/Wildfire.h"

#include <algorithm>
#include <iterator>

#include "content/game/BurnScar.h"
#include "content/game/SwitchOnWith.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/effects/Light.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/RenderShape.h"
#include "game/missions/ControlFire.h"

namespace content {
namespace {

using engine::SceneObject;
using engine::Vector3;

// One of the fire's particle systems: the fire starts them, so none starts by itself.
engine::ParticleSystem& emitter(SceneObject& object, engine::ParticleSystem::Look look) {
  auto& system = object.addComponent<engine::ParticleSystem>();
  system.playOnAwake = false;
  system.look = look;
  return system;
}

struct Plume {
  const char* name;
  Vector3 at;
  int rate;  // full emission, particles per second
  engine::ParticleSystem::Look look;
};

// Flames and sparks over a front some 60 m wide; the smoke, last, rises over all of it.
const Plume kPlumes[] = {
    {"Flames", {0, 0, 0}, 30, {{1, 0.45f, 0.05f, 0.9f}, 9, 7, 0.55f, 1.6f}},
    {"FlamesWest", {-22, 0, 8}, 24, {{1, 0.35f, 0.05f, 0.9f}, 7, 6, 0.5f, 1.5f}},
    {"FlamesEast", {20, 0, -10}, 24, {{1, 0.55f, 0.1f, 0.9f}, 7, 6, 0.5f, 1.5f}},
    {"Sparks", {0, 2, 0}, 30, {{1, 0.85f, 0.3f, 1}, 1.6f, 14, 0.8f, 1.4f}},
    {"Smoke", {0, 6, 0}, 10, {{0.22f, 0.2f, 0.2f, 0.55f}, 26, 9, 0.45f, 4.5f}},
};

}  // namespace

SceneObject& Wildfire::build(SceneObject& parent, Vector3 ground, SceneObject& cue,
                             float approach) {
  SceneObject& fire = parent.createChild("Wildfire");
  fire.transform().setLocalPosition(ground);
  auto& control = fire.addComponent<game::ControlFire>();
  control.Burning = std::max(control.Burning, approach / kApproachSpeed);

  // The scorched ground just above the grass, so that the two never fight over the same depth.
  SceneObject& scar = fire.createChild("BurnScar");
  scar.transform().setLocalPosition({0, 0.3f, 0});
  auto& patch = scar.addComponent<engine::RenderShape>();
  patch.kind = engine::RenderShape::Kind::Cylinder;
  patch.size = {90, 0.2f, 0};
  scar.addComponent<BurnScar>().shape = patch;

  SceneObject& root = fire.createChild("FireParticles");
  auto& particles = emitter(root, {{1, 0.6f, 0.1f, 0.7f}, 4, 3, 0.6f, 1});
  particles.setEmissionRate(6);
  control.fireParticle = particles;
  for (const Plume& plume : kPlumes) {
    SceneObject& child = root.createChild(plume.name);
    child.transform().setLocalPosition(plume.at);
    // The fire drives every rate but the last one's, which smokes at its own from the start.
    bool driven = &plume != &kPlumes[std::size(kPlumes) - 1];
    emitter(child, plume.look).setEmissionRate(driven ? 0.f : static_cast<float>(plume.rate));
    control.EmissionsOfParticles.push_back(plume.rate);
  }

  for (Vector3 at : {Vector3{-10, 8, 0}, Vector3{12, 6, -6}}) {
    SceneObject& glow = fire.createChild("FireLight");
    glow.transform().setLocalPosition(at);
    auto& light = glow.addComponent<engine::Light>();
    light.color = {1, 0.5f, 0.15f, 1};
    light.range = 140;
    control.lights.add(light);
  }

  auto& sound = fire.addComponent<engine::AudioSource>();
  sound.setClip({"Fire", 3});
  sound.loop = true;
  sound.playOnAwake = true;
  // Heard from well out on the approach, roaring overhead.
  sound.minDistance = 60;
  sound.maxDistance = 1500;
  sound.setVolume(0);
  control.audioSource = sound;

  fire.setActive(false);
  auto& lighter = parent.addComponent<SwitchOnWith>();
  lighter.cue = cue;
  lighter.target = fire;
  return fire;
}

}  // namespace content
