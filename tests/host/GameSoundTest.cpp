/*
 * Plays the shipped flight scene on autopilot and listens to what the mixer makes of it, with a
 * sound device and without. The fixture loads the level and aircraft data, steps engine and mixer
 * together, and works the sound setting through the same buttons a player presses. With a device,
 * the windows are recorded during the flight and judged only at the end, after the mixer has been
 * destroyed and the file read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/AircraftData.h"
#include "content/LevelData.h"
#include "content/SettingsData.h"
#include "content/game/GameScene.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/missions/TimerController.h"
#include "game/progress/GameData.h"
#include "host/AudioMixer.h"
#include "host/SoundDrivers.h"
#include "platform/Platform.h"
#include "support/TestEngine.h"

namespace {

using content::GameScene;
using sound::channel;
using sound::peak;

platform::PlatformSettings adAccount() {
  platform::PlatformSettings settings;
  settings.ads =
      content::SettingsData::load(std::string(FERNFLIGHT_DATA_DIR) + "/settings.json").ads;
  return settings;
}

// The shipped flight scene, flown by the autopilot, heard through the mixer.
struct GameSoundTest : ::testing::Test {
  // Registers the scene and loads it at once. The mission and aircraft are globals, so they are
  // set before the load rather than left as an earlier test had them.
  void load() {
    auto levels = content::LevelData::load(std::string(FERNFLIGHT_DATA_DIR) + "/levels.json");
    auto aircraft =
        content::AircraftData::load(std::string(FERNFLIGHT_DATA_DIR) + "/aircraft.json");
    ASSERT_TRUE(levels.ok()) << levels.error;
    ASSERT_TRUE(aircraft.ok()) << aircraft.error;
    scene = GameScene::registerWith(t.engine, levels.levels, aircraft.aircraft, {.pilot = true});
    game::GameData::CurrentMission = 0;
    game::GameData::CurrentAircraft = 0;
    t.engine.loadSceneNow(GameScene::kSceneName);
  }
  /// Runs frames as the window host does: the engine's frame, then the mixer's update.
  void fly(host::AudioMixer& mixer, double seconds) {
    // Counts each engine frame as 1/60 second, so half a second is about 30 frames.
    for (double done = 0; done < seconds; done += 1.0 / 60) {
      t.run(1);
      mixer.update(t.engine);
    }
  }
  /// Switches the sound setting from the pause panel's settings screen and flies on.
  void switchSound() {
    // Pauses, opens the settings, presses the sound toggle, goes back and resumes. The game must
    // be running at the call and is running again afterwards, so what is heard next depends on the
    // setting alone. It flips the toggle, so a second call restores the first state.
    ASSERT_TRUE(scene->hud.pauseButton->click());
    ASSERT_TRUE(scene->hud.pauseSettings->click());
    t.run(1);
    ASSERT_TRUE(scene->hud.settings.music->click());
    ASSERT_TRUE(scene->hud.settings.back->click());
    t.run(1);
    ASSERT_TRUE(scene->hud.resumeButton->click());
    t.run(1);
  }

  // Declared before the platform, whose initialiser uses the engine; members are built in this
  // order and destroyed in reverse.
  testing_support::TestEngine t;
  platform::Platform platform{t.engine, adAccount()};
  std::shared_ptr<GameScene> scene;
};

TEST_F(GameSoundTest, TheAircraftIsHeardUntilTheSoundIsSwitchedOffOrTheGamePaused) {
  sound::DiskAudio disk;
  auto mixer = std::make_unique<host::AudioMixer>(t.engine.log());
  ASSERT_TRUE(mixer->hasDevice());
  // A moment of sound after silence, where the file lines up with the mixer's frames.
  engine::SceneObject& marker = t.engine.createObject("Marker");
  auto& mark = marker.addComponent<engine::AudioSource>();
  mark.setClip({"Engine", 1});
  mark.loop = true;
  mark.play();
  const sound::Window first = sound::listen(*mixer, t.engine, sound::kBuffer);
  // The marker goes before the scene is loaded, so its drone cannot be mistaken for the aircraft
  // in the later windows.
  t.engine.destroy(marker);
  t.run(1);
  load();
  fly(*mixer, 3);
  sound::Window flying = sound::listen(*mixer, t.engine, 4 * sound::kBuffer);

  ASSERT_TRUE(scene->hud.pauseButton->click());
  t.run(1);
  sound::Window paused = sound::listen(*mixer, t.engine, 4 * sound::kBuffer);
  // Resumed first because switchSound begins by pressing the pause button itself.
  ASSERT_TRUE(scene->hud.resumeButton->click());
  t.run(1);

  switchSound();
  // The setting acts on the global volume, so this checks the cause and the recorded window checks
  // the effect.
  EXPECT_EQ(t.engine.service<engine::AudioOutput>().volume(), 0.f);
  fly(*mixer, 0.5);
  sound::Window off = sound::listen(*mixer, t.engine, 4 * sound::kBuffer);
  switchSound();
  fly(*mixer, 0.5);
  sound::Window on = sound::listen(*mixer, t.engine, 4 * sound::kBuffer);

  mixer.reset();
  auto all = disk.samples(first.first - sound::kBuffer);
  // Flying and sound on need only exceed 0.01, while paused and sound off must be exactly 0.
  float loud = peak(channel(all, flying, 0));
  std::printf("flying: peak %.3f\n", loud);
  EXPECT_GT(loud, 0.01f) << "the engine and the wind of the take-off";
  EXPECT_EQ(peak(channel(all, paused, 0)), 0.f) << "paused";
  EXPECT_EQ(peak(channel(all, off, 0)), 0.f) << "sound off";
  EXPECT_GT(peak(channel(all, on, 0)), 0.01f) << "sound on again";
  EXPECT_TRUE(t.logSink->texts(engine::LogLevel::Error).empty());
}

TEST_F(GameSoundTest, WithoutASoundDeviceTheFlightGoesOn) {
  sound::NoSoundDriver noDriver;
  host::AudioMixer mixer(t.engine.log());
  EXPECT_FALSE(mixer.hasDevice());
  load();
  fly(mixer, 5);
  // Compares text, which orders times correctly because the fields are padded with zeros. Five
  // seconds are flown, so the clock may lag by nearly two and still pass.
  EXPECT_GT(scene->hud.clock->TimerText->text(), "00:00:03") << "the mission clock runs";
  EXPECT_TRUE(t.logSink->texts(engine::LogLevel::Error).empty());
  // Loading and flying may log other lines, so only those starting with "sound:" are counted. One
  // is expected, although the mixer is updated on every frame.
  int soundLines = 0;
  for (const std::string& line : t.logSink->texts(engine::LogLevel::Info))
    soundLines += line.starts_with("sound:");
  EXPECT_EQ(soundLines, 1);
}

}  // namespace
