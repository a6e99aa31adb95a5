/*
 * Checks the analytics recorder, which keeps the events of two services in one ordered list and
 * writes them as JSON lines. Events are logged through either service, then read back as names, as
 * text or from a file in the test's temporary folder. Names that break the rules must show up in
 * the engine's error log and nowhere in the records. Writing and streaming report failure through
 * an optional text, where nullopt means success.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/RecordingAnalytics.h"
#include "support/TestEngine.h"

using platform::AnalyticsService;
using platform::RecordingAnalytics;
using testing_support::TestEngine;

namespace {

struct RecordingAnalyticsTest : ::testing::Test {
  TestEngine t;
  RecordingAnalytics analytics;
};

TEST_F(RecordingAnalyticsTest, RecordsBothServicesInOrderAndWritesThemAsJsonLines) {
  // The switch is recorded too, which is why the expected text opens with a collection line before
  // any event.
  analytics.setCollectionEnabled(true);
  analytics.logLoginEvent();
  analytics.customEvent("level_start", {{"level_index", 3}});
  analytics.logEvent("Ad_Requested_Interstitial");
  analytics.logEvent(
      "shop", {{"item", std::string("Hangar \"B\"")}, {"price", 2.5}, {"count", int64_t{2}}});
  // Parameters are written in name order, not in the order given: aircraft comes before
  // flight_index in the expected line.
  analytics.customEvent("flight_start", {{"flight_index", 1}, {"aircraft", 0}});
  analytics.customEvent("menu_open");

  EXPECT_EQ(analytics.eventNames(AnalyticsService::Mobile),
            (std::vector<std::string>{"login", "Ad_Requested_Interstitial", "shop"}));
  EXPECT_EQ(analytics.eventNames(AnalyticsService::Engine),
            (std::vector<std::string>{"level_start", "flight_start", "menu_open"}));

  const std::string expected =
      "{\"service\":\"mobile\",\"collection\":true}\n"
      "{\"service\":\"mobile\",\"event\":\"login\",\"parameters\":{}}\n"
      "{\"service\":\"engine\",\"event\":\"level_start\",\"parameters\":{\"level_index\":3}}\n"
      "{\"service\":\"mobile\",\"event\":\"Ad_Requested_Interstitial\",\"parameters\":{}}\n"
      "{\"service\":\"mobile\",\"event\":\"shop\",\"parameters\":"
      "{\"item\":\"Hangar \\\"B\\\"\",\"price\":2.5,\"count\":2}}\n"
      "{\"service\":\"engine\",\"event\":\"flight_start\",\"parameters\":"
      "{\"aircraft\":0,\"flight_index\":1}}\n"
      "{\"service\":\"engine\",\"event\":\"menu_open\",\"parameters\":{}}\n";
  EXPECT_EQ(analytics.toJsonLines(), expected);

  auto file = std::filesystem::path(::testing::TempDir()) / "fernflight-analytics.jsonl";
  {
    // The inner scope closes this stream, so the old text is on disk before writeJsonLines has to
    // replace it.
    std::ofstream old(file);
    old << "a longer file from an earlier run that must not survive\n";
  }
  ASSERT_EQ(analytics.writeJsonLines(file), std::nullopt);
  std::stringstream written;
  written << std::ifstream(file).rdbuf();
  EXPECT_EQ(written.str(), expected);
  std::filesystem::remove(file);
}

TEST_F(RecordingAnalyticsTest, MobileEventsAreDroppedWhileCollectionIsOff) {
  RecordingAnalytics off(false);
  off.logLoginEvent();
  off.customEvent("level_start", {{"level_index", 1}});
  off.setCollectionEnabled(true);
  off.logLoginEvent();
  EXPECT_EQ(off.eventNames(AnalyticsService::Mobile), std::vector<std::string>{"login"});
  EXPECT_EQ(off.eventNames(AnalyticsService::Engine), std::vector<std::string>{"level_start"});
  // The three are level_start, the switch and the second login. The first login is dropped for
  // good, not held back until collection is on, and the engine service ignores the switch.
  EXPECT_EQ(off.records().size(), 3u);  // the switch is a record of its own
}

TEST_F(RecordingAnalyticsTest, AnEventWithABadNameIsAnErrorLineAndIsNotSent) {
  struct Case {
    std::string name;
    std::string parameter;
    const char* fault;
  };
  // In the last row the event name is valid, so the rejection comes from the parameter name alone.
  const Case cases[] = {
      {"Ad Requested", "", "has ' '"},
      {"1st_flight", "", "does not start with a letter"},
      {std::string(41, 'a'), "", "has 41 characters"},
      {"", "", "is empty"},
      {"shop", "item-name", "parameter \"item-name\" has '-'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied for each case so that the count of exactly one error belongs to this name.
    t.logSink->clear();
    if (c.parameter.empty())
      analytics.logEvent(c.name);
    else
      analytics.logEvent(c.name, {{c.parameter, int64_t{1}}});
    ASSERT_EQ(t.logSink->texts(engine::LogLevel::Error).size(), 1u);
    EXPECT_TRUE(t.logSink->contains(engine::LogLevel::Error, c.fault));
  }
  // The engine service refuses an empty name as well. The record list is checked only after this,
  // so it covers every rejected event above.
  analytics.customEvent("");
  EXPECT_TRUE(t.logSink->contains(engine::LogLevel::Error, "custom analytics event not sent"));
  EXPECT_TRUE(analytics.records().empty());
}

TEST_F(RecordingAnalyticsTest, AStreamHasEachStampedLineInTheFileAsSoonAsItIsRecorded) {
  auto file = std::filesystem::path(::testing::TempDir()) / "fernflight-stream.jsonl";
  auto contents = [&] {
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
  };
  platform::AnalyticsStamp now{.gameTime = 1.5, .mission = 0};
  analytics.customEvent("menu_open");  // before the stamp and the stream
  // The callback captures now by reference and is asked at each record, so assigning now changes
  // the stamp of later lines only.
  analytics.setStamp([&] { return now; });
  // Starting a stream first writes what is already recorded. The menu_open line stays without time
  // and mission because it was recorded before the stamp was set.
  ASSERT_EQ(analytics.streamTo(file), std::nullopt);
  std::string expected = "{\"service\":\"engine\",\"event\":\"menu_open\",\"parameters\":{}}\n";
  EXPECT_EQ(contents(), expected);

  now = {.gameTime = 12.25, .mission = 3};
  analytics.customEvent("level_start", {{"level_index", 3}});
  expected +=
      "{\"time\":12.25,\"mission\":3,\"service\":\"engine\",\"event\":\"level_start\","
      "\"parameters\":{\"level_index\":3}}\n";
  // The file is read while the stream is still open, so this passes only if each line is flushed
  // as it is recorded.
  EXPECT_EQ(contents(), expected);
  now = {.gameTime = 13.0, .mission = 4};
  analytics.setCollectionEnabled(false);
  expected += "{\"time\":13.0,\"mission\":4,\"service\":\"mobile\",\"collection\":false}\n";
  EXPECT_EQ(contents(), expected);
  EXPECT_EQ(analytics.toJsonLines(), expected);
  EXPECT_EQ(analytics.streamFault(), std::nullopt);
  std::filesystem::remove(file);
}

TEST_F(RecordingAnalyticsTest, AFileThatCannotBeWrittenIsAnErrorNamingIt) {
  analytics.logLoginEvent();
  auto file = std::filesystem::path(::testing::TempDir()) / "no-such-folder" / "events.jsonl";
  // The parent folder does not exist, so both ways of writing fail, and each must name the full
  // path in its text.
  for (auto fault : {analytics.writeJsonLines(file), analytics.streamTo(file)}) {
    ASSERT_TRUE(fault);
    EXPECT_NE(fault->find(file.string()), std::string::npos) << *fault;
  }
}

}  // namespace
