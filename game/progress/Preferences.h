#pragma once

#include <string>
#include <string_view>

namespace game {

/// The yes/no flags and running counters that steer the menus and the mission flow, the
/// per-aircraft trial flags, and every other saved value a single component keeps (the menu's
/// start count and tutorial flag, the tutorial's failure mark, the ad manager's marks, the earn
/// screen's flags), in the engine's preference store. Flags are kept as the text "True" or
/// "False" and read back in any letter case, surrounding white space ignored; counters use the
/// integer slot. Each call reads or writes the store at once.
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

  /// Main-menu starts on this save, 0 by default; the welcome bonus shows at the first.
  static int SessionsCount();
  static void SetSessionsCount(int value);

  /// 0 = touch to start in the main menu flies the tutorial; anything else (1 by default) opens
  /// the mission selection.
  static int TutorialLevel();
  static void SetTutorialLevel(int value);

  /// Non-zero once the tutorial flight has failed, 0 by default.
  static int NewTutorialFailedCount();
  static void SetNewTutorialFailedCount(int value);

  /// "False" (the default) until the first app-open ad has loaded, then "True"; its reader
  /// compares exactly.
  static std::string FirstTimeOpen();
  static void SetFirstTimeOpen(std::string_view value);

  /// The scene the ad manager notes when the application quits; nothing reads it.
  static void SetTargetHUD(std::string_view value);

  /// The earn screen's paid flags, one per social page: "false" by default, "true" once paid,
  /// compared exactly (not the case-blind flags above). The keys name the pages in reports.
  static constexpr std::string_view kFacebookLiked = "FacebookLiked";
  static constexpr std::string_view kTwitterFollow = "TwitterFollow";
  static constexpr std::string_view kYoutubeSubscribe = "YoutubeSubscribe";
  static constexpr std::string_view kLinkedInFollow = "LinkedInFollow";
  static constexpr std::string_view kInstagramFollow = "InstagramFollow";
  static std::string EarnFlag(std::string_view page);
  static void SetEarnFlag(std::string_view page, std::string_view value);

  /// The key of aircraft `index`'s trial flag: the index in decimal digits.
  static std::string TrialKey(int index);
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
