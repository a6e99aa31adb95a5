// The window tests run with no display and no sound card: unless the environment says
// otherwise, SDL draws offscreen through Mesa's software renderer with two threads and plays
// to its silent dummy device. Set here, before any test, because a test's environment in
// CTest holds one variable only once the test list is discovered; the programs the tests run
// inherit them.
#include <cstdlib>

namespace {

const bool kDriversChosen = [] {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  ::setenv("LP_NUM_THREADS", "2", 0);
  return true;
}();

}  // namespace
