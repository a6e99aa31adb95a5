/*
 * Checks how a dropdown clamps its value, whom it tells about changes and how its caption follows.
 * The fixture records each value its listener hears, so silence can be tested as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "support/TestEngine.h"

using testing_support::TestEngine;

namespace {

// Each member is built from the one above it, so the declaration order matters.
struct DropdownTest : ::testing::Test {
  TestEngine t;
  engine::SceneObject& object = t.engine.createObject("Units");
  engine::Dropdown& units =
      object.addComponent<engine::Dropdown>(std::vector<std::string>{"KM/H", "MPH", "KN"});
  std::vector<int> heard;
  void SetUp() override {
    units.onValueChanged.addListener([this](int v) { heard.push_back(v); });
  }
};

TEST_F(DropdownTest, TellsItsListenersOnlyWhenTheClampedValueChanges) {
  struct Step {
    bool notify;
    int set;
    int value;
    std::vector<int> heard;
  };
  // With three options, 7 clamps to 2, which is already the value, so nobody is told; -1 clamps to
  // 0 and is heard. The silent change to 1 makes the last step no change.
  const Step steps[] = {
      {true, 2, 2, {2}},  {true, 2, 2, {}},  {true, 7, 2, {}},
      {true, -1, 0, {0}}, {false, 1, 1, {}}, {true, 1, 1, {}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message()
                 << (s.notify ? "setValue(" : "setValueWithoutNotify(") << s.set << ")");
    heard.clear();
    if (s.notify)
      units.setValue(s.set);
    else
      units.setValueWithoutNotify(s.set);
    EXPECT_EQ(units.value(), s.value);
    EXPECT_EQ(heard, s.heard);
  }
}

TEST_F(DropdownTest, TheCaptionFollowsTheValueAndTheOptions) {
  auto& caption = object.createChild("Label").addComponent<engine::Text>();
  units.captionText = caption;
  units.setValueWithoutNotify(2);
  EXPECT_EQ(caption.text(), "KN");

  units.setOptions({"KM/H", "MPH"});  // clamped again, silently
  EXPECT_EQ(units.value(), 1);
  EXPECT_EQ(caption.text(), "MPH");
  units.clearOptions();
  units.setValue(2);
  // Without options, 2 clamps to 0.
  EXPECT_EQ(units.value(), 0);
  EXPECT_EQ(caption.text(), "");
  EXPECT_TRUE(heard.empty());
}

TEST_F(DropdownTest, APlayersChoiceNeedsAPressableList) {
  units.setInteractable(false);
  EXPECT_FALSE(units.choose(1));
  units.setInteractable(true);
  EXPECT_TRUE(units.choose(1));
  // A single entry shows that the refused choice was not announced.
  EXPECT_EQ(heard, std::vector<int>{1});
}

}  // namespace
