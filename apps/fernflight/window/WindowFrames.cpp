/*
 * Steps the window host one frame per call and throws to end the run.
 */
#include "apps/fernflight/window/WindowFrames.h"

#include "host/WindowHost.h"

namespace app {

WindowFrames::WindowFrames(host::WindowHost& window, int64_t limit, bool capture)
    : window_(window), limit_(limit), capture_(capture) {}

void WindowFrames::frame() {
  // Counts the frame about to run, so the capture is requested before it.
  bool last = limit_ > 0 && window_.frames() + 1 >= limit_;
  if (last && capture_) window_.captureNextFrame();
  if (!window_.frame() || last) throw Stopped{};
}

double WindowFrames::elapsed() const {
  return window_.elapsed();
}

}  // namespace app
