/*
 * Checks the engine and wind sounds that AeroplaneAudio adds to an aircraft. It puts two looping
 * sources on the aircraft's root and, frame by frame, sets their pitch and volume from the engine
 * power and the speed. The tests change the throttle through Move and the speed through the body,
 * run a frame of zero length and read the sources. The last two check that muting takes hold with
 * the next frame and that a frame makes no heap allocation.
 */
#include <gtest/gtest.h>

#include "TestAircraft.h"
#include "game/flight/AeroplaneAudio.h"
#include "support/TestEngine.h"
#include "support/heap/HeapCounter.h"

using engine::AudioSource;
using engine::Vector3;
using flight_test::TestAircraft;
using game::AeroplaneAudio;
using testing_support::TestEngine;

namespace {

class AeroplaneAudioTest : public ::testing::Test {
 protected:
  // The aircraft is built from t.engine, so t must stay declared above it. When the constructor
  // ends, both sources exist, and engineSource and windSource rely on that when they dereference
  // them.
  AeroplaneAudioTest() : aircraft(t.engine) {
    // The scene gives the clips before the aircraft is first switched on.
    aircraft.root->setActive(false);
    audio = &aircraft.root->addComponent<AeroplaneAudio>();
    audio->m_EngineSound = engine::AudioClip{"engine", 1.5f};
    audio->m_WindSound = engine::AudioClip{"wind", 3};
    aircraft.root->setActive(true);
    t.engine.tick(0);
  }

  AudioSource& engineSource() { return *audio->m_EngineSoundSource; }
  AudioSource& windSource() { return *audio->m_WindSoundSource; }

  TestEngine t;
  TestAircraft aircraft;
  AeroplaneAudio* audio = nullptr;
};

TEST_F(AeroplaneAudioTest, AddsAnEngineThenAWindSourceAfterTheBlastSoundAndStartsThem) {
  // Looking up a single AudioSource on the root must still give the blast sound, so the two new
  // sources have to come after it.
  ASSERT_EQ(aircraft.root->getComponent<AudioSource>(), aircraft.blastSound);
  std::vector<AudioSource*> sources;
  aircraft.root->getComponents(sources);
  ASSERT_EQ(sources.size(), 3u);
  EXPECT_EQ(sources[1], &engineSource());
  EXPECT_EQ(sources[2], &windSource());

  struct Expected {
    AudioSource* source;
    const char* clip;
    float minDistance, maxDistance;
  };
  for (Expected e :
       {Expected{&engineSource(), "engine", 50, 1000}, {&windSource(), "wind", 10, 100}}) {
    ASSERT_NE(e.source->clip(), nullptr);
    EXPECT_EQ(e.source->clip()->name, e.clip);
    EXPECT_TRUE(e.source->loop) << e.clip;
    EXPECT_TRUE(e.source->isPlaying()) << e.clip;
    EXPECT_EQ(e.source->playCount(), 1) << e.clip;
    EXPECT_EQ(e.source->minDistance, e.minDistance) << e.clip;
    EXPECT_EQ(e.source->maxDistance, e.maxDistance) << e.clip;
    EXPECT_EQ(e.source->dopplerLevel, 1) << e.clip;
  }
  EXPECT_FALSE(aircraft.blastSound->isPlaying());
  // The sounds start already matched to an aircraft at rest.
  EXPECT_FLOAT_EQ(engineSource().pitch(), 0.4f);
  EXPECT_FLOAT_EQ(engineSource().volume(), 0);
  EXPECT_FLOAT_EQ(windSource().pitch(), 0.2f);
  EXPECT_FLOAT_EQ(windSource().volume(), 0);
}

TEST_F(AeroplaneAudioTest, PitchAndVolumeFollowEnginePowerAndSpeed) {
  // The wind values fit a pitch of 0.2 + 0.004 × speed and a volume of 0.005 × speed that is held
  // at 0.5: a speed of 60 gives 0.44 and 0.3, and 150 gives 0.8 and 0.5.
  struct Case {
    int throttleSteps;  // 0.006 of throttle each
    float multiplier;
    bool wrecked;
    Vector3 velocity;
    float enginePitch, engineVolume, windPitch, windVolume;
  };
  const Case cases[] = {
      {0, 1, false, {}, 0.4f, 0, 0.2f, 0},
      // Power 12 of 40: pitch 0.4 + 0.3 × 1.6 + 50 × 0.002; full volume comes at half power.
      {50, 1, false, {0, 0, 50}, 0.98f, 0.6f, 0.4f, 0.25f},
      {100, 1, false, {0, 0, 50}, 1.46f, 1, 0.4f, 0.25f},
      // X2 pushes the power to 60, past the maximum: the share stays at 1.
      {125, 2, false, {0, 0, 50}, 2.1f, 1, 0.4f, 0.25f},
      // A wreck has no engine power, but the wind still sounds with speed.
      {100, 1, true, {0, 0, 150}, 0.7f, 0, 0.8f, 0.5f},
      // Backwards: no forward speed for the engine, full speed for the wind.
      {0, 1, false, {0, 0, -60}, 0.4f, 0, 0.44f, 0.3f},
  };
  for (const Case& c : cases) {
    // The throttle builds up from call to call, so each case needs an aircraft of its own.
    TestEngine local;
    TestAircraft a(local.engine);
    auto& sound = a.root->addComponent<AeroplaneAudio>();
    local.engine.tick(0);
    a.plane->m_MaxEnginePower_Multiplier = c.multiplier;
    a.body->setVelocity(c.velocity);
    for (int i = 0; i < c.throttleSteps; ++i)
      a.plane->Move(0, 0, 0, 1, false);
    if (c.wrecked) a.plane->m_MaxEnginePower = 0;
    // Works out power and forward speed once more with the throttle unchanged. The wreck needs
    // this after its maximum was set to 0, and the cases without throttle steps have no other
    // Move.
    a.plane->Move(0, 0, 0, 0, false);
    // No time passes, so the speed is still the one set above when the sounds are matched to it.
    local.engine.tick(0);
    EXPECT_NEAR(sound.m_EngineSoundSource->pitch(), c.enginePitch, 1e-4) << c.throttleSteps;
    EXPECT_NEAR(sound.m_EngineSoundSource->volume(), c.engineVolume, 1e-4) << c.throttleSteps;
    EXPECT_NEAR(sound.m_WindSoundSource->pitch(), c.windPitch, 1e-4) << c.velocity.z;
    EXPECT_NEAR(sound.m_WindSoundSource->volume(), c.windVolume, 1e-4) << c.velocity.z;
  }
}

TEST_F(AeroplaneAudioTest, MuteAudioSilencesBothSoundsFromTheNextFrame) {
  aircraft.body->setVelocity({0, 0, 80});
  // Brings the throttle to 100 × 0.006 = 0.6, so that there is an engine sound to silence.
  for (int i = 0; i < 100; ++i)
    aircraft.plane->Move(0, 0, 0, 1, false);
  t.engine.tick(0);
  ASSERT_GT(engineSource().audibleVolume(), 0);
  ASSERT_GT(windSource().audibleVolume(), 0);

  audio->MuteAudio();
  // The sources take the muted values when this frame runs.
  t.engine.tick(0);
  EXPECT_EQ(engineSource().pitch(), 0);
  EXPECT_EQ(windSource().pitch(), 0);
  EXPECT_EQ(windSource().volume(), 0);
  // For the engine the audible volume is what counts; its plain volume is not checked.
  EXPECT_EQ(engineSource().audibleVolume(), 0);
  EXPECT_EQ(windSource().audibleVolume(), 0);
}

TEST_F(AeroplaneAudioTest, AFrameAllocatesNothing) {
  aircraft.body->setVelocity({0, 0, 80});
  aircraft.plane->Move(0, 0, 0, 1, false);
  t.engine.tick(0);
  // Counting starts after a full frame has run, so work done only once at the start stays out of
  // it. onFrame is called directly to keep the rest of the engine out as well.
  testing_support::HeapCounter count;
  for (int i = 0; i < 100; ++i)
    audio->onFrame();
  EXPECT_EQ(count.count(), 0);
}

}  // namespace
