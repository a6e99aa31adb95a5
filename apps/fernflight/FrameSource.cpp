/*
 * Bounded waiting built on a source's own frame and clock.
 */
#include "apps/fernflight/FrameSource.h"

#include "apps/fernflight/StopSignal.h"

namespace app {

bool FrameSource::runUntil(const std::function<bool()>& done, double limitSeconds) {
  double end = elapsed() + limitSeconds;
  while (elapsed() < end) {
    frame();
    // Tested before the stop signal, so a condition met in that frame still counts.
    if (done()) return true;
    if (StopSignal::raised()) return false;
  }
  return false;
}

void FrameSource::runFor(double seconds) {
  runUntil([] { return false; }, seconds);
}

}  // namespace app
