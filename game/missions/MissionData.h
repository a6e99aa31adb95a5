#pragma once

#include <array>
#include <string_view>

namespace game {

/// The fixed catalogue of the game's missions, by zero-based mission index 0-15: the title of
/// the summary and result panels, the description of the summary and the cash paid on
/// completion. Index 16, the controls tutorial, has no entry. The arrays are parallel and never
/// change; which missions are unlocked is saved progress, not part of the catalogue.
class MissionData {
 public:
  static constexpr int kMissionCount = 16;

  /// A 20 % reward bonus earned by a rewarded video on the mission selection, applying to the
  /// missions flown until that screen opens again. Never saved: each run starts without it.
  static inline bool BonusClaimed = false;

  static const std::array<std::string_view, kMissionCount> MissionHeader;
  /// Cash paid on completion, before the bonus and the doubling.
  static const std::array<int, kMissionCount> MissionReward;
  /// Entry 2 breaks its line with a bare carriage return.
  static const std::array<std::string_view, kMissionCount> MissionInfo;
};

}  // namespace game
