#pragma once

#include <memory>

#include "engine/core/Engine.h"
#include "engine/prefs/MemoryPreferenceStore.h"

namespace testing_support {

/// An engine for one test: a memory preference store, a fake wall clock, and its log captured
/// in memory (nothing reaches stderr).
struct TestEngine {
  explicit TestEngine(engine::EngineSettings settings = {});

  /// Runs `frames` frames of `seconds` real time each.
  void run(int frames, double seconds = 1.0 / 60);
  /// Runs frames of `frameSeconds` until `realSeconds` of real time have passed.
  void runFor(double realSeconds, double frameSeconds = 1.0 / 60);

  std::shared_ptr<engine::MemorySink> logSink = std::make_shared<engine::MemorySink>();
  std::shared_ptr<engine::MemoryPreferenceStore> prefs =
      std::make_shared<engine::MemoryPreferenceStore>();
  std::shared_ptr<engine::FakeWallClock> clock = std::make_shared<engine::FakeWallClock>();
  engine::Engine engine;
};

}  // namespace testing_support
