/*
 * Checks that a Scrollbar clamps its value and size to the range 0 to 1 and calls its listener
 * only when the value really changes.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/ui/Scrollbar.h"
#include "support/TestEngine.h"

using testing_support::TestEngine;

namespace {

TEST(Scrollbar, KeepsItsValueAndSizeInTheUnitRangeAndTellsOnlyOfChanges) {
  TestEngine t;
  auto& throttle = t.engine.createObject("Throttle").addComponent<engine::Scrollbar>();
  std::vector<float> heard;
  throttle.onValueChanged.addListener([&](float v) { heard.push_back(v); });

  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (float v : {0.5f, 0.5f, 1.5f, nan, -1.f})
    throttle.setValue(v);
  // Five sets, three calls: the second 0.5 changes nothing, 1.5 ends at 1, -1 ends at 0, and NaN
  // never reaches the listener.
  EXPECT_EQ(heard, (std::vector<float>{0.5f, 1.f, 0.f}));
  throttle.setValueWithoutNotify(0.25f);
  EXPECT_EQ(throttle.value(), 0.25f);
  EXPECT_EQ(heard.size(), 3u);

  throttle.setSize(2);
  EXPECT_EQ(throttle.size(), 1.f);

  throttle.setInteractable(false);
  EXPECT_FALSE(throttle.moveTo(0.75f));
  EXPECT_EQ(throttle.value(), 0.25f);
}

}  // namespace
