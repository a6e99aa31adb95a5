#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/effects/Light.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/ShaderGlobals.h"
#include "game/missions/ControlFire.h"
#include "support/TestEngine.h"
#include "support/heap/HeapCounter.h"

using engine::ParticleSystem;
using game::ControlFire;
using testing_support::TestEngine;

namespace {

// Frames of a quarter second keep the fire's age exact, so phase edges are hit exactly.
constexpr double kFrame = 0.25;
constexpr float kDefaultRate = 10;  // a particle system's own rate before the fire drives it

struct Fire {
  TestEngine t;
  ParticleSystem* root = nullptr;
  std::vector<ParticleSystem*> children;
  engine::AudioSource* sound = nullptr;
  std::vector<engine::Light*> lights;
  ControlFire* fire = nullptr;

  explicit Fire(int childCount = 3) {
    auto& o = t.engine.createObject("Fire");
    o.setActive(false);
    root = &o.addComponent<ParticleSystem>();
    root->playOnAwake = false;
    for (int i = 0; i < childCount; ++i) {
      auto& child = o.createChild("Flames" + std::to_string(i));
      children.push_back(&child.addComponent<ParticleSystem>());
      children.back()->playOnAwake = false;
    }
    sound = &o.addComponent<engine::AudioSource>();
    sound->setClip({"fire", 3});
    sound->loop = true;
    sound->playOnAwake = true;
    fire = &o.addComponent<ControlFire>();
    fire->fireParticle = root;
    fire->audioSource = sound;
    fire->EmissionsOfParticles = {100, 50, 30};
    for (int i = 0; i < 2; ++i) {
      // The lights hang beside the particles, not under them: every child of the particle root
      // counts as one of its systems.
      auto& l = t.engine.createObject("Light" + std::to_string(i)).addComponent<engine::Light>();
      l.intensity = 2;
      lights.push_back(&l);
      fire->lights.add(l);
    }
    o.setActive(true);
  }
  /// Runs quarter-second frames until the fire is `seconds` old (its first frame counts).
  void age(double seconds) {
    while (t.engine.time().time() + 1e-9 < seconds)
      t.engine.tick(kFrame);
  }
  float global(const char* name) { return engine::shaderGlobals().getFloat(name); }
  float rate(size_t child) { return children[child]->emissionRate(); }
};

TEST(ControlFire, StartsDarkWithBothShaderValuesAtZero) {
  Fire f;
  engine::shaderGlobals().setFloat("StartBurning", 0.7f);
  f.t.run(1, 0);  // the start, with no game time yet
  EXPECT_EQ(f.global("StartBurning"), 0);
  EXPECT_EQ(f.global("StopBurning"), 0);
  for (auto* l : f.lights)
    EXPECT_EQ(l->intensity, 0);
}

TEST(ControlFire, IgnitesBurnsAndDiesDownOverItsThreePhases) {
  Fire f;
  f.age(3);  // ignition, half way
  EXPECT_TRUE(f.root->isPlaying());
  EXPECT_TRUE(f.children[0]->isPlaying());
  EXPECT_FLOAT_EQ(f.sound->volume(), 0.5f);
  EXPECT_FLOAT_EQ(f.global("StartBurning"), 0.5f);
  EXPECT_EQ(f.rate(0), 50);
  EXPECT_EQ(f.rate(1), 25);
  EXPECT_EQ(f.rate(2), kDefaultRate) << "the last child keeps its own rate";

  f.age(5.75);
  const float lastIgnition = 5.75f / 6;
  EXPECT_FLOAT_EQ(f.sound->volume(), lastIgnition);
  EXPECT_EQ(f.rate(0), 95);
  // At exactly 6 s neither the ignition nor the burning step runs.
  f.age(6);
  EXPECT_EQ(f.rate(0), 95);
  EXPECT_FLOAT_EQ(f.global("StartBurning"), lastIgnition);

  f.age(10);  // burning, half way: the emission falls while the sound holds
  EXPECT_EQ(f.rate(0), 50);
  EXPECT_EQ(f.rate(1), 25);
  EXPECT_FLOAT_EQ(f.sound->volume(), lastIgnition);
  EXPECT_FLOAT_EQ(f.global("StartBurning"), lastIgnition);
  EXPECT_TRUE(f.root->isPlaying());

  f.age(14.5);  // dying: stopped, and the sound falls by 1 per second
  EXPECT_FALSE(f.root->isPlaying());
  EXPECT_FALSE(f.children[0]->isPlaying());
  EXPECT_FLOAT_EQ(f.sound->volume(), lastIgnition - 0.5f);
  EXPECT_FLOAT_EQ(f.global("StopBurning"), 0.5f / 20);
  f.age(15);
  EXPECT_EQ(f.sound->volume(), 0) << "silent about one second into the dying phase";

  f.age(24);
  EXPECT_FLOAT_EQ(f.global("StopBurning"), 0.5f);
  f.age(34);
  EXPECT_TRUE(f.fire->enabled());
  f.age(34.25);
  EXPECT_FALSE(f.fire->enabled());
  const float stop = f.global("StopBurning");
  f.age(40);
  EXPECT_EQ(f.global("StopBurning"), stop);
}

TEST(ControlFire, LightsDimByFourPerSecondOnceTheFirstTenthOfDyingIsOver) {
  Fire f;
  for (auto* l : f.lights)
    l->intensity = 50;
  f.age(20);
  std::vector<float> before;
  for (auto* l : f.lights)
    before.push_back(l->intensity);
  f.age(20.25);
  for (size_t i = 0; i < f.lights.size(); ++i)
    EXPECT_FLOAT_EQ(f.lights[i]->intensity, before[i] - 1) << "light " << i;
}

TEST(ControlFire, AFlickerPastSixIsPulledBackDownInTheSameFrame) {
  Fire f;
  f.fire->setEnabled(false);  // drive the lights by hand
  f.t.run(1, 0.05);
  const float v = 0.5f;
  const float brightened = 5.9f + 0.05f;
  float highest = 0, lowest = 100;
  for (int i = 0; i < 400; ++i) {
    f.lights[0]->intensity = 5.9f;
    f.fire->ControlLight(1, v);
    highest = std::max(highest, f.lights[0]->intensity);
    lowest = std::min(lowest, f.lights[0]->intensity);
  }
  EXPECT_LE(highest, 6.f);
  // Only the pull-down reaches below the shake's lower end.
  EXPECT_LT(lowest, brightened - v);
  EXPECT_GE(lowest, 6 - 2 * v);
}

TEST(ControlFire, ABurningFireAllocatesNothingFromFrameToFrame) {
  // Starting and stopping the particles happen once; within each phase nothing allocates.
  Fire f;
  for (auto [from, to] : {std::pair{1., 5.5}, {6.5, 13.5}, {15., 33.}}) {
    f.age(from);
    testing_support::HeapCounter count;
    f.age(to);
    EXPECT_EQ(count.count(), 0) << "from " << from << " s to " << to << " s";
  }
}

TEST(ControlFire, ASingleChildNeverHasItsEmissionChanged) {
  Fire f(1);
  f.age(10);
  EXPECT_EQ(f.rate(0), kDefaultRate);
  EXPECT_TRUE(f.t.logSink->texts(engine::LogLevel::Error).empty());
}

TEST(ControlFire, BurnsWithoutParticlesOrSound) {
  Fire f;
  f.fire->fireParticle = nullptr;
  f.fire->audioSource = nullptr;
  f.age(35);
  EXPECT_FALSE(f.root->isPlaying());
  EXPECT_FALSE(f.fire->enabled());
  EXPECT_TRUE(f.t.logSink->texts(engine::LogLevel::Error).empty());
}

}  // namespace
