/*
 * Maps the player's cash, unlocks, settings and counters onto named integer and text entries in
 * the engine's preference store. Getters pass the default along with the key, so nothing has to be
 * written before the first read. Per-mission and per-aircraft values share one key builder, which
 * getter and setter must call with the same prefix. Two paths do more than read or write: cash
 * changes go through SetTotalCash so the display follows, and the control scheme is cached against
 * the store's revision.
 */
#include "game/progress/GameData.h"

#include <array>

#include "engine/prefs/PreferenceStore.h"
#include "game/frontend/DisplayCash.h"
#include "game/progress/SaturatingAdd.h"

namespace game {
namespace {

// Per-index keys are the prefix followed by the index in plain decimal digits.
std::string IndexedKey(std::string_view prefix, int index) {
  // The index is not padded or checked: "Mission_" with 3 gives "Mission_3", and with -1 gives
  // "Mission_-1".
  std::string key(prefix);
  key += std::to_string(index);
  return key;
}

// Index 3 gives 7, while -1 and 12 both give 0. The range check must come before the cast, which
// would turn a negative index into a huge one.
int RemainingVideosDefault(int index) {
  static constexpr std::array<int, 12> kDefaults = {0, 5, 6, 7, 8, 9, 10, 10, 10, 10, 10, 10};
  if (index < 0 || index >= static_cast<int>(kDefaults.size())) return 0;
  return kDefaults[static_cast<size_t>(index)];
}

}  // namespace

int GameData::GetTotalCash() {
  return engine::preferences().getInt("TotalCash", 0);
}

// The balance is stored before the display is told, so a refresh that reads it back sees the new
// amount. With no display registered, only the store changes.
void GameData::SetTotalCash(int Value) {
  engine::preferences().setInt("TotalCash", Value);
  if (DisplayCash* display = DisplayCash::Agent.get()) display->UpdateCash();
}

// A balance of 2147483600 plus 100 stops at 2147483647. There is no floor at zero: 100 with an
// amount of -300 stores -200, so whether a purchase is affordable has to be decided before the
// call.
void GameData::AddTotalCash(int amount) {
  SetTotalCash(SaturatingAdd(GetTotalCash(), amount));
}

int GameData::GetMissionUnlocked(int value) {
  return engine::preferences().getInt(IndexedKey("Mission_", value), 0);
}

// The argument is the mission's index, not the value stored: passing 3 writes 1 under "Mission_3".
void GameData::SetMissionUnlocked(int Value) {
  engine::preferences().setInt(IndexedKey("Mission_", Value), 1);
}

int GameData::GetAircraftUnlocked(int value) {
  return engine::preferences().getInt(IndexedKey("Aircraft_", value), 0);
}

// LastPlaneUnlock is kept only in memory, so it is back at 0 in the next run while the unlock
// itself stays in the store.
void GameData::SetAircraftUnlocked(int Value) {
  engine::preferences().setInt(IndexedKey("Aircraft_", Value), 1);
  LastPlaneUnlock = Value;
}

int GameData::GetMasterVolume() {
  return engine::preferences().getInt("MasterVolume", 1);
}
void GameData::SetMasterVolume(int Value) {
  engine::preferences().setInt("MasterVolume", Value);
}

int GameData::GetDefaultUnits() {
  return engine::preferences().getInt("DefaultUnits", 0);
}
void GameData::SetDefaultUnits(int Value) {
  engine::preferences().setInt("DefaultUnits", Value);
}

int GameData::GetDefaultControls() {
  // The flight input and the autopilot read the scheme every physics step and every frame; it
  // is looked up again only once the save has changed.
  static const engine::PreferenceStore* readFrom = nullptr;
  static uint64_t readAt = 0;
  static int scheme = 0;
  engine::PreferenceStore& store = engine::preferences();
  // The first call reads the store because readFrom starts null. After that, a different store
  // object or a changed revision forces a new read; SetDefaultControls does not touch the cached
  // scheme and relies on the revision to make its write visible here.
  if (&store != readFrom || store.revision() != readAt) {
    scheme = store.getInt("DefaultControls", 1);
    readFrom = &store;
    readAt = store.revision();
  }
  return scheme;
}
void GameData::SetDefaultControls(int Value) {
  engine::preferences().setInt("DefaultControls", Value);
}

int GameData::GetDefaultLayout() {
  return engine::preferences().getInt("DefaultLayout", 0);
}
void GameData::SetDefaultLayout(int Value) {
  engine::preferences().setInt("DefaultLayout", Value);
}

int GameData::GetDefaultQuality() {
  return engine::preferences().getInt("DefaultQuality", 0);
}
void GameData::SetDefaultQuality(int Value) {
  engine::preferences().setInt("DefaultQuality", Value);
}

std::string GameData::GetDefaultVibration() {
  return engine::preferences().getString("DefaultVibration", "YES");
}
void GameData::SetDefaultVibration(std::string_view Value) {
  engine::preferences().setString("DefaultVibration", Value);
}

int GameData::GetDefaultControlType() {
  return engine::preferences().getInt("DefaultControlType", 0);
}
void GameData::SetDefaultControlType(int Value) {
  engine::preferences().setInt("DefaultControlType", Value);
}

int GameData::GetMissionCompletedTimes() {
  return engine::preferences().getInt("MissionCompletedTimes", 0);
}
void GameData::SetMissionCompletedTimes(int Value) {
  engine::preferences().setInt("MissionCompletedTimes", Value);
}

// The key's misspelling is part of the save format; players' saves carry it.
int GameData::GetVehicle_PrizeRemainingVideos(int index) {
  // The fallback from the table applies only while the key is absent; a stored 0 is returned as 0.
  return engine::preferences().getInt(IndexedKey("VehicleUnlockRemaianingVideos_", index),
                                      RemainingVideosDefault(index));
}
void GameData::SetVehicle_PrizeRemainingVideos(int index, int value) {
  engine::preferences().setInt(IndexedKey("VehicleUnlockRemaianingVideos_", index), value);
}

int GameData::GetLevelFailedCount(int currentindex) {
  return engine::preferences().getInt(IndexedKey("LFC", currentindex), 0);
}
void GameData::SetLevelFailedCount(int currentindex, int count) {
  engine::preferences().setInt(IndexedKey("LFC", currentindex), count);
}

}  // namespace game
