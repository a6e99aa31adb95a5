#pragma once

#include <string_view>

namespace game {

/// The yes/no flags and running counters that steer the menus and the mission flow, and the
/// per-aircraft trial flags, in the engine's preference store. Flags are kept as the text "True"
/// or "False" and read back in any letter case, surrounding white space ignored; counters use the
/// integer slot. Each call reads or writes the store at once, and setting a value it already
/// has still writes it.
class Preferences {
 public:
  /// Asks the main menu to open at the mission list. Off by default.
  static bool MissionsScreen();
  static void SetMissionsScreen(bool value);

  /// Set once the first mission with index 2 or higher has started; never cleared in play.
  static bool ShowInterstitial();
  static void SetShowInterstitial(bool value);

  /// Completed plus skipped missions, 0 by default.
  static int LevelCompleteCounter();
  static void SetLevelCompleteCounter(int value);

  /// Completions since the rate threshold was last reached, 0 by default.
  static int DefaultRateCounter();
  static void SetDefaultRateCounter(int value);

  /// The rate threshold, 2 by default.
  static int RateUSCounter();
  static void SetRateUSCounter(int value);

  /// Stores 1 for true and 0 for false in the integer slot under `key`.
  static void TryVehSetBool(std::string_view key, bool state);
  /// True exactly when the integer under `key` (0 when absent) is 1.
  static bool TryVehGetBool(std::string_view key);

 private:
  /// Absent reads false; text that is neither word logs one info line naming the key and reads
  /// false.
  static bool GetFlag(std::string_view key);
  static void SetFlag(std::string_view key, bool value);
};

}  // namespace game
