/*
 * Flies one or more missions under an autopilot and reports each as text or JSON. `runFly` keeps a
 * fixed order: options and data are checked and output files tried, then the save is opened, a
 * session is built on it and a player takes the game from the splash through the menu and the
 * flights. The recordings are finished before the exit status is chosen, whether or not the flying
 * went well. A stop signal, unsaved progress and a failed flight are then weighed in that order.
 */
#include "apps/fernflight/FlyCommand.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "apps/fernflight/FlightTrack.h"
#include "apps/fernflight/GamePlayer.h"
#include "apps/fernflight/GameSession.h"
#include "apps/fernflight/HeadlessHost.h"
#include "apps/fernflight/MissionName.h"
#include "apps/fernflight/NumberOption.h"
#include "apps/fernflight/SaveFile.h"
#include "apps/fernflight/StopSignal.h"
#include "content/AircraftData.h"
#include "content/LevelData.h"
#include "content/SettingsData.h"
#include "content/game/GameScene.h"
#include "content/menu/MenuScene.h"
#include "content/splash/SplashSceneBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "game/missions/MissionData.h"
#include "game/progress/GameData.h"
#include "game/ui/NumberFormat.h"
#include "platform/Platform.h"
#include "platform/web/CurlWebRequests.h"

namespace app {
namespace {

constexpr int kLastMission = game::MissionData::kLastMission;
constexpr int kTutorialMission = game::MissionData::kTutorialMission;

// An empty `events`, `track` or `plot` means that file is not wanted. `aircraft` and `buy` are
// optional because 0 is a real index and cannot stand for "not given".
struct FlyOptions {
  SaveFile save;
  std::string mission = "0";
  std::optional<int> aircraft;
  std::optional<int> buy;
  bool developer = false;
  bool realtime = false;
  bool doubleReward = false;
  bool json = false;
  std::string events;
  std::string track;
  std::string plot;
  std::string ads = "fill";
  uint64_t seed = 1;
};

// Whether everything the game has changed so far is in the save file.
bool saved(const engine::SqlitePreferenceStore& store) {
  // The store is asked anew after each flight, so one that stops being writable during the run
  // marks the flights from then on as not saved.
  return store.writable();
}

// The aircraft that flew, as a JSON object; null when there was no garage (the tutorial).
nlohmann::ordered_json aircraftJson(const GarageVisit& garage,
                                    const std::vector<content::AircraftData>& aircraft) {
  // The range is checked before the cast to `size_t`, which would turn -1 into a huge index.
  if (garage.aircraft < 0 || garage.aircraft >= static_cast<int>(aircraft.size())) return nullptr;
  const content::AircraftData& data = aircraft[static_cast<size_t>(garage.aircraft)];
  // When both flags are set, "bought" wins over "tried".
  return {{"index", garage.aircraft},
          {"name", data.name},
          {"price", data.price},
          {"garage", garage.bought  ? "bought"
                     : garage.tried ? "tried"
                                    : "owned"}};
}

// "aircraft 2 Name (bought for 3,000)" for the text line.
std::string aircraftText(const GarageVisit& garage,
                         const std::vector<content::AircraftData>& aircraft) {
  // Empty text here, where the JSON has null, so that the line simply lacks this part.
  if (garage.aircraft < 0 || garage.aircraft >= static_cast<int>(aircraft.size())) return {};
  const content::AircraftData& data = aircraft[static_cast<size_t>(garage.aircraft)];
  std::string how = garage.bought  ? fmt::format("bought for {}", game::FormatThousands(data.price))
                    : garage.tried ? "tried for this flight after a video"
                                   : "owned";
  return fmt::format("; aircraft {} {} ({})", garage.aircraft, data.name, how);
}

void report(const FlightResult& r, const GamePlayer::Greeting& menu,
            const std::vector<content::AircraftData>& aircraft, bool json, bool isSaved) {
  if (json) {
    // The ordered type keeps the fields in the order written here. Amounts stay plain numbers,
    // while the text line groups their thousands.
    nlohmann::ordered_json line = {
        {"mission", r.mission},
        {"name", missionName(r.mission)},
        {"title", r.title},
        {"outcome", r.completed ? "completed" : "failed"},
        {"reward", r.reward},
        {"bonus", r.bonus},
        {"time", r.time},
        {"menu", {{"welcome_bonus", menu.welcomeBonus}, {"daily_reward", menu.dailyReward}}},
        {"aircraft", aircraftJson(r.garage, aircraft)},
        {"cash_before", r.cashBefore},
        {"cash_after", r.cashAfter},
        {"saved", isSaved}};
    std::cout << line.dump() << '\n';
    return;
  }
  std::string paid;
  // One payment above zero is enough to bring in this clause, which then names both, even if the
  // other is 0.
  if (menu.welcomeBonus > 0 || menu.dailyReward > 0)
    paid = fmt::format("; the menu paid a welcome bonus of {} and a daily reward of {}",
                       game::FormatThousands(menu.welcomeBonus),
                       game::FormatThousands(menu.dailyReward));
  std::cout << fmt::format("{}: {}, reward {}, bonus {}, time {}; cash {} before, {} after{}{}{}\n",
                           missionName(r.mission), r.completed ? "completed" : "failed",
                           game::FormatThousands(r.reward), game::FormatThousands(r.bonus), r.time,
                           game::FormatThousands(r.cashBefore), game::FormatThousands(r.cashAfter),
                           aircraftText(r.garage, aircraft), paid, isSaved ? "" : ", not saved");
}

int runFly(const FlyOptions& options) {
  // From here on SIGINT and SIGTERM stop the run between frames, with the save and the events
  // whole.
  StopSignal::install();
  // Everything the flight needs is read and checked before the save is opened, so that bad
  // data never reaches it.
  bool all = options.mission == "all";
  int first = 0;
  if (!all) {
    std::optional<int> mission = parseMission(options.mission);
    if (!mission) {
      std::cerr << fmt::format(
          "fernflight fly: --mission {}: expected a mission index 0 to {}, {} or {} for the "
          "tutorial flight, or all\n",
          options.mission, kLastMission, kTutorialMission, kTutorialWord);
      return kExitUsage;
    }
    first = *mission;
  }
  GameFiles files = GameFiles::load();
  if (!files.ok()) {
    std::cerr << "fernflight fly: " << files.error << '\n';
    return kExitUsage;
  }
  const content::LevelData::Load& levels = files.levels;
  const std::filesystem::path& aircraftFile = files.aircraftFile;
  const content::AircraftData::Load& aircraft = files.aircraft;
  auto aircraftCount = static_cast<int>(aircraft.aircraft.size());
  // The parser has already refused negative numbers, but only the data file tells the upper bound.
  // With 5 aircraft, 4 passes and 5 is refused; with none, any index is refused.
  for (auto [flag, value] : {std::pair{"--aircraft", options.aircraft}, {"--buy", options.buy}}) {
    if (value && (*value < 0 || *value >= aircraftCount)) {
      std::cerr << fmt::format("fernflight fly: {} {}: {} has aircraft 0 to {}\n", flag, *value,
                               aircraftFile.string(), aircraftCount - 1);
      return kExitUsage;
    }
  }
  // The range includes both ends: `all` runs from 0 to `kLastMission`, and a single mission is a
  // range of one.
  int last = all ? kLastMission : first;
  for (int m = first; m <= last; ++m) {
    if (!levels.find(m)) {
      std::cerr << fmt::format("fernflight fly: {}: {} has no level yet\n",
                               content::LevelData::defaultFile().string(), missionName(m));
      // With `all`, a missing level shortens the run to the missions before it: if 7 has none, 0
      // to 6 are flown. For a single mission, or when the very first is missing, it is an error.
      if (!all || m == first) return kExitUsage;
      last = m - 1;
      break;
    }
  }

  // Started afresh now, so that a run that is stopped half-way leaves no lines of an earlier one.
  if (!options.events.empty() && !std::ofstream(options.events, std::ios::trunc)) {
    std::cerr << fmt::format("fernflight fly: --events {}: cannot be written ({})\n",
                             options.events, std::strerror(errno));
    return kExitUsage;
  }
  // The record's files are tried before the save is opened, so that a wrong path flies nothing.
  for (auto [flag, file] : {std::pair{"--track", &options.track}, {"--plot", &options.plot}}) {
    // The temporary stream creates or empties the file and closes it again. An earlier recording
    // is therefore gone from here on, even if the run ends before a flight.
    if (!file->empty() && !std::ofstream(*file, std::ios::trunc)) {
      std::cerr << fmt::format("fernflight fly: {} {}: cannot be written ({})\n", flag, *file,
                               std::strerror(errno));
      return kExitUsage;
    }
  }

  SaveFile::Check check = options.save.check();
  if (!check.error.empty()) {
    std::cerr << "fernflight fly: " << check.error << '\n';
    return kExitUsage;
  }
  std::string error;
  // The pointer is kept here as well as given to the session, because `saved` asks the store after
  // each flight and at a stop.
  std::shared_ptr<engine::SqlitePreferenceStore> store = options.save.open(error, true);
  if (!store) {
    std::cerr << "fernflight fly: " << error << '\n';
    return kExitUsage;
  }

  GameSession session(files, store,
                      {.developer = options.developer,
                       .pilot = true,
                       .adsFill = options.ads == "fill",
                       .seed = options.seed});
  if (!options.events.empty()) {
    platform::RecordingAnalytics& analytics = session.platform.recordedAnalytics();
    // The stamp is a callback and not a value, so it gives the game time and mission of the moment
    // it is called. It is set before the streaming starts, so that streamed events can carry it
    // from the first.
    analytics.setStamp([&session] {
      return platform::AnalyticsStamp{session.engine.time().time(), game::GameData::CurrentMission};
    });
    if (auto fault = analytics.streamTo(options.events)) {
      std::cerr << "fernflight fly: --events " << *fault << '\n';
      return kExitUsage;
    }
  }
  GamePlayer player(session.engine, options.realtime, session.menu, session.game);
  // The track holds references into the session, so it is declared after it and is destroyed
  // first.
  FlightTrack track(session.engine, *session.game);
  if (!options.track.empty()) {
    if (auto fault = track.openCsv(options.track)) {
      std::cerr << "fernflight fly: --track " << *fault << '\n';
      return kExitUsage;
    }
  }
  if (!options.plot.empty()) track.keepForPlot();
  // Either file is reason enough to watch the flight; `sample` itself sorts out which of them gets
  // the data.
  if (!options.track.empty() || !options.plot.empty())
    player.setFlightWatcher([&track] { track.sample(); });
  bool everUnsaved = false;
  // What the main menu paid before the next flight reported.
  GamePlayer::Greeting menuPaid;
  // What the menu paid goes into the first report after it and is then cleared, so that a second
  // flight does not show it again. One flight that was not saved sets `everUnsaved` for the rest
  // of the run.
  auto reportFlight = [&](const FlightResult& result) {
    bool isSaved = saved(*store);
    everUnsaved = everUnsaved || !isSaved;
    report(result, menuPaid, aircraft.aircraft, options.json, isSaved);
    menuPaid = {};
  };
  // The result is false on both paths, so a fault can end the flying with `return stop(...)`.
  // After a signal nothing is printed, because a step cut short by it is no fault and the stop
  // gets its own line at the end.
  auto stop = [&](const std::string& line) {
    if (StopSignal::raised()) return false;
    std::cerr << "fernflight fly: " << line << '\n';
    return false;
  };
  // Called on the spot, so that an early return ends only the flying; the files below are still
  // finished and the status is still chosen.
  bool allCompleted = [&] {
    if (!player.boot()) return stop("the splash never opened the menu");
    menuPaid = player.greet();
    GamePlayer::Choice choice{.mission = first,
                              .aircraft = options.aircraft,
                              .buy = options.buy,
                              .developer = options.developer};
    bool completed = true;
    // A raised signal keeps the next mission from being started.
    for (int m = first; m <= last && !StopSignal::raised(); ++m) {
      choice.mission = m;
      GamePlayer::Start start = player.start(choice);
      // `start` can answer with the tutorial flight although a mission was asked for. The tutorial
      // is then flown and reported as a flight of its own before the mission is tried again.
      if (start == GamePlayer::Start::Tutorial) {
        std::optional<FlightResult> tutorial = player.flyTutorial();
        if (!tutorial)
          return stop(fmt::format("the tutorial flight did not end within {:.0f} s",
                                  GamePlayer::kMissionLimit));
        reportFlight(*tutorial);
        // A failed tutorial ends the run, since the mission behind it is not started.
        if (!tutorial->completed) return false;
        // The tutorial was itself the flight asked for, and the run counts as completed.
        if (m == kTutorialMission) break;
        // Back at the mission list, on to the mission chosen.
        start = player.start(choice);
      }
      // This also catches a second answer of `Tutorial`, so the tutorial is flown at most once per
      // mission.
      if (start != GamePlayer::Start::Mission)
        return stop(fmt::format("{}: {}", missionName(m), player.error()));
      std::optional<FlightResult> result = player.fly();
      if (!result)
        return stop(fmt::format("{} did not end within {:.0f} s", missionName(m),
                                GamePlayer::kMissionLimit));
      // The offer has to be taken before `leaveForMenu`, which leaves the result panel behind.
      if (result->completed && options.doubleReward) player.takeDoubleReward(*result);
      bool left = player.leaveForMenu(*result);
      // Read again after the way back to the menu, so that a doubled reward or anything else paid
      // by then is in the figure reported.
      result->cashAfter = game::GameData::GetTotalCash();
      reportFlight(*result);
      // Checked only after the report, so that a finished flight gets its line even when the panel
      // could not be left.
      if (!left)
        return stop(fmt::format("{}: the result panel could not be left: {}", missionName(m),
                                player.error()));
      if (!result->completed) completed = false;
      // With `all`, a failure at mission 3 means that 4 and later are not flown.
      if (!result->completed && all) break;
    }
    return completed;
  }();

  // Faults in the output files are looked at first, so their status wins over a stop, unsaved
  // progress or a failed flight.
  if (!options.events.empty()) {
    if (const auto& fault = session.platform.recordedAnalytics().streamFault()) {
      std::cerr << "fernflight fly: --events " << *fault << '\n';
      return kExitUsage;
    }
  }
  if (auto fault = track.closeCsv()) {
    std::cerr << "fernflight fly: --track " << *fault << '\n';
    return kExitUsage;
  }
  // Drawn after a stop or a failed flight too, from the points sampled up to then.
  if (!options.plot.empty()) {
    if (auto fault = track.writeSvg(options.plot)) {
      std::cerr << "fernflight fly: --plot " << *fault << '\n';
      return kExitUsage;
    }
  }
  // A stop hides the status for unsaved progress, so the line itself says "not saved" when that
  // applies.
  if (StopSignal::raised()) {
    std::cerr << fmt::format("fernflight fly: stopped by signal {}, cash {}{}\n",
                             StopSignal::signal(), game::GameData::GetTotalCash(),
                             saved(*store) ? "" : ", not saved");
    return StopSignal::exitStatus();
  }
  // Unsaved progress outranks a failed flight: a run with both gives 3.
  if (everUnsaved) return kExitNotSaved;
  return allCompleted ? kExitOk : kExitMissionFailed;
}

}  // namespace

Command declareFlyCommand(CLI::App& cli) {
  // Held by a shared pointer because the parser writes into these fields, and the returned lambda
  // reads them, after this function has ended.
  auto options = std::make_shared<FlyOptions>();
  CLI::App* parser =
      cli.add_subcommand("fly", "Fly missions as a player would, under the autopilot (headless)");
  parser
      ->add_option("--mission", options->mission,
                   "Mission index 0 to 15 (Mission 01 is 0), 16 or tutorial for the tutorial "
                   "flight, or all")
      ->type_name("N|tutorial|all")
      ->default_val("0");
  // The number of aircraft is not known until the data is loaded, so the parser only asks for a
  // whole number and `runFly` checks the upper bound.
  parser
      ->add_option("--aircraft", options->aircraft,
                   "Aircraft to fly, by index in data/aircraft.json; by default the garage's "
                   "pick (the best owned). A locked one is tried for a video")
      ->type_name("A")
      ->check(wholeNumber(0, std::numeric_limits<int>::max()));
  parser
      ->add_option("--buy", options->buy,
                   "Buy aircraft A in the garage first, when the cash covers it")
      ->type_name("A")
      ->check(wholeNumber(0, std::numeric_limits<int>::max()));
  parser->add_flag("--developer", options->developer,
                   "Show the developer controls, and unlock a locked mission with them");
  parser->add_flag("--realtime", options->realtime, "Pace the frames to the wall clock");
  parser->add_flag("--double", options->doubleReward,
                   "Wait for the double-reward offer and take it");
  parser->add_flag("--json", options->json, "Print one JSON object per mission flown");
  options->save.addOption(*parser);
  parser->add_option("--events", options->events, "Write the analytics record as JSON lines")
      ->type_name("FILE");
  parser
      ->add_option("--track", options->track,
                   "Write the flights' telemetry as CSV, a row a frame: the lab's columns, the "
                   "mission and the checkpoint flown to")
      ->type_name("FILE");
  parser
      ->add_option("--plot", options->plot,
                   "Draw the flights as SVG: the top view with the routes, checkpoints and the "
                   "world's objects, and the altitude and speed over time")
      ->type_name("FILE");
  // The validator's description is emptied because the type name already shows the two words in
  // the help. The check also means that whatever is not "fill" in `runFly` is "nofill".
  parser->add_option("--ads", options->ads, "Whether the simulated ad network fills requests")
      ->type_name("fill|nofill")
      ->check(CLI::Validator(CLI::IsMember({"fill", "nofill"})).description(""))
      ->default_val("fill");
  parser->add_option("--seed", options->seed, "Seed for the engine and the ad network")
      ->type_name("S")
      ->check(wholeNumber(0, std::numeric_limits<uint64_t>::max()))
      ->default_val(1);
  return {parser, [options] { return runFly(*options); }};
}

}  // namespace app
