/*
 * Checks which analytics records the sender produces and in what order. The fixture creates the
 * sender on a platform that records calls instead of sending them. Creation alone makes it the
 * current Agent, while the collection switch and the login event need a first frame. Tests that
 * look at later events therefore run one frame and clear the records before they begin.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/services/FirebaseInit.h"
#include "platform/Platform.h"
#include "support/TestEngine.h"

using game::FirebaseInit;
using platform::AnalyticsRecord;
using platform::AnalyticsService;
using testing_support::TestEngine;

namespace {

// The members depend on each other in this order: the platform needs the engine, and the sender is
// created in the engine once the platform is there.
struct FirebaseInitTest : ::testing::Test {
  TestEngine t;
  // Collection starts switched off, so the record of switching it on can only come from the
  // sender.
  platform::Platform p{t.engine, {.analyticsCollectionEnabled = false}};
  FirebaseInit& sender = t.engine.createObject("Analytics").addComponent<FirebaseInit>();

  std::vector<std::string> events() {
    return p.recordedAnalytics().eventNames(AnalyticsService::Mobile);
  }
};

TEST_F(FirebaseInitTest, StartUpSwitchesCollectionOnThenSendsTheLoginEvent) {
  // Checked before any frame has run: the sender registers itself when it is created.
  EXPECT_EQ(FirebaseInit::Agent.get(), &sender);
  t.run(1);
  const auto& records = p.recordedAnalytics().records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].kind, AnalyticsRecord::Kind::CollectionSwitch);
  EXPECT_TRUE(records[0].collectionEnabled);
  EXPECT_EQ(records[1].event, platform::RecordingAnalytics::kLoginEvent);
  EXPECT_TRUE(records[1].parameters.empty());
}

TEST_F(FirebaseInitTest, EachNewSenderTakesOverAndSendsOneMoreLogin) {
  t.run(1);
  auto& second = t.engine.createObject("Analytics").addComponent<FirebaseInit>();
  EXPECT_EQ(FirebaseInit::Agent.get(), &second);
  t.run(1);
  EXPECT_EQ(events(), (std::vector<std::string>{"login", "login"}));
}

TEST_F(FirebaseInitTest, AdEventsAreNamedByTheirFormatCodeAndCarryNoParameters) {
  t.run(1);
  p.recordedAnalytics().clear();
  // Codes 0 to 4 stand for the five formats in the order expected below. -1 and 5 lie just outside
  // and send nothing, so 21 calls leave 15 events.
  for (int code = -1; code <= 5; ++code) {
    sender.OnAdRequested(code);
    sender.OnAdDisplayed(code);
    sender.OnAdFailed(code);
  }
  EXPECT_EQ(events(), (std::vector<std::string>{
                          "Ad_Requested_AppOpen",
                          "Ad_Displayed_AppOpen",
                          "Ad_Failed_AppOpen",
                          "Ad_Requested_Banner",
                          "Ad_Displayed_Banner",
                          "Ad_Failed_Banner",
                          "Ad_Requested_Interstitial",
                          "Ad_Displayed_Interstitial",
                          "Ad_Failed_Interstitial",
                          "Ad_Requested_Rewarded",
                          "Ad_Displayed_Rewarded",
                          "Ad_Failed_Rewarded",
                          "Ad_Requested_RewardedInterstitial",
                          "Ad_Displayed_RewardedInterstitial",
                          "Ad_Failed_RewardedInterstitial",
                      }));
  for (const auto& record : p.recordedAnalytics().records())
    EXPECT_TRUE(record.parameters.empty()) << record.event;
}

TEST_F(FirebaseInitTest, TheIconAdClickIsSentAndTheLevelAndSelectionCallsSendNothing) {
  t.run(1);
  p.recordedAnalytics().clear();
  sender.LogLevelStartEvent("3");
  sender.LogLevelFailedEvent("3");
  sender.LogLevelCompletedEvent("3");
  sender.OnRiderSelection("1");
  sender.OnBicycleSelection("1");
  // Checked on all records, not just the mobile names, and before the click adds its own.
  EXPECT_TRUE(p.recordedAnalytics().records().empty());
  sender.IconAdClicked();
  EXPECT_EQ(events(), std::vector<std::string>{"IconAdClicked"});
}

}  // namespace
