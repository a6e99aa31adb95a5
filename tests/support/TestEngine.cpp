/*
 * Wires the in-memory log, preferences and fake clock into the engine, then drives it in fixed
 * frames.
 */
#include "support/TestEngine.h"

#include <cmath>

namespace testing_support {

TestEngine::TestEngine(engine::EngineSettings settings) : engine(settings) {
  engine.log().setSinks({logSink});
  engine.setPreferences(prefs);
  engine.setWallClock(clock);
}

void TestEngine::run(int frames, double seconds) {
  for (int i = 0; i < frames; ++i)
    engine.tick(seconds);
}

void TestEngine::runFor(double realSeconds, double frameSeconds) {
  // Rounding keeps a quotient just under 60 from losing a frame.
  int frames = static_cast<int>(std::llround(realSeconds / frameSeconds));
  run(frames, frameSeconds);
}

}  // namespace testing_support
