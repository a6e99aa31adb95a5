/*
 * Advances an engine by a fixed 1/60 s per frame, whatever the wall clock does; real-time pacing
 * only delays the tick.
 */
#include "apps/fernflight/HeadlessHost.h"

#include <thread>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"

namespace app {

HeadlessHost::HeadlessHost(engine::Engine& engine, bool realtime)
    : engine_(engine), realtime_(realtime), started_(std::chrono::steady_clock::now()) {}

void HeadlessHost::frame() {
  if (realtime_) {
    // Counting from construction keeps sleep errors from adding up: after 30 frames, the next is
    // due at 0.5 s.
    auto due = started_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(elapsed()));
    std::this_thread::sleep_until(due);
  }
  engine_.tick(kFrameSeconds);
  ++frames_;
}

bool HeadlessHost::press(engine::Button& button) {
  return button.click();
}

}  // namespace app
