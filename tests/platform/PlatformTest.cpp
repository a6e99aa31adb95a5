/*
 * Checks that the global facade follows the lifetime of Platform objects, and that both analytics
 * interfaces feed one record.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/Platform.h"
#include "support/TestEngine.h"

using platform::Platform;
using testing_support::TestEngine;

namespace {

TEST(Platform, IsReachedThroughTheFacadeWhileItLivesAndANewerOneStandsInForIt) {
  TestEngine t;
  EXPECT_THROW(platform::services(), std::logic_error);
  {
    Platform outer{t.engine, {.ads = {.showTestAds = true}}};
    EXPECT_EQ(&platform::services(), &outer);
    EXPECT_TRUE(platform::services().adSettings().showTestAds);
    {
      // The newer object takes over only for this scope; its destruction hands the facade back to
      // outer, and with outer gone current() is null while services() throws.
      Platform inner{t.engine};
      EXPECT_EQ(&platform::services(), &inner);
    }
    EXPECT_EQ(Platform::current(), &outer);
  }
  EXPECT_EQ(Platform::current(), nullptr);
}

TEST(Platform, BothAnalyticsServicesShareOneRecord) {
  TestEngine t;
  Platform p{t.engine};
  platform::services().analytics().logLoginEvent();
  platform::services().engineAnalytics().customEvent("level_start", {{"level_index", 1}});
  EXPECT_EQ(p.recordedAnalytics().records().size(), 2u);
}

}  // namespace
