/*
 * Checks that a Slider keeps its value inside its range and reports real changes only, whether
 * they come from setValue(), a new range or a player's moveTo(). The fixture starts at 12 between
 * 10 and 20 and collects what the listener hears.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/ui/Slider.h"
#include "support/TestEngine.h"

using testing_support::TestEngine;

namespace {

struct SliderTest : ::testing::Test {
  TestEngine t;
  engine::Slider& slider = t.engine.createObject("Handling")
                               .addComponent<engine::Slider>(engine::SliderSettings{
                                   .minValue = 10, .maxValue = 20, .value = 12});
  std::vector<float> heard;
  void SetUp() override {
    slider.onValueChanged.addListener([this](float v) { heard.push_back(v); });
  }
};

TEST_F(SliderTest, KeepsItsValueBetweenTheEndsAndTellsOnlyOfChanges) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Step {
    float set;
    float value;
    bool heard;
  };
  // Each step starts from the value the one before left, so the order matters: 30 is silent
  // because 25 already moved it to 20.
  for (const Step& s : {Step{15, 15, true},
                        {15, 15, false},
                        {25, 20, true},
                        {30, 20, false},
                        {-5, 10, true},
                        {nan, 10, false}}) {
    SCOPED_TRACE(s.set);
    heard.clear();
    slider.setValue(s.set);
    EXPECT_EQ(slider.value(), s.value);
    EXPECT_EQ(heard.size(), s.heard ? 1u : 0u);
  }
}

TEST_F(SliderTest, NarrowingTheRangeMovesTheValueInsideAndTellsOfIt) {
  slider.setRange(14, 18);
  EXPECT_EQ(slider.value(), 14);
  EXPECT_EQ(heard, std::vector<float>{14});
  slider.setRange(20, 0);  // ends in either order
  EXPECT_EQ(slider.value(), 14);
  // Measured from the first end given: (14 - 20) / (0 - 20) = 0.3, not 14 / 20 = 0.7.
  EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.3f);
}

TEST_F(SliderTest, SilentSetsAndPlayersDrags) {
  slider.setValueWithoutNotify(18);
  EXPECT_EQ(slider.value(), 18);
  slider.object().setActive(false);
  EXPECT_FALSE(slider.moveTo(11));
  slider.object().setActive(true);
  EXPECT_TRUE(slider.moveTo(11));
  EXPECT_EQ(heard, std::vector<float>{11});
}

}  // namespace
