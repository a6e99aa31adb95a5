// One frame of the window as a player sees it, against the cheapest frame the same window can
// show, in one process and interleaved so that both meet the same machine load:
//
// - GameFrame: the "Game" scene of mission 1 (index 1) under the mission pilot at 1280×720,
//   drawn offscreen by Mesa's software renderer with two threads (LP_NUM_THREADS=2 unless set):
//   events, the engine's tick, the world, the UI, the swap, and a finish that waits for the
//   picture. Each pair runs one such frame and one clear-only frame (clear, swap, finish).
//   Reports the minimum, median and maximum of each in milliseconds (`world_*_ms`,
//   `clear_*_ms`); the benchmark's own time is the game frame's.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

#include "apps/fernflight/HeadlessHost.h"
#include "content/AircraftData.h"
#include "content/LevelData.h"
#include "content/SettingsData.h"
#include "content/game/GameScene.h"
#include "engine/core/Engine.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/render/RenderList.h"
#include "game/progress/GameData.h"
#include "host/WindowHost.h"
#include "host/WorldRenderer.h"
#include "platform/Platform.h"

namespace {

constexpr int kMission = 1;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// Off the runway and climbing to the first checkpoint before anything is timed.
constexpr int kWarmUpFrames = 600;

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Spread {
  double min = 0, median = 0, max = 0;
};

Spread spreadOf(std::vector<double> samples) {
  if (samples.empty()) return {};
  std::sort(samples.begin(), samples.end());
  return {samples.front(), samples[samples.size() / 2], samples.back()};
}

void GameFrame(benchmark::State& state) {
  // Offscreen and on two of the software renderer's threads, unless the caller said otherwise.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("LP_NUM_THREADS", "2", 0);
  auto levels = content::LevelData::load(content::LevelData::defaultFile());
  auto aircraft = content::AircraftData::load(content::AircraftData::defaultFile());
  auto settings = content::SettingsData::load(content::SettingsData::defaultFile());
  if (!levels.ok() || !aircraft.ok() || !settings.ok()) {
    state.SkipWithError("the data files do not load");
    return;
  }
  engine::Engine engine{{.fixedStep = app::HeadlessHost::kPhysicsStep}};
  engine.log().setSinks({});
  engine.setPreferences(std::make_shared<engine::MemoryPreferenceStore>());
  platform::PlatformSettings platformSettings;
  platformSettings.ads = settings.ads;
  platform::Platform platform{engine, platformSettings};
  auto scene =
      content::GameScene::registerWith(engine, levels.levels, aircraft.aircraft, {.pilot = true});
  game::GameData::CurrentMission = kMission;
  game::GameData::CurrentAircraft = 0;
  std::unique_ptr<host::WindowHost> window;
  try {
    window = std::make_unique<host::WindowHost>(
        engine, host::WindowSettings{.width = kWidth,
                                     .height = kHeight,
                                     .fullscreen = false,
                                     .title = "Fernhollow Flight bench",
                                     .fixedFrameSeconds = 1.0 / 60});
  } catch (const std::runtime_error& e) {
    state.SkipWithError(e.what());
    return;
  }
  engine.loadSceneNow(content::GameScene::kSceneName);
  for (int i = 0; i < kWarmUpFrames; ++i)
    window->frame();
  glFinish();

  std::vector<double> world, clear;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    window->frame();
    glFinish();
    double worldMs = millisecondsSince(start);
    state.SetIterationTime(worldMs / 1000);
    world.push_back(worldMs);

    start = Clock::now();
    window->renderer().drawClearOnly(window->widthPx(), window->heightPx(), engine::Color::black());
    SDL_GL_SwapWindow(window->window());
    glFinish();
    clear.push_back(millisecondsSince(start));
  }
  Spread w = spreadOf(world), c = spreadOf(clear);
  state.counters["world_min_ms"] = w.min;
  state.counters["world_median_ms"] = w.median;
  state.counters["world_max_ms"] = w.max;
  state.counters["clear_min_ms"] = c.min;
  state.counters["clear_median_ms"] = c.median;
  state.counters["clear_max_ms"] = c.max;
  state.counters["shapes"] = static_cast<double>(window->renderList().items().size());
  game::GameData::CurrentMission = 0;
}
BENCHMARK(GameFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
