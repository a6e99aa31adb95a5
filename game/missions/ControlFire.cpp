#include "game/missions/ControlFire.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/effects/Light.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/ShaderGlobals.h"

namespace game {

namespace {
constexpr float kFlickerCeiling = 6;  // a light above this is pulled down, below it is shaken
constexpr float kFlickerFloor = 3;    // a light below this is pushed up
}  // namespace

void ControlFire::onStart() {
  engine::shaderGlobals().setFloat("StartBurning", 0);
  engine::shaderGlobals().setFloat("StopBurning", 0);
  if (auto* root = fireParticle.get()) {
    EmissionPS.clear();
    const engine::SceneObject& fire = root->object();
    for (size_t i = 0; i < fire.childCount(); ++i)
      EmissionPS.add(fire.child(i).getComponent<engine::ParticleSystem>());
  }
  for (const auto& light : lights)
    light->intensity = 0;
}

void ControlFire::onFrame() {
  const float dt = engine::time().deltaTime();
  timer += dt;
  const float t = timer;
  const float S = StartBurnning, B = Burning, D = StopBurning;

  if (t < S && t < S + B) {
    auto* fire = fireParticle.get();
    if (fire && activateParticle) {
      activateParticle = false;
      fire->play(true);
    }
    count = t / S;
    if (auto* sound = audioSource.get()) sound->setVolume(count);
    engine::shaderGlobals().setFloat("StartBurning", count);
    if (fire) ChangeParticleEmission(count);
    ControlLight(1, count);
  }
  if (t > S && t < S + B) {
    count = (t - S) / B;
    if (fireParticle.get()) ChangeParticleEmission(1 - count);
    ControlLight(1, count);
  }
  if (t > S + B) {
    if (!activateParticle) {
      activateParticle = true;
      // The root is tested here too: a scene may remove the fire while it burns.
      if (auto* fire = fireParticle.get()) fire->stop(true);
    }
    count = (t - (S + B)) / D;
    if (auto* sound = audioSource.get()) sound->setVolume(sound->volume() - dt);
    engine::shaderGlobals().setFloat("StopBurning", count);
    ControlLight(2, count);
  }
  if (t > S + B + D) setEnabled(false);
}

void ControlFire::ChangeParticleEmission(float value) {
  // The last child is left alone: it carries the embers, which keep their own rate.
  for (long long i = 0; i + 1 < static_cast<long long>(EmissionPS.size()); ++i) {
    const int full = engine::checkedAt(EmissionsOfParticles, i, this, "EmissionsOfParticles");
    EmissionPS[i].setEmissionRate(std::floor(static_cast<float>(full) * value));
  }
}

void ControlFire::ControlLight(int whatToDo, float value) {
  const float dt = engine::time().deltaTime();
  if (whatToDo == 1) {
    for (const auto& light : lights)
      light->intensity += dt;
    Flicker(value);
  } else if (whatToDo == 2) {
    for (const auto& light : lights)
      light->intensity -= 4 * dt;
    if (1 - count > 0.9f) Flicker(value);
  }
}

void ControlFire::Flicker(float v) {
  auto& random = engine::random();
  for (const auto& ref : lights) {
    engine::Light& light = *ref;
    // Each test sees the intensity the one before left, so a light just past the ceiling is
    // pulled back down in the same frame.
    if (light.intensity < kFlickerCeiling) light.intensity += random.range(-v, v);
    if (light.intensity > kFlickerCeiling) light.intensity += random.range(-2 * v, -v);
    if (light.intensity < kFlickerFloor) light.intensity += random.range(v, 2 * v);
  }
}

}  // namespace game
