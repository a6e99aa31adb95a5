/*
 * Collects actions under a lock and runs the due ones in the engine's input phase. `post` and
 * `postAfter` both go through `push`, which files an entry and lowers `earliest_` when needed.
 * `readInput` compares that time with the clock before taking the lock, then moves due entries to
 * `running_` and calls them with the lock released, so an action may itself post.
 */
#include "platform/MainThreadExecutor.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <exception>
#include <limits>

#include "engine/core/Engine.h"

namespace platform {

MainThreadExecutor::MainThreadExecutor(engine::Engine& engine) : engine_(engine) {
  engine_.addSystem(*this);
}

MainThreadExecutor::~MainThreadExecutor() {
  engine_.removeSystem(*this);
}

void MainThreadExecutor::post(std::function<void()> action, std::string what) {
  // Minus infinity is due at any clock reading, so posting needs no look at the engine's clock; it
  // also sorts ahead of every timed action.
  push(-std::numeric_limits<double>::infinity(), std::move(action), std::move(what));
}

void MainThreadExecutor::postAfter(double realSeconds, std::function<void()> action,
                                   std::string what) {
  // A negative delay counts as zero: at clock 10, a delay of 2.5 is due at 12.5 and a delay of -1
  // at 10.
  push(engine_.time().unscaledTime() + std::max(0.0, realSeconds), std::move(action),
       std::move(what));
}

void MainThreadExecutor::push(double due, std::function<void()> action, std::string what) {
  std::lock_guard lock(mutex_);
  queue_.push_back({due, nextOrder_++, std::move(action), std::move(what)});
  // `earliest_` is written only with the mutex held, so a relaxed read here already sees the
  // latest value.
  if (due < earliest_.load(std::memory_order_relaxed))
    earliest_.store(due, std::memory_order_release);
}

size_t MainThreadExecutor::pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

void MainThreadExecutor::readInput() {
  double now = engine_.time().unscaledTime();
  // An action posted from another thread just now waits for the next frame, as it would had it
  // come a moment later.
  if (now < earliest_.load(std::memory_order_acquire)) return;
  {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return;
    // Actions posted while these run wait for the next frame: they go to `queue_`, which is
    // not walked again here.
    size_t kept = 0;
    double earliest = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < queue_.size(); ++i) {
      Entry& e = queue_[i];
      if (e.due <= now) {
        running_.push_back(std::move(e));
      } else {
        earliest = std::min(earliest, e.due);
        // Closes the gaps in place and keeps posting order: at time 5, dues 1, 9, 2, 8 leave 9, 8
        // queued.
        if (kept != i) queue_[kept] = std::move(e);
        ++kept;
      }
    }
    queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(kept), queue_.end());
    earliest_.store(earliest, std::memory_order_relaxed);
  }
  std::sort(running_.begin(), running_.end(), [](const Entry& a, const Entry& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (Entry& e : running_) {
    // Caught per action, so one that throws does not keep the rest from running.
    try {
      e.action();
    } catch (const std::exception& error) {
      engine_.log().error(fmt::format("main-thread {}: {}", e.what, error.what()));
    } catch (...) {
      engine_.log().error(fmt::format("main-thread {}: an unknown error was thrown", e.what));
    }
  }
  running_.clear();
}

}  // namespace platform
