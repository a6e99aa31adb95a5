/*
 * Checks the in-memory preference table through its getters and the log lines they leave. Each
 * test makes a TestEngine first, whose sink captures the log, and then sets, reads or erases keys.
 * A key holds one value of one kind; reading it as the other kind gives the caller's default and
 * logs one Info line. That line is not repeated until the key is changed or the table cleared.
 */
#include <gtest/gtest.h>

#include "engine/prefs/PreferenceTable.h"
#include "support/TestEngine.h"

using engine::LogLevel;
using engine::PreferenceTable;
using testing_support::TestEngine;

namespace {

TEST(PreferenceTable, MissingKeysReadTheCallersDefaultSilently) {
  TestEngine t;
  PreferenceTable table;
  EXPECT_EQ(table.getInt("RateUSCounter", 2), 2);
  EXPECT_EQ(table.getString("Timestamp", "-8585990027724662118"), "-8585990027724662118");
  EXPECT_FALSE(table.has("RateUSCounter"));
  EXPECT_EQ(table.find("RateUSCounter"), nullptr);
  EXPECT_TRUE(t.logSink->lines().empty());
}

TEST(PreferenceTable, AKeyHoldsOneKindAtATime) {
  TestEngine t;
  PreferenceTable table;
  table.setInt("Slot", 4);
  EXPECT_EQ(table.getInt("Slot", 0), 4);
  table.setString("Slot", "four");
  EXPECT_EQ(table.getString("Slot", ""), "four");
  // The default of -1 differs from the old number 4, so a leftover number would show here.
  EXPECT_EQ(table.getInt("Slot", -1), -1);
  table.setInt("Slot", 5);
  EXPECT_EQ(table.getInt("Slot", 0), 5);
  EXPECT_EQ(table.getString("Slot", "none"), "none");
  ASSERT_NE(table.find("Slot"), nullptr);
  EXPECT_EQ(table.find("Slot")->stringValue, "") << "the old text is not kept beside the number";
  EXPECT_EQ(table.size(), 1u);
}

TEST(PreferenceTable, AReadOfTheOtherKindLogsOncePerKeyUntilTheKeyIsWritten) {
  TestEngine t;
  PreferenceTable table;
  table.setInt("TotalCash", 10);
  table.setString("DefaultVibration", "NO");
  // Three rounds make six mismatched reads but two lines, because the table remembers for each key
  // that it has already spoken.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(table.getString("TotalCash", "x"), "x");
    EXPECT_EQ(table.getInt("DefaultVibration", 1), 1);
  }
  ASSERT_EQ(t.logSink->texts(LogLevel::Info).size(), 2u);
  EXPECT_TRUE(t.logSink->contains(LogLevel::Info, "\"TotalCash\" holds a number"));
  EXPECT_TRUE(t.logSink->contains(LogLevel::Info, "\"DefaultVibration\" holds text"));

  // Each way of changing a key makes the next mismatch worth a line again.
  table.setInt("TotalCash", 11);
  EXPECT_EQ(table.getString("TotalCash", "x"), "x");
  table.erase("DefaultVibration");
  table.setString("DefaultVibration", "YES");
  EXPECT_EQ(table.getInt("DefaultVibration", 1), 1);
  // Two lines from the loop, one after TotalCash was set again and one after DefaultVibration was
  // erased and set again make 4.
  EXPECT_EQ(t.logSink->texts(LogLevel::Info).size(), 4u);
  table.clear();
  table.setInt("TotalCash", 12);
  EXPECT_EQ(table.getString("TotalCash", "x"), "x");
  EXPECT_EQ(t.logSink->texts(LogLevel::Info).size(), 5u);
  EXPECT_TRUE(t.logSink->texts(LogLevel::Error).empty());
}

TEST(PreferenceTable, ARefusedValueReadsAsTheDefaultInBothSlotsAndGivesWayToAWrite) {
  TestEngine t;
  PreferenceTable table;
  // The reason given here becomes the middle of the log line checked below, between the quoted key
  // and the closing words about the default.
  table.setInvalid("TotalCash", "holds 1099511627776, which does not fit in 32 bits");
  EXPECT_TRUE(table.has("TotalCash"));
  EXPECT_EQ(table.getInt("TotalCash", 0), 0);
  // A refused value belongs to neither slot, and the line logged by the number read before covers
  // this text read too.
  EXPECT_EQ(table.getString("TotalCash", "d"), "d");
  EXPECT_EQ(table.getInt("TotalCash", 0), 0);
  ASSERT_EQ(t.logSink->texts(LogLevel::Info),
            std::vector<std::string>{"preference \"TotalCash\" holds 1099511627776, which does "
                                     "not fit in 32 bits; reading the default instead"});

  table.setInt("TotalCash", 300);
  EXPECT_EQ(table.getInt("TotalCash", 0), 300);
  EXPECT_EQ(t.logSink->texts(LogLevel::Info).size(), 1u);
}

}  // namespace
