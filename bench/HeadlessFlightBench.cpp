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
#include <string>

#include "apps/fernflight/HeadlessHost.h"
#include "bench/GameRun.h"
#include "content/game/GameScene.h"
#include "engine/core/SceneObject.h"

namespace {

using app::HeadlessHost;
using bench::GameRun;
using content::GameScene;

constexpr int kCityTour = 3;
// Real seconds on the host's clock after which a flight counts as lost.
constexpr double kMissionLimit = 1200;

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
