#pragma once

#include <array>
#include <string_view>

namespace game {

/// The fixed catalogue of the game's missions, by zero-based mission index 0-15: the title of
/// the summary and result panels, the description of the summary and the cash paid on
/// completion. Index 16, the controls tutorial, has no entry. The arrays are parallel and never
/// change; which missions are unlocked is saved progress, not part of the catalogue. The
/// indices the game treats specially are named here, and only here.
class MissionData {
 public:
  /// Missions in the catalogue, 0 to `kLastMission`.
  static constexpr int kMissionCount = 16;
  /// The last mission: its completion panel offers no next mission.
  static constexpr int kLastMission = kMissionCount - 1;
  /// The controls tutorial flight, outside the catalogue.
  static constexpr int kTutorialMission = kMissionCount;
  /// Level objects in the game scene: every mission and the tutorial flight.
  static constexpr int kLevelCount = kTutorialMission + 1;
  /// The first mission: the controls help for the saved scheme opens as it starts.
  static constexpr int kFirstMission = 0;
  /// The missions won by counting targets on the HUD, each with its own counter icon; the race
  /// gates also play their level's own sound for each gate.
  static constexpr int kRaceGatesMission = 1;
  static constexpr int kWingPointsMission = 2;
  static constexpr int kIcebergMission = 5;
  /// Targets a counting mission holds: its HUD counter counts to this.
  static constexpr int kCountedTargets = 5;
  static constexpr bool CountsTargets(int mission) {
    return mission == kRaceGatesMission || mission == kWingPointsMission ||
           mission == kIcebergMission;
  }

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
