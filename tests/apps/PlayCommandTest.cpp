/*
 * Checks the parts of the play command that need no screen: its help, its refusal of bad
 * arguments, and its one-line errors when the window program or a display is missing. Tests for
 * the window program are compiled only when FERNFLIGHT_HAS_WINDOW is defined. The refusals are
 * also checked for leaving no save file behind.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "SaveFixture.h"

using testing_support::SaveFixture;

namespace {

class PlayCommand : public SaveFixture {};

TEST_F(PlayCommand, HelpNamesEveryOption) {
  auto run = fernflight({"play", "--help"});
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* option : {"--autopilot", "--mission", "--size", "--fullscreen", "--prefs",
                             "--frames", "--screenshot", "SDL_VIDEODRIVER=offscreen"})
    EXPECT_NE(run.out.find(option), std::string::npos) << option << " in\n" << run.out;
#ifdef FERNFLIGHT_HAS_WINDOW
  // Only the window's program knows the keys: both ways to ask reach it.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"play", "--help"}, {"help", "play"}}) {
    run = fernflight(args);
    EXPECT_NE(run.out.find("Playing (keys"), std::string::npos) << args[0] << "\n" << run.out;
  }
#endif
}

#ifdef FERNFLIGHT_HAS_WINDOW
// The game copied without its window program still runs every other command, and says in one
// line what is missing when asked to play.
TEST_F(PlayCommand, WithoutTheWindowProgramBesideItSaysWhichIsMissing) {
  // The test's folder starts empty, so the copied binary has no window program next to it.
  std::filesystem::path alone = folder.path() / "fernflight";
  std::filesystem::copy_file(FERNFLIGHT_BINARY, alone);
  auto run = testing_support::runProgram(alone.string(), {"play", "--prefs", save},
                                         {"SDL_VIDEODRIVER=offscreen"});
  EXPECT_EQ(run.status, 2);
  ASSERT_EQ(run.errLines().size(), 1u) << run.err;
  EXPECT_NE(run.err.find("fernflight-window"), std::string::npos) << run.err;
  // The same copy must still run status, which shows that the missing program matters to play
  // alone.
  run = testing_support::runProgram(alone.string(), {"status", "--prefs", save});
  EXPECT_EQ(run.status, 0) << run.err;
}
#endif

TEST_F(PlayCommand, RefusesABadCommandLineInOneLine) {
  // Taken by value because the loop adds to each list: {"--size", "wide"} becomes play --size wide
  // --prefs and the save path. That puts the option and its value at args[1] and args[2] for the
  // message.
  for (std::vector<std::string> args : {std::vector<std::string>{"--size", "10x10"},
                                        {"--size", "wide"},
                                        {"--size", "1280x"},
                                        {"--screenshot", "x.png"},
                                        {"--mission", "17"},
                                        {"--frames", "0"}}) {
    args.insert(args.begin(), "play");
    args.insert(args.end(), {"--prefs", save});
    auto run = fernflight(args, {"SDL_VIDEODRIVER=offscreen"});
    EXPECT_EQ(run.status, 2) << args[1] << " " << args[2];
    EXPECT_EQ(run.errLines().size(), 1u) << run.err;
  }
  // The captured output goes to a separate folder made by runProgram, so an entry here could only
  // come from the command.
  EXPECT_TRUE(folder.entries().empty()) << "no save was made";
}

TEST_F(PlayCommand, WithoutADisplaySaysSoAndStops) {
  // Changes the test process's own environment, which runProgram copies for the child. Passing env
  // could add or set a variable but not take one away.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  auto run = fernflight({"play", "--prefs", save});
  EXPECT_EQ(run.status, 2);
  ASSERT_EQ(run.errLines().size(), 1u) << run.err;
  EXPECT_NE(run.err.find("no display"), std::string::npos) << run.err;
  EXPECT_TRUE(folder.entries().empty()) << "no save was made";
}

}  // namespace
