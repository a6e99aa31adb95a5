#pragma once

#include "game/missions/GameManager.h"

namespace content {

/// The flight range's mission manager. The flight model reports a crash to the manager
/// published in `GameManager::Agent`; the range has no mission, no panels and no ads, so this
/// one only counts the reports.
class RangeManager : public game::GameManager {
 public:
  int failures = 0;
  int completions = 0;

  /// Nothing to set up: the range flies no mission and keeps the time scale as it is.
  void onStart() override {}
  void MissionFailed() override { ++failures; }
  void MissionCompleted() override { ++completions; }
};

}  // namespace content
