/*
 * Checks that the component sends its named event once through the engine's analytics service when
 * it is created, and sends nothing when executeAtAwake is off.
 */
#include <gtest/gtest.h>

#include "game/services/CustomEventManager.h"
#include "platform/Platform.h"
#include "support/TestEngine.h"

using game::CustomEventManager;
using platform::AnalyticsService;
using testing_support::TestEngine;

namespace {

TEST(CustomEventManager, SendsItsEventOnceOnCreationUnlessToldNotTo) {
  for (bool executeAtAwake : {true, false}) {
    TestEngine t;
    platform::Platform p{t.engine};
    // Built inactive, as a scene is, so that the values are set before creation.
    auto& holder = t.engine.createObject("Events");
    holder.setActive(false);
    auto& events = holder.addComponent<CustomEventManager>();
    events.executeAtAwake = executeAtAwake;
    events.eventName = "menu_opened";
    holder.setActive(true);
    t.run(3);
    // Switching the holder off and on again would produce a second record if the event were tied
    // to activation instead of creation.
    holder.setActive(false);
    holder.setActive(true);

    const auto& records = p.recordedAnalytics().records();
    if (!executeAtAwake) {
      EXPECT_TRUE(records.empty());
      // There is no record to inspect in this pass, so the checks below are left out.
      continue;
    }
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].service, AnalyticsService::Engine);
    EXPECT_EQ(records[0].event, "menu_opened");
    EXPECT_TRUE(records[0].parameters.empty());
  }
}

}  // namespace
