#include <gtest/gtest.h>

#include "engine/physics/SlotTable.h"

namespace {

struct Record {
  int value = 0;
};
struct Tag;
using Table = engine::detail::SlotTable<Record, Tag>;

TEST(SlotTable, AFreedSlotNamesNothingEvenWhenItsPlaceIsReused) {
  Table table;
  auto first = table.take();
  table[first].value = 7;
  table.release(first);
  EXPECT_EQ(table.find(first), nullptr);

  auto second = table.take();
  EXPECT_EQ(second.index, first.index);  // the place is reused...
  EXPECT_NE(second.generation, first.generation);
  EXPECT_EQ(table.find(first), nullptr);  // ...but the old slot does not reach the new record
  ASSERT_NE(table.find(second), nullptr);
  EXPECT_EQ(table.find(second)->value, 0);  // and the record starts afresh

  table.release(first);  // releasing a stale slot leaves the live entry alone
  EXPECT_NE(table.find(second), nullptr);
}

TEST(SlotTable, ASlotOfAnotherTableOrNoSlotAtAllFindsNothing) {
  Table mine, theirs;
  auto own = mine.take();
  auto foreign = theirs.take();
  EXPECT_EQ(foreign.index, own.index);
  EXPECT_EQ(mine.find(foreign), nullptr);
  EXPECT_EQ(mine.find(Table::Slot{}), nullptr);
  EXPECT_EQ(mine.find(Table::Slot{own.index + 5, own.generation}), nullptr);
  EXPECT_EQ(mine.slotAt(own.index), own);
}

TEST(SlotTableDeathTest, TheWorldsOwnLookUpOfAStaleSlotFailsInDebugBuilds) {
  Table table;
  auto slot = table.take();
  table.release(slot);
  EXPECT_DEBUG_DEATH((void)table[slot], "outlived its entry");
}

}  // namespace
