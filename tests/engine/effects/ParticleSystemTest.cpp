/*
 * Checks how particle systems start, stop and emit. Play and stop calls on one system are followed
 * down a small object tree, switching an object on and off is shown to start and stop its systems,
 * and the emitted count is compared with rate times elapsed game time.
 */
#include <gtest/gtest.h>

#include "engine/effects/ParticleSystem.h"
#include "support/TestEngine.h"

using engine::ParticleSystem;
using testing_support::TestEngine;

namespace {

/// A fire: a root system with two child systems, one of them with a grandchild system, and a
/// child object without any.
struct Fire {
  explicit Fire(engine::Engine& e)
      : root(e.createObject("Fire").addComponent<ParticleSystem>()),
        flames(root.object().createChild("Flames").addComponent<ParticleSystem>()),
        smoke(root.object().createChild("Smoke").addComponent<ParticleSystem>()),
        sparks(smoke.object().createChild("Sparks").addComponent<ParticleSystem>()) {
    root.object().createChild("Empty");
    // Each system is stopped on its own, so a test begins with all four silent and a child found
    // playing was reached by the call under test.
    for (ParticleSystem* s : {&root, &flames, &smoke, &sparks})
      s->stop(false);
  }
  ParticleSystem &root, &flames, &smoke, &sparks;
};

TEST(ParticleSystem, PlayAndStopReachEverySystemBelowUnlessToldOtherwise) {
  TestEngine t;
  Fire fire(t.engine);
  fire.root.play();
  for (ParticleSystem* s : {&fire.root, &fire.flames, &fire.smoke, &fire.sparks})
    EXPECT_TRUE(s->isPlaying()) << s->object().path();

  fire.root.stop();
  for (ParticleSystem* s : {&fire.root, &fire.flames, &fire.smoke, &fire.sparks})
    EXPECT_FALSE(s->isPlaying()) << s->object().path();

  fire.smoke.play(false);
  EXPECT_TRUE(fire.smoke.isPlaying());
  EXPECT_FALSE(fire.sparks.isPlaying()) << "without children only the system itself plays";
  fire.root.play(false);
  EXPECT_FALSE(fire.flames.isPlaying());
}

TEST(ParticleSystem, ASystemSwitchedOnPlaysOnAwakeAndSwitchedOffStops) {
  TestEngine t;
  auto& object = t.engine.createObject("BlastEffect");
  object.setActive(false);
  auto& blast = object.addComponent<ParticleSystem>();
  auto& quiet = object.addComponent<ParticleSystem>();
  // Set before the object is switched on, since activation is when the flag is acted on.
  quiet.playOnAwake = false;
  object.setActive(true);
  EXPECT_TRUE(blast.isPlaying());
  EXPECT_FALSE(quiet.isPlaying());
  object.setActive(false);
  EXPECT_FALSE(blast.isPlaying());
}

TEST(ParticleSystem, EmissionFollowsTheRateWhilePlayingOnGameTime) {
  TestEngine t;
  auto& exhaust = t.engine.createObject("Exhaust").addComponent<ParticleSystem>();
  exhaust.setEmissionRate(40);
  // A zero-length frame adds no emission time; the 0.5 s after it at 40 per second gives 20.
  t.engine.tick(0);
  t.runFor(0.5, 0.01);
  EXPECT_NEAR(exhaust.emitted(), 20, 1e-3);
  exhaust.setEmissionRate(-3);
  EXPECT_EQ(exhaust.emissionRate(), 0.f);
  exhaust.setEmissionRate(10);
  // The system still plays here, so only frozen game time holds emission back; the second run has
  // normal time but a stopped system. At rate 10, either one failing would add 10.
  t.engine.time().setTimeScale(0);
  t.runFor(1, 0.01);
  exhaust.stop();
  t.engine.time().setTimeScale(1);
  t.runFor(1, 0.01);
  EXPECT_NEAR(exhaust.emitted(), 20, 1e-3) << "nothing at time scale 0 or when stopped";
}

}  // namespace
