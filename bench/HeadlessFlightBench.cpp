// The headless host flying the full "Game" scene, as `fernflight fly` does, on one core:
//
// - CityTour: mission 3 ("City Tour") under the mission pilot, from the first frame after the
//   load to its result panel, at 60 frames and 50 physics steps per game second. Reports how
//   many times faster than real time it flies (`realtime_factor`: game seconds flown / real
//   seconds taken), the game seconds one flight takes, whether it completed, and the process's
//   peak resident memory after the flights (`peak_MiB`, VmHWM).
// - GameLoad: building "Game" for mission 3 and its first frame (where every component starts),
//   as a retry does: the engine, the platform and the parsed data files already exist.

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "apps/fernflight/HeadlessHost.h"
#include "content/AircraftData.h"
#include "content/LevelData.h"
#include "content/SettingsData.h"
#include "content/game/GameScene.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "game/progress/GameData.h"
#include "platform/Platform.h"

namespace {

using app::HeadlessHost;
using content::GameScene;

constexpr int kCityTour = 3;
// Real seconds on the host's clock after which a flight counts as lost.
constexpr double kMissionLimit = 1200;

// The data files, parsed once: parsing is not what is measured.
struct DataFiles {
  content::LevelData::Load levels = content::LevelData::load(content::LevelData::defaultFile());
  content::AircraftData::Load aircraft =
      content::AircraftData::load(content::AircraftData::defaultFile());
  content::SettingsData::Load settings =
      content::SettingsData::load(content::SettingsData::defaultFile());

  DataFiles() {
    if (!levels.ok()) throw std::runtime_error(levels.error);
    if (!aircraft.ok()) throw std::runtime_error(aircraft.error);
    if (!settings.ok()) throw std::runtime_error(settings.error);
  }
};

const DataFiles& data() {
  static const DataFiles files;
  return files;
}

platform::PlatformSettings platformSettings() {
  platform::PlatformSettings settings;
  settings.ads = data().settings.ads;
  return settings;
}

// An engine as `fernflight fly` makes it, with "Game" registered for `mission` under the pilot
// and a save that lives in memory.
struct GameRun {
  engine::Engine engine{{.fixedStep = HeadlessHost::kPhysicsStep}};
  platform::Platform platform{engine, platformSettings()};
  std::shared_ptr<GameScene> scene;

  explicit GameRun(int mission) {
    engine.log().setSinks({});
    engine.setPreferences(std::make_shared<engine::MemoryPreferenceStore>());
    scene = GameScene::registerWith(engine, data().levels.levels, data().aircraft.aircraft,
                                    {.pilot = true});
    game::GameData::CurrentMission = mission;
    game::GameData::CurrentAircraft = 0;
  }
  ~GameRun() { game::GameData::CurrentMission = 0; }

  bool ended() const {
    const engine::SceneObject* done = scene->hud.completedPanel.get();
    const engine::SceneObject* failed = scene->hud.failedPanel.get();
    return (done && done->activeInHierarchy()) || (failed && failed->activeInHierarchy());
  }
  bool completed() const {
    const engine::SceneObject* done = scene->hud.completedPanel.get();
    return done && done->activeInHierarchy();
  }
};

// The process's peak resident set so far, in MiB; 0 where /proc does not say.
double peakMebibytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
  }
  return 0;
}

void CityTour(benchmark::State& state) {
  double gameSeconds = 0, realSeconds = 0;
  int flights = 0, completed = 0;
  for (auto _ : state) {
    // The engine is made and the scene loaded outside the clock; only the flight is timed.
    GameRun run(kCityTour);
    run.engine.loadSceneNow(GameScene::kSceneName);
    HeadlessHost host(run.engine);
    double gameStart = run.engine.time().time();
    auto started = std::chrono::steady_clock::now();
    host.runUntil([&] { return run.ended(); }, kMissionLimit);
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    state.SetIterationTime(took);
    realSeconds += took;
    gameSeconds += run.engine.time().time() - gameStart;
    ++flights;
    if (run.completed()) ++completed;
  }
  state.counters["realtime_factor"] = gameSeconds / realSeconds;
  state.counters["game_seconds"] = gameSeconds / flights;
  state.counters["completed"] = static_cast<double>(completed) / flights;
  state.counters["peak_MiB"] = peakMebibytes();
}

void GameLoad(benchmark::State& state) {
  GameRun run(kCityTour);
  for (auto _ : state) {
    run.engine.loadSceneNow(GameScene::kSceneName);
    run.engine.tick(HeadlessHost::kFrameSeconds);
  }
  if (run.scene->builds < 1 || !run.scene->plane.get())
    state.SkipWithError("the scene did not build its aircraft");
  state.counters["peak_MiB"] = peakMebibytes();
}

BENCHMARK(CityTour)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(GameLoad)->Unit(benchmark::kMillisecond);

}  // namespace
