#include "apps/fernflight/FlyCommand.h"

#include <fmt/format.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "apps/fernflight/HeadlessHost.h"
#include "apps/fernflight/SaveFile.h"
#include "content/AircraftData.h"
#include "content/LevelData.h"
#include "content/SettingsData.h"
#include "content/game/GameScene.h"
#include "content/splash/SplashSceneBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flight/AeroplaneController.h"
#include "game/flight/GUIManager.h"
#include "game/missions/GameManager.h"
#include "game/missions/MissionPath.h"
#include "game/missions/TimerController.h"
#include "game/progress/GameData.h"
#include "game/services/FirebaseInit.h"
#include "platform/Platform.h"

namespace app {
namespace {

using content::GameHud;
using content::GameScene;

constexpr int kLastMission = 15;
constexpr int kTutorialMission = game::GameManager::kTutorialMission;
// The longest a mission may take before the run gives up on it, in seconds of real time on the
// host's clock (which is game time while the game runs unpaused).
constexpr double kMissionLimit = 1200;
// Real time for the splash, and for a scene change behind the loading panel.
constexpr double kSceneChangeLimit = 30;
// The result panel is left this long after it appears (game time at time scale 1).
constexpr double kPanelSeconds = 2;
// The double-reward offer appears 1 s after the panel; the ad that pays it lasts seconds.
constexpr double kOfferLimit = 10;
constexpr double kRewardLimit = 30;
// The progress line is refreshed twice a second of real time.
constexpr int kProgressFrames = 30;

// The game's info lines would bury the report; its errors still reach standard error.
class ErrorLines final : public engine::LogSink {
 public:
  void write(engine::LogLevel level, std::string_view line) override {
    if (level == engine::LogLevel::Error) std::cerr << "error: " << line << '\n';
  }
};

struct FlyOptions {
  SaveFile save;
  std::string mission = "0";
  int aircraft = 0;
  bool realtime = false;
  bool doubleReward = false;
  bool json = false;
  std::string events;
  std::string ads = "fill";
  uint64_t seed = 1;
};

struct Result {
  int mission = 0;
  std::string title;
  std::string number;
  bool completed = false;
  int reward = 0;
  int bonus = 0;
  std::string time;
  int cashAfter = 0;
};

int numberIn(const engine::Text& text) {
  int value = 0;
  const std::string& s = text.text();
  std::from_chars(s.data(), s.data() + s.size(), value);
  return value;
}

bool shown(const engine::Ref<engine::SceneObject>& object) {
  engine::SceneObject* o = object.get();
  return o && o->activeInHierarchy();
}

platform::PlatformSettings platformSettings(const FlyOptions& options, platform::AdSettings ads) {
  platform::PlatformSettings settings;
  settings.ads = std::move(ads);
  settings.adSimulation.seed = options.seed;
  float fill = options.ads == "fill" ? 1.f : 0.f;
  for (auto format :
       {platform::AdFormat::AppOpen, platform::AdFormat::Banner, platform::AdFormat::Interstitial,
        platform::AdFormat::Rewarded, platform::AdFormat::RewardedInterstitial})
    settings.adSimulation.behaviour(format).fillRate = fill;
  return settings;
}

// The one line on a terminal that follows the flight; rewritten in place.
void showProgress(const GameScene& scene) {
  const game::AeroplaneController* plane = scene.plane.get();
  const game::MissionPath* path = scene.path.get();
  const GameHud& hud = scene.hud;
  if (!plane || !path || !hud.clock.get()) return;
  size_t count = path->Checkpoints.size();
  size_t at = std::min(static_cast<size_t>(std::max(path->index, 0)) + 1, count);
  std::string instruction = hud.instruction.get() ? hud.instruction->text() : std::string{};
  std::string line = fmt::format("{}  speed {:5.1f}  altitude {:6.1f}  checkpoint {} of {}  {}",
                                 hud.clock->TimerText->text(), plane->ForwardSpeed(),
                                 plane->Altitude(), at, count, instruction);
  if (line.size() > 150) line.resize(150);
  std::cout << "\r\033[K" << line << std::flush;
}

class Flight {
 public:
  Flight(const FlyOptions& options, engine::Engine& engine, std::shared_ptr<GameScene> scene)
      : options_(options),
        engine_(engine),
        host_(engine, options.realtime),
        scene_(std::move(scene)),
        terminal_(isatty(STDOUT_FILENO) == 1) {}

  // Boots the splash and waits for the menu, as the game opens.
  bool boot() {
    engine_.loadSceneNow(content::SplashSceneBuilder::kSceneName);
    return host_.runUntil([&] { return engine_.scene().name() == "Menu"; }, kSceneChangeLimit);
  }

  // Opens "Game" for `mission` from the menu, as the garage's play does.
  void openFromMenu(int mission) {
    game::GameData::CurrentMission = mission;
    game::GameData::CurrentAircraft = options_.aircraft;
    engine_.loadSceneNow(GameScene::kSceneName);
  }

  // Flies the loaded mission to its result panel and reads it out; nullopt when no panel came.
  std::optional<Result> fly() {
    const GameHud& hud = scene_->hud;
    int frames = 0;
    bool ended = host_.runUntil(
        [&] {
          if (terminal_ && ++frames % kProgressFrames == 0) showProgress(*scene_);
          return shown(hud.completedPanel) || shown(hud.failedPanel);
        },
        kMissionLimit);
    if (terminal_) std::cout << "\r\033[K" << std::flush;
    if (!ended) return std::nullopt;
    Result r;
    r.mission = game::GameData::CurrentMission;
    r.completed = shown(hud.completedPanel);
    const GameHud::ResultTexts& texts = r.completed ? hud.completed : hud.failed;
    r.title = texts.title->text();
    r.number = texts.number->text();
    r.reward = numberIn(*texts.reward);
    r.bonus = numberIn(*texts.bonus);
    r.time = texts.time->text();
    return r;
  }

  // Flies the tutorial flight to its outcome. It has no result panel: a completion stores the
  // tutorial flag and opens the mission list, a failure flies it again, so the run stops there.
  std::optional<Result> flyTutorial() {
    engine::SceneObject* done = engine_.find("Canvas/TutorialMissionCompleted");
    engine::SceneObject* failed = engine_.find("Canvas/TutorialMissionFailed");
    if (!done || !failed) return std::nullopt;
    bool ended = host_.runUntil(
        [&] {
          if (terminal_ && ++frames_ % kProgressFrames == 0) showProgress(*scene_);
          return done->activeInHierarchy() || failed->activeInHierarchy();
        },
        kMissionLimit);
    if (terminal_) std::cout << "\r\033[K" << std::flush;
    if (!ended) return std::nullopt;
    Result r;
    r.mission = kTutorialMission;
    r.title = "Tutorial";
    r.number = "Mission 17";
    r.completed = done->activeInHierarchy();
    r.time = scene_->hud.clock->TimerText->text();
    return r;
  }

  // After a completed tutorial the game opens the mission list by itself.
  bool leaveTutorial() {
    return host_.runUntil([&] { return engine_.scene().name() == "Menu"; }, kSceneChangeLimit);
  }

  // Takes the double reward as a player who lets the offer's countdown run out: the rewarded
  // interstitial it starts pays the doubled reward.
  void takeDoubleReward(Result& r) {
    const GameHud& hud = scene_->hud;
    if (!host_.runUntil([&] { return shown(hud.doubleOffer); }, kOfferLimit)) return;
    int before = numberIn(*hud.completed.bonus);
    host_.runUntil([&] { return numberIn(*hud.completed.bonus) != before; }, kRewardLimit);
    r.bonus = numberIn(*hud.completed.bonus);
  }

  // Leaves the panel after its 2 s: through next mission when `next`, else home. Returns
  // whether the new scene opened.
  bool leave(const Result& r, bool next) {
    host_.runFor(kPanelSeconds);
    const GameHud& hud = scene_->hud;
    int builds = scene_->builds;
    engine::Button* button = nullptr;
    if (r.completed)
      button = next ? hud.completedNext.get() : hud.completedHome.get();
    else
      button = hud.failedHome.get();
    if (!button || !HeadlessHost::press(*button)) return false;
    if (next) return host_.runUntil([&] { return scene_->builds != builds; }, kSceneChangeLimit);
    return host_.runUntil([&] { return engine_.scene().name() == "Menu"; }, kSceneChangeLimit);
  }

 private:
  const FlyOptions& options_;
  engine::Engine& engine_;
  HeadlessHost host_;
  std::shared_ptr<GameScene> scene_;
  bool terminal_;
  int frames_ = 0;
};

void report(const Result& r, bool json) {
  if (json) {
    nlohmann::ordered_json line = {{"mission", r.mission},
                                   {"title", r.title},
                                   {"outcome", r.completed ? "completed" : "failed"},
                                   {"reward", r.reward},
                                   {"bonus", r.bonus},
                                   {"time", r.time},
                                   {"cash_after", r.cashAfter}};
    std::cout << line.dump() << '\n';
    return;
  }
  std::cout << fmt::format("{} {}: {}, reward {}, bonus {}, time {}, cash {}\n", r.number, r.title,
                           r.completed ? "completed" : "failed", r.reward, r.bonus, r.time,
                           r.cashAfter);
}

int runFly(const FlyOptions& options) {
  // Everything the flight needs is read and checked before the save is opened, so that bad
  // data never reaches it.
  bool all = options.mission == "all";
  int first = 0;
  if (!all) {
    auto [end, ec] = std::from_chars(options.mission.data(),
                                     options.mission.data() + options.mission.size(), first);
    if (ec != std::errc{} || end != options.mission.data() + options.mission.size() || first < 0 ||
        first > kTutorialMission) {
      std::cerr << fmt::format(
          "fernflight fly: --mission {}: expected a mission index 0 to {}, {} for the tutorial "
          "flight, or all\n",
          options.mission, kLastMission, kTutorialMission);
      return kExitUsage;
    }
  }
  content::LevelData::Load levels = content::LevelData::load(content::LevelData::defaultFile());
  if (!levels.ok()) {
    std::cerr << "fernflight fly: " << levels.error << '\n';
    return kExitUsage;
  }
  std::filesystem::path aircraftFile = content::AircraftData::defaultFile();
  content::AircraftData::Load aircraft = content::AircraftData::load(aircraftFile);
  if (!aircraft.ok()) {
    std::cerr << "fernflight fly: " << aircraft.error << '\n';
    return kExitUsage;
  }
  auto aircraftCount = static_cast<int>(aircraft.aircraft.size());
  if (options.aircraft < 0 || options.aircraft >= aircraftCount) {
    std::cerr << fmt::format("fernflight fly: --aircraft {}: {} has aircraft 0 to {}\n",
                             options.aircraft, aircraftFile.filename().string(), aircraftCount - 1);
    return kExitUsage;
  }
  int last = all ? kLastMission : first;
  for (int m = first; m <= last; ++m) {
    if (!levels.find(m)) {
      std::cerr << fmt::format("fernflight fly: {}: mission {} has no level yet\n",
                               content::LevelData::defaultFile().filename().string(), m);
      if (!all || m == first) return kExitUsage;
      last = m - 1;
      break;
    }
  }

  if (!options.events.empty() && !std::ofstream(options.events, std::ios::app)) {
    std::cerr << fmt::format("fernflight fly: --events {}: cannot be written ({})\n",
                             options.events, std::strerror(errno));
    return kExitUsage;
  }

  content::SettingsData::Load settings =
      content::SettingsData::load(content::SettingsData::defaultFile());
  if (!settings.ok()) {
    std::cerr << "fernflight fly: " << settings.error << '\n';
    return kExitUsage;
  }

  SaveFile::Check check = options.save.check();
  if (!check.error.empty()) {
    std::cerr << "fernflight fly: " << check.error << '\n';
    return kExitUsage;
  }
  std::string error;
  std::shared_ptr<engine::SqlitePreferenceStore> store = options.save.open(error);
  if (!store) {
    std::cerr << "fernflight fly: " << error << '\n';
    return kExitUsage;
  }

  engine::Engine engine({.fixedStep = HeadlessHost::kPhysicsStep, .seed = options.seed});
  engine.setPreferences(store);
  engine.log().setSinks({std::make_shared<ErrorLines>()});
  platform::Platform platform(engine, platformSettings(options, settings.ads));
  content::SplashSceneBuilder::registerWith(engine);
  // The menu is not built yet: a stand-in that the flight returns to.
  engine.registerScene("Menu", [](engine::Engine& e) {
    e.createObject("FirebaseInit").addComponent<game::FirebaseInit>();
  });
  auto scene =
      content::GameScene::registerWith(engine, levels.levels, aircraft.aircraft, {.pilot = true});

  Flight flight(options, engine, scene);
  bool allCompleted = true;
  if (!flight.boot()) {
    std::cerr << "fernflight fly: the splash never opened the menu\n";
    return kExitMissionFailed;
  }
  flight.openFromMenu(first);
  if (first == kTutorialMission) {
    std::optional<Result> result = flight.flyTutorial();
    if (!result) {
      std::cerr << fmt::format("fernflight fly: the tutorial flight did not end within {:.0f} s\n",
                               kMissionLimit);
      return kExitMissionFailed;
    }
    bool left = result->completed && flight.leaveTutorial();
    result->cashAfter = game::GameData::GetTotalCash();
    report(*result, options.json);
    allCompleted = result->completed && left;
    last = first - 1;  // no catalogue mission follows
  }
  for (int m = first; m <= last; ++m) {
    std::optional<Result> result = flight.fly();
    if (!result) {
      std::cerr << fmt::format("fernflight fly: mission {} did not end within {:.0f} s\n", m,
                               kMissionLimit);
      allCompleted = false;
      break;
    }
    if (result->completed && options.doubleReward) flight.takeDoubleReward(*result);
    bool next = all && result->completed && m < last;
    bool left = flight.leave(*result, next);
    result->cashAfter = game::GameData::GetTotalCash();
    report(*result, options.json);
    if (!result->completed) allCompleted = false;
    if (!left) {
      std::cerr << fmt::format("fernflight fly: mission {}: the result panel could not be left\n",
                               m);
      allCompleted = false;
      break;
    }
    if (!next) break;
  }

  if (!options.events.empty()) {
    if (auto fault = platform.recordedAnalytics().writeJsonLines(options.events)) {
      std::cerr << "fernflight fly: --events " << *fault << '\n';
      return kExitUsage;
    }
  }
  return allCompleted ? kExitOk : kExitMissionFailed;
}

}  // namespace

Command declareFlyCommand(CLI::App& cli) {
  auto options = std::make_shared<FlyOptions>();
  CLI::App* parser =
      cli.add_subcommand("fly", "Fly missions as a player would, under the autopilot (headless)");
  parser
      ->add_option("--mission", options->mission,
                   "Mission index 0 to 15, 16 for the tutorial flight, or all")
      ->type_name("N|all")
      ->default_val("0");
  parser->add_option("--aircraft", options->aircraft, "Aircraft index in data/aircraft.json")
      ->type_name("A")
      ->default_val(0);
  parser->add_flag("--realtime", options->realtime, "Pace the frames to the wall clock");
  parser->add_flag("--double", options->doubleReward,
                   "Wait for the double-reward offer and take it");
  parser->add_flag("--json", options->json, "Print one JSON object per mission flown");
  options->save.addOption(*parser);
  parser->add_option("--events", options->events, "Write the analytics record as JSON lines")
      ->type_name("FILE");
  parser->add_option("--ads", options->ads, "Whether the simulated ad network fills requests")
      ->check(CLI::IsMember({"fill", "nofill"}))
      ->default_val("fill");
  parser->add_option("--seed", options->seed, "Seed for the engine and the ad network")
      ->type_name("S")
      ->default_val(1);
  return {parser, [options] { return runFly(*options); }};
}

}  // namespace app
