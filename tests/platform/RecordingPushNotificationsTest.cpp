/*
 * Feeds application ids to the push recorder and checks that a well-formed one starts it, while a
 * bad one leaves it stopped with one error line in the engine's log that says what is wrong.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/RecordingPushNotifications.h"
#include "support/TestEngine.h"

using platform::RecordingPushNotifications;
using testing_support::TestEngine;

namespace {

TEST(RecordingPushNotifications, StartsOnlyWithAWellFormedUuidAndNamesTheFaultOtherwise) {
  struct Case {
    std::string id;
    const char* fault;  // part of the error line; null when the id is good
  };
  // Positions in the messages count from 1: the first group fills characters 1 to 8, so its hyphen
  // is character 9. Upper-case digits are accepted.
  const Case cases[] = {
      {"1b4e28ba-2fa1-11d2-883f-0016d3cca427", nullptr},
      {"1B4E28BA-2FA1-11D2-883F-0016D3CCA427", nullptr},
      {"1b4e28ba-2fa1-11d2-883f-0016d3cca42", "has 35 characters"},
      {"1b4e28ba-2fa1-11d2-883f-0016d3cca4277", "has 37 characters"},
      {"", "the application id is empty"},
      {"1b4e28ba-2fa1-11d2-883f-0016d3cca42g", "has 'g' at character 36 where a hexadecimal digit"},
      {"1b4e28ba02fa1-11d2-883f-0016d3cca427", "has '0' at character 9 where '-' belongs"},
      {"1b4e28ba-2fa1-11d2-883f 0016d3cca427", "has ' ' at character 24 where '-' belongs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // A new engine per case gives an empty log, so the count of errors below belongs to this id
    // alone.
    TestEngine t;
    RecordingPushNotifications push;
    push.initialize(c.id);
    // The call is counted even when the id is refused.
    EXPECT_EQ(push.initializeCalls(), 1);
    std::vector<std::string> errors = t.logSink->texts(engine::LogLevel::Error);
    if (!c.fault) {
      EXPECT_TRUE(push.initialized());
      EXPECT_EQ(push.applicationId(), c.id);
      EXPECT_TRUE(errors.empty());
    } else {
      EXPECT_FALSE(push.initialized());
      ASSERT_EQ(errors.size(), 1u);
      // rfind with position 0 matches only at the start, which makes this a prefix test.
      EXPECT_EQ(errors[0].rfind("push notifications not started: ", 0), 0u) << errors[0];
      EXPECT_NE(errors[0].find(c.fault), std::string::npos) << errors[0];
    }
  }
}

}  // namespace
