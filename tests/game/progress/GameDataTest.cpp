/*
 * Checks the GameData accessors, which keep progress and settings in the current engine's
 * preference store under fixed keys. Each TestEngine brings an empty store, so the tests can tell
 * a default from a stored value and look at the raw keys. The cash tests also cover DisplayCash:
 * SetTotalCash stores the balance and then updates the display registered as Agent, if there is
 * one. LastPlaneUnlock is a static value beside the store.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "game/frontend/DisplayCash.h"
#include "game/progress/GameData.h"
#include "game/progress/SaturatingAdd.h"
#include "game/ui/NumberFormat.h"
#include "support/TestEngine.h"

using game::DisplayCash;
using game::GameData;
using testing_support::TestEngine;

namespace {

// Both references point into components of an engine object, so they are valid only while that
// object and its TestEngine live.
struct CashDisplay {
  DisplayCash& display;
  engine::Text& label;
};

CashDisplay AddCashDisplay(TestEngine& t, std::string name) {
  auto& object = t.engine.createObject(std::move(name));
  auto& label = object.addComponent<engine::Text>();
  // Adding the component already makes it DisplayCash::Agent, before a frame has run. With several
  // displays, the order of these calls decides which one follows the balance.
  auto& display = object.addComponent<DisplayCash>();
  display.CashText = label;
  return {display, label};
}

// The sum is clamped instead of overflowing, which would be undefined for int. For example,
// 2'147'483'000 + 1000 would be 2'147'484'000, past INT_MAX at 2'147'483'647, so the balance stops
// there.
TEST(GameData, CashStopsAtTheEndsOfTheIntRange) {
  constexpr int kMax = INT_MAX;
  constexpr int kMin = INT_MIN;
  struct Case {
    int balance, amount, after;
  };
  // Besides the overflowing sums, the cases include ones that land exactly on an end, such as kMax
  // - 1000 plus 1000, and kMax + kMin, which is -1 and needs no clamping.
  const Case cases[] = {
      {2'147'483'000, 1000, kMax},
      {kMax - 1000, 1000, kMax},
      {kMax, 1, kMax},
      {kMax, kMax, kMax},
      {500, -500, 0},
      {kMin + 5, -10, kMin},
      {0, kMin, kMin},
      {kMax, kMin, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.balance << " + " << c.amount);
    TestEngine t;
    CashDisplay shown = AddCashDisplay(t, "Cash");
    GameData::SetTotalCash(c.balance);
    GameData::AddTotalCash(c.amount);
    EXPECT_EQ(GameData::GetTotalCash(), c.after);
    // No frame runs after the addition, so the label must have been written during the call.
    EXPECT_EQ(shown.label.text(), game::FormatThousands(c.after)) << "the display follows";
  }
  // Evaluated at compile time, so SaturatingAdd has to stay constexpr for this to build.
  static_assert(game::SaturatingAdd(kMax, 2) == kMax && game::SaturatingAdd(kMin, -2) == kMin &&
                game::SaturatingAdd(kMax - 2, 2) == kMax && game::SaturatingAdd(-3, 2) == -1);
}

TEST(GameData, EmptyStoreReadsTheDefaults) {
  TestEngine t;
  EXPECT_EQ(GameData::GetTotalCash(), 0);
  // 16 is one past the last mission. Asking for it, as code looking up the next mission may do,
  // reads 0 like a locked one.
  for (int mission : {0, 1, 15, 16})
    EXPECT_EQ(GameData::GetMissionUnlocked(mission), 0) << mission;
  for (int aircraft : {0, 4, 10})
    EXPECT_EQ(GameData::GetAircraftUnlocked(aircraft), 0) << aircraft;
  EXPECT_EQ(GameData::GetMasterVolume(), 1);
  EXPECT_EQ(GameData::GetDefaultUnits(), 0);
  EXPECT_EQ(GameData::GetDefaultControls(), 1);
  EXPECT_EQ(GameData::GetDefaultLayout(), 0);
  EXPECT_EQ(GameData::GetDefaultQuality(), 0);
  EXPECT_EQ(GameData::GetDefaultVibration(), "YES");
  EXPECT_EQ(GameData::GetDefaultControlType(), 0);
  EXPECT_EQ(GameData::GetMissionCompletedTimes(), 0);
  EXPECT_EQ(GameData::GetLevelFailedCount(3), 0);
}

TEST(GameData, RemainingVideosDefaultByAircraft) {
  TestEngine t;
  // From index 1 to 11 the default is index + 4, capped at 10: aircraft 3 gives 7 and aircraft 9
  // gives 10. Index 0 and those past 11 give 0.
  const int expected[] = {0, 5, 6, 7, 8, 9, 10, 10, 10, 10, 10, 10, 0, 0};
  for (int index = 0; index < 14; ++index) {
    EXPECT_EQ(GameData::GetVehicle_PrizeRemainingVideos(index), expected[index]) << index;
  }
  // Indexes outside the table must give 0 rather than read beyond its ends.
  EXPECT_EQ(GameData::GetVehicle_PrizeRemainingVideos(-1), 0);
  EXPECT_EQ(GameData::GetVehicle_PrizeRemainingVideos(1000), 0);

  // A stored count wins over the default, 0 included.
  t.prefs->setInt("VehicleUnlockRemaianingVideos_3", 0);
  EXPECT_EQ(GameData::GetVehicle_PrizeRemainingVideos(3), 0);
}

// Saves written by earlier builds must keep reading the same: each accessor pair uses exactly
// its key, in the integer slot.
TEST(GameData, IntegerValuesLiveUnderTheirKeys) {
  struct Case {
    const char* key;
    std::function<void(int)> set;
    std::function<int()> get;
  };
  const Case cases[] = {
      {"TotalCash", GameData::SetTotalCash, GameData::GetTotalCash},
      {"MasterVolume", GameData::SetMasterVolume, GameData::GetMasterVolume},
      {"DefaultUnits", GameData::SetDefaultUnits, GameData::GetDefaultUnits},
      {"DefaultControls", GameData::SetDefaultControls, GameData::GetDefaultControls},
      {"DefaultLayout", GameData::SetDefaultLayout, GameData::GetDefaultLayout},
      {"DefaultQuality", GameData::SetDefaultQuality, GameData::GetDefaultQuality},
      {"DefaultControlType", GameData::SetDefaultControlType, GameData::GetDefaultControlType},
      {"MissionCompletedTimes", GameData::SetMissionCompletedTimes,
       GameData::GetMissionCompletedTimes},
      {"VehicleUnlockRemaianingVideos_10",
       [](int v) { GameData::SetVehicle_PrizeRemainingVideos(10, v); },
       [] { return GameData::GetVehicle_PrizeRemainingVideos(10); }},
      {"LFC3", [](int v) { GameData::SetLevelFailedCount(3, v); },
       [] { return GameData::GetLevelFailedCount(3); }},
      {"LFC15", [](int v) { GameData::SetLevelFailedCount(15, v); },
       [] { return GameData::GetLevelFailedCount(15); }},
  };
  // Each pair is tested in both directions: set through the accessor and read by key, then set by
  // key and read through the accessor. A setter and getter that shared a wrong key would pass a
  // plain round trip but fail here.
  for (const Case& c : cases) {
    TestEngine t;
    c.set(7);
    // The fallback of -1 differs from the value set, so a missing key cannot pass.
    EXPECT_EQ(t.prefs->getInt(c.key, -1), 7) << c.key;
    t.prefs->setInt(c.key, 42);
    EXPECT_EQ(c.get(), 42) << c.key;
    EXPECT_EQ(t.prefs->table().size(), 1u) << c.key << " wrote another key too";
  }
}

// The control scheme is read every physics step and every frame; whatever changes the save,
// the next read sees it.
TEST(GameData, TheControlSchemeFollowsEveryChangeOfTheSave) {
  TestEngine t;
  EXPECT_EQ(GameData::GetDefaultControls(), 1);
  GameData::SetDefaultControls(2);
  EXPECT_EQ(GameData::GetDefaultControls(), 2);
  {
    // A write made while a batch is open has to be visible to the next read, not only when the
    // batch ends.
    engine::PreferenceStore::Batch batch;
    t.prefs->setInt("DefaultControls", 0);
    EXPECT_EQ(GameData::GetDefaultControls(), 0) << "inside a batch";
  }
  // Deleting the key must bring back the default of 1, not leave the 0 read before.
  t.prefs->deleteKey("DefaultControls");
  EXPECT_EQ(GameData::GetDefaultControls(), 1);
  {
    // The inner engine's store replaces the outer one until the block ends, so a value remembered
    // from one store must not be used for the other.
    TestEngine other;  // its own save, current while it lives
    EXPECT_EQ(GameData::GetDefaultControls(), 1);
    other.prefs->setInt("DefaultControls", 2);
    EXPECT_EQ(GameData::GetDefaultControls(), 2);
  }
  // The outer save is current again and has no such key; a 2 here would be left over from the
  // inner store.
  EXPECT_EQ(GameData::GetDefaultControls(), 1);
  // Stores something other than the default first, so that the deletion has a visible effect.
  t.prefs->setInt("DefaultControls", 0);
  t.prefs->deleteAll();
  EXPECT_EQ(GameData::GetDefaultControls(), 1);
}

TEST(GameData, UnlockingStoresOneUnderTheIndexedKey) {
  TestEngine t;
  GameData::SetMissionUnlocked(15);
  GameData::SetMissionUnlocked(0);
  GameData::SetAircraftUnlocked(10);
  EXPECT_EQ(t.prefs->getInt("Mission_15", -1), 1);
  EXPECT_EQ(t.prefs->getInt("Mission_0", -1), 1);
  EXPECT_EQ(t.prefs->getInt("Aircraft_10", -1), 1);
  // Three unlocks leave exactly three keys, so unlocking writes no extra entry to the save.
  EXPECT_EQ(t.prefs->table().size(), 3u);

  // Readers get the stored integer as it is; callers decide what counts as unlocked.
  t.prefs->setInt("Mission_4", 2);
  EXPECT_EQ(GameData::GetMissionUnlocked(4), 2);
  EXPECT_EQ(GameData::GetMissionUnlocked(15), 1);
  EXPECT_EQ(GameData::GetAircraftUnlocked(10), 1);
}

TEST(GameData, LastPlaneUnlockFollowsTheLatestUnlock) {
  TestEngine t;
  GameData::SetAircraftUnlocked(4);
  GameData::SetAircraftUnlocked(2);
  // Holds the aircraft unlocked last, not the highest index: 4 and then 2 leaves 2, while 4 stays
  // unlocked in the save.
  EXPECT_EQ(GameData::LastPlaneUnlock, 2);
  EXPECT_EQ(GameData::GetAircraftUnlocked(4), 1);
}

TEST(GameData, VibrationIsTextKeptExactly) {
  TestEngine t;
  GameData::SetDefaultVibration("NO");
  EXPECT_EQ(t.prefs->getString("DefaultVibration", ""), "NO");
  // Only exactly "YES" means on; the accessor hands back what is stored, unchanged.
  t.prefs->setString("DefaultVibration", "yes");
  EXPECT_EQ(GameData::GetDefaultVibration(), "yes");
  EXPECT_NE(GameData::GetDefaultVibration(), "YES");
}

// Having no display is a normal state: Agent is null, the balance is still stored and nothing is
// logged.
TEST(GameData, SetTotalCashWithoutADisplayOnlyStores) {
  TestEngine t;
  GameData::SetTotalCash(500);
  EXPECT_EQ(GameData::GetTotalCash(), 500);
  EXPECT_EQ(DisplayCash::Agent.get(), nullptr);
  EXPECT_TRUE(t.logSink->lines().empty());
}

TEST(GameData, SetTotalCashShowsTheNewBalanceOnTheDisplayAtOnce) {
  TestEngine t;
  // Written straight to the store, past SetTotalCash, so the label can learn of it only when the
  // display starts in the tick below.
  t.prefs->setInt("TotalCash", 20);
  auto [display, label] = AddCashDisplay(t, "Cash");
  ASSERT_EQ(DisplayCash::Agent.get(), &display);
  t.engine.tick(0);
  EXPECT_EQ(label.text(), "20");

  GameData::SetTotalCash(1234567);
  // Compared without another tick, because the call itself has to update the label.
  EXPECT_EQ(label.text(), game::FormatThousands(1234567));
}

TEST(GameData, SetTotalCashLeavesADestroyedDisplayAlone) {
  TestEngine t;
  auto& object = AddCashDisplay(t, "Cash").display.object();
  t.engine.destroy(object);
  // The tick lets the destruction finish. Agent must read null from then on, or SetTotalCash would
  // reach a display that no longer exists.
  t.engine.tick(0);
  EXPECT_EQ(DisplayCash::Agent.get(), nullptr);

  GameData::SetTotalCash(900);
  EXPECT_EQ(GameData::GetTotalCash(), 900);
}

TEST(GameData, OnlyTheLatestDisplayFollowsTheBalance) {
  TestEngine t;
  auto first = AddCashDisplay(t, "First");
  auto second = AddCashDisplay(t, "Second");
  t.engine.tick(0);
  GameData::SetTotalCash(3000);
  EXPECT_EQ(second.label.text(), game::FormatThousands(3000));
  // The first display shows 0 from its start on the empty store and keeps it, since the second one
  // took over as Agent.
  EXPECT_EQ(first.label.text(), "0");
}

}  // namespace
