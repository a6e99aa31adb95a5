#include "apps/fernflight/FrameSource.h"

namespace app {

bool FrameSource::runUntil(const std::function<bool()>& done, double limitSeconds) {
  double end = elapsed() + limitSeconds;
  while (elapsed() < end) {
    frame();
    if (done()) return true;
  }
  return false;
}

void FrameSource::runFor(double seconds) {
  runUntil([] { return false; }, seconds);
}

}  // namespace app
