/*
 * Checks the generated sounds without a device: synthesise takes a name and a length in seconds
 * and returns samples with a flag for whether the name is known. The tests cover repeatability,
 * level, loop seams and unusable lengths. The last one loads the game scene for several missions
 * and compares its clip names with those the synthesiser knows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "content/AircraftData.h"
#include "content/LevelData.h"
#include "content/game/GameScene.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "game/flight/AeroplaneAudio.h"
#include "game/progress/GameData.h"
#include "host/AudioSynth.h"
#include "platform/Platform.h"
#include "support/TestEngine.h"

using host::AudioSynth;

namespace {

// Comparing whole sample vectors rules out noise that differs from call to call, also for a name
// that has no sound of its own.
TEST(AudioSynth, TheSameNameAndLengthMakeTheSameSamples) {
  for (const char* name : {"Wind", "Blast", "Splash", "Fire", "Unheard of"}) {
    SCOPED_TRACE(name);
    auto a = AudioSynth::synthesise(name, 1.5f);
    auto b = AudioSynth::synthesise(name, 1.5f);
    EXPECT_EQ(a.samples, b.samples);
    EXPECT_EQ(a.samples.size(), static_cast<size_t>(1.5f * AudioSynth::kSampleRate));
  }
  EXPECT_NE(AudioSynth::synthesise("Wind", 1).samples, AudioSynth::synthesise("Fire", 1).samples)
      << "each name seeds its own noise";
}

TEST(AudioSynth, EverySoundIsAudibleAndWithinFullScale) {
  for (const char* name : {"Engine", "Wind", "Blast", "Splash", "Fire", "Checkpoint", "TargetHit",
                           "MissionCompleted", "MissionFailed", "Click", "Unheard of"}) {
    SCOPED_TRACE(name);
    auto clip = AudioSynth::synthesise(name, 2);
    float peak = 0;
    for (float s : clip.samples)
      peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.1f);
    EXPECT_LE(peak, 1.f);
    // An unknown name still gives an audible clip, so the flag is what tells the substitute tone
    // from a real sound.
    EXPECT_EQ(clip.known, std::string(name) != "Unheard of");
  }
}

TEST(AudioSynth, LoopsJoinTheirEndToTheirStart) {
  // A jump at the seam of a loop is a click every time round; compare it with the steps
  // inside the clip.
  for (auto [name, length] :
       {std::pair{"Engine", 4.f}, {"Engine", 2.7f}, {"Wind", 6.f}, {"Fire", 3.f}}) {
    // The seam is judged against the largest step between neighbouring samples of the same clip,
    // with half as much again allowed, because noise and tones differ widely in how far they move
    // per sample.
    SCOPED_TRACE(testing::Message() << name << " " << length);
    auto clip = AudioSynth::synthesise(name, length);
    float largestStep = 0;
    for (size_t i = 1; i < clip.samples.size(); ++i)
      largestStep = std::max(largestStep, std::fabs(clip.samples[i] - clip.samples[i - 1]));
    EXPECT_LE(std::fabs(clip.samples.front() - clip.samples.back()), largestStep * 1.5f);
  }
}

TEST(AudioSynth, EmptyAndOddLengthsMakeNoSamples) {
  // NAN and INFINITY have no integer value, and converting them to a sample count is undefined in
  // C++, so they must be caught before the conversion.
  for (float length : {0.f, -1.f, NAN, INFINITY}) {
    SCOPED_TRACE(length);
    EXPECT_TRUE(AudioSynth::synthesise("Blast", length).samples.empty());
  }
}

// Every clip the shipped game scene hands its sources has a sound of its own, so a renamed or
// added clip in the scene cannot go unnoticed as the neutral tone.
TEST(AudioSynth, KnowsEveryClipOfTheGameScene) {
  testing_support::TestEngine t;
  platform::Platform platform{t.engine, {}};
  auto levels = content::LevelData::load(std::string(FERNFLIGHT_DATA_DIR) + "/levels.json");
  auto aircraft = content::AircraftData::load(std::string(FERNFLIGHT_DATA_DIR) + "/aircraft.json");
  ASSERT_TRUE(levels.ok()) << levels.error;
  ASSERT_TRUE(aircraft.ok()) << aircraft.error;
  auto scene = content::GameScene::registerWith(t.engine, levels.levels, aircraft.aircraft, {});
  std::set<std::string> names;
  for (int mission : {0, 1, 16}) {
    // Global state, set before the load so that the scene is built for this mission, and put back
    // to 0 after the loop for tests that run later in the same process.
    game::GameData::CurrentMission = mission;
    t.engine.loadSceneNow(content::GameScene::kSceneName);
    t.run(1);
    // Every sound of the scene, switched on or not, and the aircraft's engine sounds.
    for (engine::SceneObject* root : t.engine.roots()) {
      std::vector<engine::AudioSource*> sources;
      root->getComponentsInChildren(sources, true);
      for (engine::AudioSource* s : sources)
        if (s->clip()) names.insert(s->clip()->name);
      // The aircraft's engine and wind clips are fields of its audio component, so they are
      // gathered separately from the clips on the sources.
      std::vector<game::AeroplaneAudio*> aircraftSounds;
      root->getComponentsInChildren(aircraftSounds, true);
      for (game::AeroplaneAudio* a : aircraftSounds) {
        if (a->m_EngineSound) names.insert(a->m_EngineSound->name);
        if (a->m_WindSound) names.insert(a->m_WindSound->name);
      }
    }
  }
  game::GameData::CurrentMission = 0;
  // Keeps the loop below from passing merely because few or no names were collected.
  EXPECT_GE(names.size(), 6u);
  for (const std::string& name : names)
    EXPECT_TRUE(AudioSynth::knows(name)) << name;
}

}  // namespace
