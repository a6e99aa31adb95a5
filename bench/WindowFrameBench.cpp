// One frame of the window as a player sees it, against the cheapest frame the same window can
// show, in one process and interleaved so that both meet the same machine load:
//
// - GameFrame: the "Game" scene of mission 1 (index 1) under the mission pilot at 1280×720,
//   drawn offscreen by Mesa's software renderer with two threads (LP_NUM_THREADS=2 unless set):
//   events, the engine's tick, the world, the UI, the swap, and a finish that waits for the
//   picture. Each pair runs one such frame and one clear-only frame (clear, swap, finish).
//   Reports the minimum, median and maximum of each in milliseconds (`world_*_ms`,
//   `clear_*_ms`); the benchmark's own time is the game frame's.
// - GamePasses: the same game frame, finished after each of its passes, with the median time of
//   each pass (`tick_ms`, `clear_ms`, `opaque_ms`, `sky_ms`, `transparent_ms`, `particles_ms`,
//   `ui_ms`, `swap_ms`) and of the main thread's part in it, until the pass was handed to
//   OpenGL (`*_submit_ms`); the rest is the renderer's threads filling pixels.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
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
// Off the runway and climbing to the first gate before anything is timed: the pilot lifts off
// about 20 s into the flight.
constexpr int kWarmUpFrames = 1800;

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

// The window in flight: mission 1's "Game" scene under the pilot, warmed up, on a window of
// its own. `window` stays empty (and the state says why) when it cannot be opened.
struct GameWindow {
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<platform::Platform> platform;
  std::shared_ptr<content::GameScene> scene;
  std::unique_ptr<host::WindowHost> window;

  explicit GameWindow(benchmark::State& state) {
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
    engine = std::make_unique<engine::Engine>(
        engine::EngineSettings{.fixedStep = app::HeadlessHost::kPhysicsStep});
    engine->log().setSinks({});
    engine->setPreferences(std::make_shared<engine::MemoryPreferenceStore>());
    platform::PlatformSettings platformSettings;
    platformSettings.ads = settings.ads;
    platform = std::make_unique<platform::Platform>(*engine, platformSettings);
    scene = content::GameScene::registerWith(*engine, levels.levels, aircraft.aircraft,
                                             {.pilot = true});
    game::GameData::CurrentMission = kMission;
    game::GameData::CurrentAircraft = 0;
    try {
      window = std::make_unique<host::WindowHost>(
          *engine, host::WindowSettings{.width = kWidth,
                                        .height = kHeight,
                                        .fullscreen = false,
                                        .title = "Fernhollow Flight bench",
                                        .fixedFrameSeconds = 1.0 / 60});
    } catch (const std::runtime_error& e) {
      state.SkipWithError(e.what());
      return;
    }
    engine->loadSceneNow(content::GameScene::kSceneName);
    for (int i = 0; i < kWarmUpFrames; ++i)
      window->frame();
    glFinish();
  }
  ~GameWindow() {
    window.reset();
    game::GameData::CurrentMission = 0;
  }
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;
};

void GameFrame(benchmark::State& state) {
  GameWindow game{state};
  if (!game.window) return;
  host::WindowHost& window = *game.window;
  std::vector<double> world, clear;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    window.frame();
    glFinish();
    double worldMs = millisecondsSince(start);
    state.SetIterationTime(worldMs / 1000);
    world.push_back(worldMs);

    start = Clock::now();
    window.renderer().drawClearOnly(window.widthPx(), window.heightPx(), engine::Color::black());
    SDL_GL_SwapWindow(window.window());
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
  state.counters["shapes"] = static_cast<double>(window.renderList().items().size());
}
BENCHMARK(GameFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

// The same frame with the software renderer made to finish after each pass, so that each
// pass's own time shows: the tick (with the events), the world's clear, opaque shapes, sky and
// sun, see-through shapes, particles, then the UI and the swap. Waiting between passes costs
// the renderer its overlap of one pass with the next: the sum is a little above an unbroken
// frame.
void GamePasses(benchmark::State& state) {
  GameWindow game{state};
  if (!game.window) return;
  host::WindowHost& window = *game.window;
  constexpr const char* kNames[] = {"tick",        "clear",     "opaque", "sky",
                                    "transparent", "particles", "ui",     "swap"};
  constexpr size_t kCount = std::size(kNames);
  std::array<std::vector<double>, kCount> passes;
  std::vector<double> frames;
  Clock::time_point frameStart, passStart;
  // How long each pass took to hand to OpenGL: the main thread's share of it.
  std::array<std::vector<double>, kCount> submits;
  auto lap = [&](size_t pass) {
    submits[pass].push_back(millisecondsSince(passStart));
    glFinish();
    Clock::time_point now = Clock::now();
    passes[pass].push_back(std::chrono::duration<double, std::milli>(now - passStart).count());
    passStart = now;
  };
  using Pass = host::WorldRenderer::Pass;
  using Stage = host::WindowHost::Stage;
  window.renderer().setPassDone([&](Pass pass) { lap(1 + static_cast<size_t>(pass)); });
  window.setStageDone([&](Stage stage) {
    if (stage == Stage::Tick) lap(0);
    if (stage == Stage::Ui) lap(kCount - 2);
    if (stage == Stage::Swap) lap(kCount - 1);
  });
  for (auto _ : state) {
    frameStart = passStart = Clock::now();
    window.frame();
    double ms = millisecondsSince(frameStart);
    state.SetIterationTime(ms / 1000);
    frames.push_back(ms);
  }
  window.renderer().setPassDone({});
  window.setStageDone({});
  for (size_t p = 0; p < kCount; ++p) {
    state.counters[std::string(kNames[p]) + "_ms"] = spreadOf(passes[p]).median;
    state.counters[std::string(kNames[p]) + "_submit_ms"] = spreadOf(submits[p]).median;
  }
  state.counters["frame_median_ms"] = spreadOf(frames).median;
}
BENCHMARK(GamePasses)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
