/*
 * Runs the game's command line with `play` for a set number of frames and judges it from outside:
 * by its exit status, its error lines, the picture it writes, the rows in its save and the sound
 * it puts out. The tests share a fixture that supplies the folder, the save path and the call that
 * runs the command. Each passes the offscreen video driver itself, and the sound tests set up
 * their driver before the run.
 */
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <filesystem>
#include <string>

#include "apps/SaveFixture.h"
#include "host/SoundDrivers.h"

using testing_support::SaveFixture;

namespace {

class PlayInWindow : public SaveFixture {};

TEST_F(PlayInWindow, WritesTheLastOfItsFramesAsAPicture) {
  std::string picture = (folder.path() / "menu.png").string();
  auto run = fernflight(
      {"play", "--frames", "20", "--screenshot", picture, "--size", "320x200", "--prefs", save},
      {"SDL_VIDEODRIVER=offscreen"});
  ASSERT_EQ(run.status, 0) << run.err;
  int width = 0, height = 0, channels = 0;
  // The 4 asks for four channels whatever the file holds; width and height are still the file's
  // own. Only the size is compared, so the pixels are freed at once.
  unsigned char* pixels = stbi_load(picture.c_str(), &width, &height, &channels, 4);
  ASSERT_NE(pixels, nullptr) << picture;
  stbi_image_free(pixels);
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 200);
}

TEST_F(PlayInWindow, SaysWhenThePictureCannotBeWritten) {
  // The parent folder is never created, so the picture cannot be opened for writing.
  std::string picture = (folder.path() / "no-such-folder" / "menu.png").string();
  auto run = fernflight(
      {"play", "--frames", "2", "--screenshot", picture, "--size", "160x100", "--prefs", save},
      {"SDL_VIDEODRIVER=offscreen"});
  EXPECT_EQ(run.status, 1);
  // Fatal unless there is exactly one line: the failure must be told once, with no other noise,
  // and the next check wants the path in it.
  ASSERT_EQ(run.errLines().size(), 1u) << run.err;
  EXPECT_NE(run.err.find(picture), std::string::npos) << run.err;
}

TEST_F(PlayInWindow, ANewPlayersSaveStartsWithTheTutorialFlightAndAPlayedOneDoesNot) {
  auto run = fernflight({"play", "--frames", "3", "--size", "160x100", "--prefs", save},
                        {"SDL_VIDEODRIVER=offscreen"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(rows().find("TutorialLevel_01|int|0"), std::string::npos) << rows();

  // A player who has played keeps the flag as the game left it.
  for (const char* suffix : {"", "-wal", "-shm"})
    std::filesystem::remove(save + suffix);
  // The new save is written only after the database and SQLite's two side files are gone, so
  // nothing of the first run, not even rows still in the write-ahead log, can mix with it.
  writeSave("('TotalCash', 'int', 1500), ('TutorialLevel_01', 'int', 1)");
  run = fernflight({"play", "--frames", "3", "--size", "160x100", "--prefs", save},
                   {"SDL_VIDEODRIVER=offscreen"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(rows().find("TutorialLevel_01|int|1"), std::string::npos) << rows();
}

TEST_F(PlayInWindow, TheFlightIsHeardThroughTheSoundDevice) {
#if defined(__SANITIZE_ADDRESS__)
  // Fifteen seconds of flight drawn by Mesa take minutes under the sanitizer; the same sound
  // path is heard in-process by the game sound tests.
  GTEST_SKIP() << "too slow under the address sanitizer";
#endif
  sound::DiskAudio disk;
  auto run = fernflight({"play", "--autopilot", "--mission", "0", "--frames", "900", "--size",
                         "160x100", "--prefs", save},
                        {"SDL_VIDEODRIVER=offscreen"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<float> all = disk.samples();
  // Samples of both channels are counted together: at 48000 a second, one second of stereo is
  // 96000.
  ASSERT_GT(all.size(), 2u * 48000u) << "at least a second of sound";
  EXPECT_GT(sound::peak(all), 0.01f) << "the engine and the wind of the take-off";
}

TEST_F(PlayInWindow, WithoutASoundDeviceThePlayGoesOnSilentAndSaysSoOnce) {
  sound::NoSoundDriver noDriver;
  auto run = fernflight({"play", "--autopilot", "--mission", "0", "--frames", "120", "--size",
                         "160x100", "--prefs", save},
                        {"SDL_VIDEODRIVER=offscreen"});
  ASSERT_EQ(run.status, 0) << run.err;
  int soundLines = 0;
  for (const std::string& line : run.errLines())
    soundLines += line.find("sound:") != std::string::npos;
  // Each line adds 0 or 1, so this counts lines that mention sound. Exactly one in 120 frames
  // shows that the message does not come back every frame.
  EXPECT_EQ(soundLines, 1) << run.err;
  EXPECT_NE(run.err.find("no audio device"), std::string::npos) << run.err;
}

}  // namespace
