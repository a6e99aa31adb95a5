/*
 * Runs the game in a window and turns the outcome into an exit code. `playInWindow` builds the
 * session, the window, the sound mixer and the input bindings in that order, then lets a
 * `GamePlayer` or the splash scene take the game to its starting point. Player and closing loop
 * share one `WindowFrames`, whose `Stopped` exception ends the run from however deep the player
 * is. The screenshot and the state of the save are dealt with after that.
 */
#include "apps/fernflight/window/WindowPlay.h"

#include <fmt/format.h>

#include <iostream>
#include <memory>
#include <stdexcept>

#include "apps/fernflight/Command.h"
#include "apps/fernflight/GamePlayer.h"
#include "apps/fernflight/GameSession.h"
#include "apps/fernflight/MissionName.h"
#include "apps/fernflight/PlayOptions.h"
#include "apps/fernflight/window/WindowFrames.h"
#include "content/splash/SplashSceneBuilder.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "game/missions/GameManager.h"
#include "game/missions/MissionData.h"
#include "host/AudioMixer.h"
#include "host/InputBindings.h"
#include "host/WindowHost.h"

namespace app {
namespace {

constexpr double kFixedFrameSeconds = 1.0 / 60;
constexpr int kLastMission = 15;
constexpr int kExitWindowFailed = 1;

void say(const std::string& line) {
  std::cerr << "fernflight play: " << line << '\n';
}

// The autopilot plays on from `first`: the flight, the result panel, home, the next mission,
// until one fails or the last is done; the window then stays on the menu.
void autopilot(GamePlayer& player, int first, const engine::SqlitePreferenceStore& save) {
  // An early return here leaves the window open, since `playInWindow` goes on running frames
  // afterwards.
  if (!player.boot()) return say("the splash never opened the menu");
  player.greet();
  // Starting on the tutorial flies it alone and doesn't go on to the missions.
  if (first == game::MissionData::kTutorialMission) {
    GamePlayer::Choice choice;
    choice.mission = first;
    if (player.start(choice) != GamePlayer::Start::Tutorial) return say(player.error());
    std::optional<FlightResult> tutorial = player.flyTutorial();
    if (!tutorial) return say("the tutorial flight did not end");
    std::cout << fmt::format("{}: {}, time {}\n", missionName(first),
                             tutorial->completed ? "completed" : "failed", tutorial->time);
    return;
  }
  for (int m = first; m <= kLastMission; ++m) {
    GamePlayer::Choice choice;
    choice.mission = m;
    GamePlayer::Start start = player.start(choice);
    // A mission can answer with the tutorial first; once that is completed the same choice is
    // started again, and a second `Tutorial` is reported as an error by the check below.
    if (start == GamePlayer::Start::Tutorial) {
      std::optional<FlightResult> tutorial = player.flyTutorial();
      if (!tutorial || !tutorial->completed) return say("the tutorial flight was not completed");
      start = player.start(choice);
    }
    if (start != GamePlayer::Start::Mission)
      return say(fmt::format("{}: {}", missionName(m), player.error()));
    std::optional<FlightResult> result = player.fly();
    if (!result) return say(fmt::format("{} did not end", missionName(m)));
    // Leaving comes before the report but its success is checked after, so the flight's result is
    // printed even when the menu isn't reached.
    bool left = player.leaveForMenu(*result);
    std::cout << fmt::format("{}: {}, reward {}, time {}{}\n", missionName(m),
                             result->completed ? "completed" : "failed", result->reward,
                             result->time, save.writable() ? "" : ", not saved");
    if (!left) return say(fmt::format("{}: {}", missionName(m), player.error()));
    if (!result->completed) return;
  }
}

}  // namespace

int playInWindow(const PlayOptions& options, const GameFiles& files,
                 std::shared_ptr<engine::SqlitePreferenceStore> store) {
  // `store` is moved into the session, so this copy keeps the save reachable for the autopilot and
  // the check at the end.
  const std::shared_ptr<engine::SqlitePreferenceStore> save = store;
  GameSession session(files, std::move(store), {.pilot = options.autopilot});
  std::unique_ptr<host::WindowHost> window;
  try {
    // A limited run asks for a fixed 1/60 s per frame, so 120 frames stand for 2 s; without a
    // limit 0 is passed.
    window = std::make_unique<host::WindowHost>(
        session.engine,
        host::WindowSettings{.width = options.width,
                             .height = options.height,
                             .fullscreen = options.fullscreen,
                             .fixedFrameSeconds = options.frames > 0 ? kFixedFrameSeconds : 0});
  } catch (const std::runtime_error& e) {
    say(e.what());
    return kExitWindowFailed;
  }

  // Every audio source sounds through the mixer, handed the engine's state after each tick;
  // without a sound device it says so once and the game plays on silent.
  host::AudioMixer mixer(session.engine.log());
  if (!mixer.hasDevice()) say(mixer.deviceProblem());
  window->addAfterTick([&](double) { mixer.update(session.engine); });

  // A person's mouse, fingers, keys and pads press the game's own controls.
  host::InputBindings bindings(*window);
  WindowFrames frames(*window, options.frames, !options.screenshot.empty());
  // The try covers the player's calls as well as the loop, because the end of the run can be
  // thrown from inside a call that runs frames.
  try {
    if (options.autopilot || options.mission) {
      GamePlayer player(session.engine, frames, session.menu, session.game);
      player.setProgressLine(false);
      if (options.autopilot) {
        // Without a chosen mission the autopilot begins at 0.
        autopilot(player, options.mission.value_or(0), *save);
      } else if (!player.boot()) {
        say("the splash never opened the menu");
      } else {
        // What the menu offers on arrival is taken first, so that nothing covers the garage.
        player.greet();
        GamePlayer::Choice choice;
        choice.mission = *options.mission;
        if (choice.mission == game::MissionData::kTutorialMission) {
          // The tutorial has no garage: the player is put on its runway.
          if (player.start(choice) != GamePlayer::Start::Tutorial) say(player.error());
        } else if (!player.openGarage(choice)) {
          say(player.error());
        }
      }
    } else {
      session.engine.loadSceneNow(content::SplashSceneBuilder::kSceneName);
    }
    // Runs until `Stopped`, also after a failed start or a finished autopilot, so the window stays
    // open with the game as they left it.
    for (;;)
      frames.frame();
  } catch (const WindowFrames::Stopped&) {
  }

  if (!options.screenshot.empty()) {
    std::string error;
    // An empty capture gets its own message in place of the writer's error. A failure returns
    // here, ahead of the check on the save.
    if (!window->capture().writePng(options.screenshot, error)) {
      say(window->capture().empty() ? "no frame was drawn to write to " + options.screenshot
                                    : error);
      return kExitWindowFailed;
    }
  }
  if (!save->writable()) {
    say(save->path().string() + ": the progress of this run is not saved");
    return kExitNotSaved;
  }
  return kExitOk;
}

}  // namespace app
