/*
 * Declares the `play` command and carries it from raw arguments to the window.
 * `declarePlayCommand` binds the options and returns an action that calls `runPlay`. That checks
 * the arguments, the display, the game files, the mission's level and the save, in this order, and
 * a failed check ends it with a message on stderr and `kExitUsage`. Only the display step has
 * another way out, `flyHeadless`, when `--or-fly` was given. The save is opened after these
 * checks, so a command they refuse leaves it untouched.
 */
#include "apps/fernflight/PlayCommand.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "apps/fernflight/Cli.h"
#include "apps/fernflight/GameSession.h"
#include "apps/fernflight/MissionName.h"
#include "apps/fernflight/PlayOptions.h"
#include "apps/fernflight/SaveFile.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "game/missions/GameManager.h"
#include "game/missions/MissionData.h"
#include "game/progress/Preferences.h"

#ifdef FERNFLIGHT_HAS_WINDOW
#include "apps/fernflight/window/WindowPlay.h"
#include "host/InputBindings.h"
#include "host/WindowHost.h"
#endif

namespace app {
namespace {

// A window smaller than this shows nothing legible; larger ones no screen has.
constexpr int kSmallestSide = 64;
constexpr int kLargestSide = 16384;

// `size` and `mission` stay text here because `runPlay` checks them itself, with its own messages,
// and writes the parsed values into `options`.
struct PlayArguments {
  PlayOptions options;
  std::string size = "1280x720";
  std::optional<std::string> mission;
};

// Splits at the first 'x' and needs each half to be used up whole: "1280x720" gives 1280 and 720,
// while "1280x720x2" fails because parsing the second half stops at its 'x'. On failure `width`
// and `height` may already have been overwritten.
bool parseSize(const std::string& text, int& width, int& height) {
  size_t x = text.find('x');
  if (x == std::string::npos) return false;
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto [afterWidth, ec1] = std::from_chars(begin, begin + x, width);
  auto [afterHeight, ec2] = std::from_chars(begin + x + 1, end, height);
  return ec1 == std::errc{} && afterWidth == begin + x && ec2 == std::errc{} &&
         afterHeight == end && width >= kSmallestSide && height >= kSmallestSide &&
         width <= kLargestSide && height <= kLargestSide;
}

// With no display, `./play` still shows the game: the first mission, flown headless.
int flyHeadless(const PlayOptions& options) {
  std::vector<std::string> words = {"fernflight", "fly", "--mission", "0"};
  if (!options.save.path().empty()) {
    words.push_back("--prefs");
    words.push_back(options.save.path().string());
  }
  // These pointers lead into the strings of `words`, which must neither grow nor go away until
  // `run` returns.
  std::vector<char*> argv;
  for (std::string& word : words)
    argv.push_back(word.data());
  return run(static_cast<int>(argv.size()), argv.data());
}

int runPlay(PlayArguments& arguments) {
  PlayOptions& options = arguments.options;
  if (!parseSize(arguments.size, options.width, options.height)) {
    std::cerr << fmt::format(
        "fernflight play: --size {}: expected WIDTHxHEIGHT in pixels, each {} to {}, such as "
        "1280x720\n",
        arguments.size, kSmallestSide, kLargestSide);
    return kExitUsage;
  }
  if (arguments.mission) {
    options.mission = parseMission(*arguments.mission);
    if (!options.mission) {
      std::cerr << fmt::format(
          "fernflight play: --mission {}: expected a mission index 0 to {}, {} or {} for the "
          "tutorial flight\n",
          *arguments.mission, game::MissionData::kTutorialMission - 1,
          game::MissionData::kTutorialMission, kTutorialWord);
      return kExitUsage;
    }
  }
  // `frames` is 0 when the option was not given, and such a run has no Nth frame to write.
  if (!options.screenshot.empty() && options.frames == 0) {
    std::cerr << "fernflight play: --screenshot needs --frames N: the picture is the Nth frame's\n";
    return kExitUsage;
  }

#ifdef FERNFLIGHT_HAS_WINDOW
  if (auto missing = host::WindowHost::missingDisplay()) {
    std::cerr << "fernflight play: " << *missing << '\n';
    // The headless flight gets the save but none of the other options: it flies mission 0 even
    // when `--mission` named another.
    return options.orFly ? flyHeadless(options) : kExitUsage;
  }
#elif defined(FERNFLIGHT_WINDOW_PROGRAM)
  std::cerr << "fernflight play: the window program " FERNFLIGHT_WINDOW_PROGRAM
               " could not be run from this executable's folder (build or install the game "
               "again)\n";
  return options.orFly ? flyHeadless(options) : kExitUsage;
#else
  std::cerr << "fernflight play: this build has no window (SDL2, libepoxy, Dear ImGui and GLM were "
               "missing: run tools/setup.sh and build again)\n";
  return options.orFly ? flyHeadless(options) : kExitUsage;
#endif

  GameFiles files = GameFiles::load();
  if (!files.ok()) {
    std::cerr << "fernflight play: " << files.error << '\n';
    return kExitUsage;
  }
  if (options.mission && !files.levels.find(*options.mission)) {
    std::cerr << fmt::format("fernflight play: {}: {} has no level yet\n",
                             content::LevelData::defaultFile().string(),
                             missionName(*options.mission));
    return kExitUsage;
  }
  // The check has to come first because `open` is called here with `forTheGame` true, which lets
  // it move a damaged save aside. A file without the SQLite header is refused at this point and
  // stays where it is.
  SaveFile::Check check = options.save.check();
  if (!check.error.empty()) {
    std::cerr << "fernflight play: " << check.error << '\n';
    return kExitUsage;
  }
  std::string error;
  std::shared_ptr<engine::SqlitePreferenceStore> store = options.save.open(error, true);
  if (!store) {
    std::cerr << "fernflight play: " << error << '\n';
    return kExitUsage;
  }
  // `check` dates from before `open`, which creates a missing save, so it still tells a new player
  // from a returning one.
  if (!check.hasProgress && !options.autopilot && !options.mission) {
    // A new player's first touch to start flies the tutorial flight, as the main menu does for a
    // tutorial flag of 0; completing (or replaying) it stores 1, and the menu goes on as usual.
    runWithStore(store, [] {
      // The setter needs an engine that holds this store, which `runWithStore` provides for the
      // length of the call. It gets a copy of the pointer, as the window takes over `store` next.
      game::Preferences::SetTutorialLevel(0);
      return 0;
    });
  }
#ifdef FERNFLIGHT_HAS_WINDOW
  return playInWindow(options, files, std::move(store));
#else
  return kExitUsage;
#endif
}

}  // namespace

Command declarePlayCommand(CLI::App& cli) {
  // CLI11 keeps references to these fields and fills them while parsing, after this function has
  // returned. The returned action shares ownership, so they live as long as it does.
  auto arguments = std::make_shared<PlayArguments>();
  PlayOptions& options = arguments->options;
  CLI::App* parser = cli.add_subcommand(
      "play", "Play the game in a window, from its splash, as a player (or the autopilot)");
  parser->add_flag("--autopilot", options.autopilot,
                   "Let the autopilot press the menus and fly the missions, from --mission on");
  parser
      ->add_option("--mission", arguments->mission,
                   "Start from this mission's garage (with --autopilot: fly from it on); "
                   "tutorial (or 16) flies the tutorial flight")
      ->type_name("N|tutorial");
  parser->add_option("--size", arguments->size, "Window size in pixels")
      ->type_name("WxH")
      ->default_val("1280x720");
  parser->add_flag("--fullscreen", options.fullscreen, "Open full screen (F11 toggles)");
  options.save.addOption(*parser);
  // `PositiveNumber` refuses 0, which keeps 0 free to mean that no frame count was given.
  parser
      ->add_option("--frames", options.frames,
                   "Run this many frames of 1/60 s, as fast as they draw, then stop")
      ->type_name("N")
      ->check(CLI::PositiveNumber);
  parser->add_option("--screenshot", options.screenshot, "Write the last frame as a PNG picture")
      ->type_name("FILE");
  // The empty group keeps this option out of the help text.
  parser
      ->add_flag("--or-fly", options.orFly,
                 "Without a display, fly the first mission headless instead")
      ->group("");
  std::string footer;
#ifdef FERNFLIGHT_HAS_WINDOW
  footer = "Playing (keys, game controller, what they press):\n" + host::InputBindings::listing() +
           "\n\n";
#endif
  footer +=
      "Window keys: F11 full screen, F1 developer overlay, F3 trigger volumes. Needs a display "
      "(DISPLAY or WAYLAND_DISPLAY), or SDL_VIDEODRIVER=offscreen to draw without one.";
  parser->footer(footer);
  return {parser, [arguments] { return runPlay(*arguments); }};
}

}  // namespace app
