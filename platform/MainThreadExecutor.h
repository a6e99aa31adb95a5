#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {
class Engine;
}

namespace platform {

/// Brings work onto the engine's main thread. Posted actions run in the engine's input phase
/// (after the fixed steps, before starts and frame callbacks): the first one after the post, so
/// never inside the call that posted them, and work posted from a frame callback or from
/// another action runs in the next frame. It registers itself with the engine for its
/// lifetime; destroy it before the engine.
class MainThreadExecutor final : public engine::EngineSystem {
 public:
  explicit MainThreadExecutor(engine::Engine& engine);
  ~MainThreadExecutor() override;
  MainThreadExecutor(const MainThreadExecutor&) = delete;
  MainThreadExecutor& operator=(const MainThreadExecutor&) = delete;

  /// Runs `action` in the next input phase. Safe from any thread. `what` names the action in
  /// the error line written when it throws.
  void post(std::function<void()> action, std::string what = "action");
  /// Runs `action` in the first input phase at least `realSeconds` of real time from now, on
  /// the engine's stepped real clock. Main thread only.
  void postAfter(double realSeconds, std::function<void()> action, std::string what = "action");
  /// Actions waiting to run.
  size_t pending() const;

  /// Runs the actions that are due.
  void readInput() override;

 private:
  struct Entry {
    double due;      // real seconds on the engine's clock
    uint64_t order;  // posting order, to keep actions of one moment in sequence
    std::function<void()> action;
    std::string what;
  };
  void push(double due, std::function<void()> action, std::string what);

  engine::Engine& engine_;
  mutable std::mutex mutex_;
  std::vector<Entry> queue_;
  /// When the first action in `queue_` is due (infinity with none), read every frame without
  /// the lock: most frames have nothing to run.
  std::atomic<double> earliest_{std::numeric_limits<double>::infinity()};
  std::vector<Entry> running_;  // kept between frames so that draining does not allocate
  uint64_t nextOrder_ = 0;
};

}  // namespace platform
