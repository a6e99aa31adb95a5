#pragma once

#include <string>
#include <string_view>

namespace game {

/// The player's progress and settings in the engine's preference store: every key, slot, default
/// and encoding of cash, unlocked missions and aircraft, sound, units, controls, layout,
/// quality, vibration and the per-mission and per-aircraft counters lives here and nowhere
/// else. Each call reads or writes the store at once; a missing key reads as its default and
/// nothing validates an index (any integer forms a key).
class GameData {
 public:
  /// Aircraft indices 0-10 name the game's aircraft.
  static constexpr int kAircraftCount = 11;

  /// The mission to fly: 0-15 from the catalogue, 16 for the controls tutorial. Lives for the
  /// run, survives scene changes and the full reset, is never saved.
  static inline int CurrentMission = 0;
  /// The aircraft to fly, 0-10. Lives for the run like `CurrentMission`.
  static inline int CurrentAircraft = 0;
  /// The index passed to the latest `SetAircraftUnlocked`.
  static inline int LastPlaneUnlock = 0;

  /// The cash balance, 0 on a fresh save.
  static int GetTotalCash();
  /// Stores the balance unchecked, then refreshes the registered cash display if it still
  /// exists.
  static void SetTotalCash(int Value);
  /// Adds `amount` (negative to pay) to the balance through `SetTotalCash`; the balance stops at
  /// the ends of the int range.
  static void AddTotalCash(int amount);

  /// 1 when mission `value` is unlocked, 0 when locked (or whatever integer is stored).
  static int GetMissionUnlocked(int value);
  /// Unlocks mission `Value` (always stores 1; only the full reset locks again).
  static void SetMissionUnlocked(int Value);

  /// 1 when aircraft `value` is owned, 0 when not.
  static int GetAircraftUnlocked(int value);
  /// Marks aircraft `Value` owned (stores 1) and remembers it in `LastPlaneUnlock`.
  static void SetAircraftUnlocked(int Value);

  /// 1 = sound on (the default), 0 = off.
  static int GetMasterVolume();
  static void SetMasterVolume(int Value);

  /// Speed unit: 0 = kilometres per hour (the default), 1 = miles per hour, 2 = knots.
  static int GetDefaultUnits();
  static void SetDefaultUnits(int Value);

  /// Control scheme: 0 = device tilt, 1 = on-screen buttons (the default), 2 = on-screen
  /// joystick.
  static int GetDefaultControls();
  static void SetDefaultControls(int Value);

  /// Control layout: 0 = left-hand HUD (the default), 1 = right-hand.
  static int GetDefaultLayout();
  static void SetDefaultLayout(int Value);

  /// The settings screen's quality choice, 0 by default: choices 0, 1, 2 select the engine's
  /// quality levels 2, 1, 0.
  static int GetDefaultQuality();
  static void SetDefaultQuality(int Value);

  /// "YES" (the default) = vibration on, "NO" = off. Readers compare exactly with "YES", so
  /// any other text, "yes" included, means off.
  static std::string GetDefaultVibration();
  static void SetDefaultVibration(std::string_view Value);

  /// The settings screen's control-type choice, 0 by default.
  static int GetDefaultControlType();
  static void SetDefaultControlType(int Value);

  /// Mission completions over all missions.
  static int GetMissionCompletedTimes();
  static void SetMissionCompletedTimes(int Value);

  /// Rewarded videos still to watch to unlock aircraft `index`; when nothing is stored, 0 for
  /// aircraft 0, 5-10 rising with the index for 1-6, 10 for 7-11, and 0 past the end.
  static int GetVehicle_PrizeRemainingVideos(int index);
  static void SetVehicle_PrizeRemainingVideos(int index, int value);

  /// Failed attempts at mission `currentindex`.
  static int GetLevelFailedCount(int currentindex);
  static void SetLevelFailedCount(int currentindex, int count);
};

}  // namespace game
