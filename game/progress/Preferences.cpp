/*
 * Keeps the menu and mission-flow flags, counters and trial marks in the engine's preference
 * store. Three encodings live side by side: flags that pass through GetFlag and SetFlag as
 * forgiving text, plain texts returned just as stored, and integers. A value must be read with the
 * same encoding it was written with, so a new accessor should pick one pair and keep to it.
 */
#include "game/progress/Preferences.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/progress/StoredText.h"

namespace game {
namespace {

// The four-iterator form of std::equal also compares lengths, so "tru" does not match "true". The
// casts to unsigned char are needed because std::tolower is undefined for negative char values.
bool EqualsIgnoringCase(std::string_view text, std::string_view word) {
  return std::equal(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  });
}

// Text such as " TRUE " gives true; empty text, "1" or "yes" gives nothing, which leaves the
// choice of a fallback to the caller.
std::optional<bool> ParseFlag(std::string_view text) {
  text = TrimSpace(text);
  if (EqualsIgnoringCase(text, "true")) return true;
  if (EqualsIgnoringCase(text, "false")) return false;
  return std::nullopt;
}

}  // namespace

// An absent key arrives as "False" and parses normally, so the log line appears only for stored
// text that is neither word.
bool Preferences::GetFlag(std::string_view key) {
  std::string text = engine::preferences().getString(key, "False");
  if (std::optional<bool> flag = ParseFlag(text)) return *flag;
  // Only the game writes these keys, so other text means a damaged or hand-edited save; the
  // flag's default keeps the menus and the mission flow going.
  engine::log().info(
      fmt::format("preference \"{}\" is neither True nor False; reading False", key));
  return false;
}

void Preferences::SetFlag(std::string_view key, bool value) {
  engine::preferences().setString(key, value ? "True" : "False");
}

bool Preferences::MissionsScreen() {
  return GetFlag("MissionsScreen");
}
void Preferences::SetMissionsScreen(bool value) {
  SetFlag("MissionsScreen", value);
}

bool Preferences::ShowInterstitial() {
  return GetFlag("ShowInterstitial");
}
void Preferences::SetShowInterstitial(bool value) {
  SetFlag("ShowInterstitial", value);
}

int Preferences::LevelCompleteCounter() {
  return engine::preferences().getInt("LevelCompleteCounter", 0);
}
void Preferences::SetLevelCompleteCounter(int value) {
  engine::preferences().setInt("LevelCompleteCounter", value);
}

int Preferences::DefaultRateCounter() {
  return engine::preferences().getInt("DefaultRateCounter", 0);
}
void Preferences::SetDefaultRateCounter(int value) {
  engine::preferences().setInt("DefaultRateCounter", value);
}

// Unlike the other counters here that start at 0, this one starts at 2, so a fresh save does not
// begin with a threshold of zero.
int Preferences::RateUSCounter() {
  return engine::preferences().getInt("RateUSCounter", 2);
}
void Preferences::SetRateUSCounter(int value) {
  engine::preferences().setInt("RateUSCounter", value);
}

int Preferences::SessionsCount() {
  return engine::preferences().getInt("SessionsCount", 0);
}
void Preferences::SetSessionsCount(int value) {
  engine::preferences().setInt("SessionsCount", value);
}

// The stored key carries a "_01" suffix that the method name lacks; getter and setter must both
// keep it, or existing saves would fall back to 1.
int Preferences::TutorialLevel() {
  return engine::preferences().getInt("TutorialLevel_01", 1);
}
void Preferences::SetTutorialLevel(int value) {
  engine::preferences().setInt("TutorialLevel_01", value);
}

int Preferences::NewTutorialFailedCount() {
  return engine::preferences().getInt("NewTutorialFailedCount", 0);
}
void Preferences::SetNewTutorialFailedCount(int value) {
  engine::preferences().setInt("NewTutorialFailedCount", value);
}

// The text skips ParseFlag, so stray spaces or another letter case reach the caller unchanged.
std::string Preferences::FirstTimeOpen() {
  return engine::preferences().getString("FirstTimeOpen", "False");
}
void Preferences::SetFirstTimeOpen(std::string_view value) {
  engine::preferences().setString("FirstTimeOpen", value);
}

void Preferences::SetTargetHUD(std::string_view value) {
  engine::preferences().setString("TargetHUD", value);
}

// The page name itself is the key, with no prefix added, so a page must not share its name with
// another preference.
std::string Preferences::EarnFlag(std::string_view page) {
  return engine::preferences().getString(page, "false");
}
void Preferences::SetEarnFlag(std::string_view page, std::string_view value) {
  engine::preferences().setString(page, value);
}

// Index 3 gives the bare key "3". Other preferences must not use plain numbers as keys, or they
// would share an entry with a trial flag.
std::string Preferences::TrialKey(int index) {
  return std::to_string(index);
}

void Preferences::TryVehSetBool(std::string_view key, bool state) {
  engine::preferences().setInt(key, state ? 1 : 0);
}

// Only 1 counts as true: a stored 2 or -1 reads false, unlike the usual conversion from int to
// bool.
bool Preferences::TryVehGetBool(std::string_view key) {
  return engine::preferences().getInt(key, 0) == 1;
}

}  // namespace game
