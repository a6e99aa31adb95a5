/*
 * Checks when a Toggle tells its listeners and how a ToggleGroup limits its state. The fixture's
 * toggle() makes toggles that write state changes and presses into one shared list, so a test can
 * compare the order of events across toggles as well as their number. The list is cleared where
 * only later events count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "support/TestEngine.h"

using testing_support::TestEngine;

namespace {

struct ToggleTest : ::testing::Test {
  TestEngine t;
  engine::SceneObject& settings = t.engine.createObject("Settings");
  std::vector<std::string> heard;

  engine::Toggle& toggle(const std::string& name, bool on = false) {
    // The starting state goes in before the listeners are added, so it is not heard. The name is
    // captured by copy because the listeners outlive this call.
    auto& toggle = settings.createChild(name).addComponent<engine::Toggle>(on);
    toggle.onValueChanged.addListener(
        [this, name](bool v) { heard.push_back(name + (v ? " on" : " off")); });
    toggle.onClick.addListener([this, name] { heard.push_back(name + " pressed"); });
    return toggle;
  }
};

TEST_F(ToggleTest, TellsItsListenersOnlyWhenTheStateChanges) {
  auto& music = toggle("Music");
  music.setIsOn(true);
  music.setIsOn(true);
  music.setIsOnWithoutNotify(false);
  EXPECT_FALSE(music.isOn());
  music.setIsOn(false);
  EXPECT_EQ(heard, std::vector<std::string>{"Music on"});
}

TEST_F(ToggleTest, APressFlipsTheStateThenReportsThePressButOnlyWhenPressable) {
  auto& vibration = toggle("Vibration", true);
  EXPECT_TRUE(vibration.click());
  EXPECT_FALSE(vibration.isOn());
  EXPECT_EQ(heard, (std::vector<std::string>{"Vibration off", "Vibration pressed"}));

  heard.clear();
  vibration.setInteractable(false);
  EXPECT_FALSE(vibration.click());
  EXPECT_FALSE(vibration.isOn());
  EXPECT_TRUE(heard.empty());
}

TEST_F(ToggleTest, AGroupKeepsAtMostOneOnAndUnlessAllowedKeepsItsLastOneOn) {
  auto& group = settings.addComponent<engine::ToggleGroup>();
  auto& left = toggle("Left", true);
  auto& right = toggle("Right");
  left.setGroup(&group);
  right.setGroup(&group);

  right.setIsOn(true);
  EXPECT_FALSE(left.isOn());
  EXPECT_EQ(group.activeToggle(), &right);
  // The old toggle reports that it is off before the new one reports that it is on.
  EXPECT_EQ(heard, (std::vector<std::string>{"Left off", "Right on"}));

  heard.clear();
  right.setIsOn(false);  // the last one on stays on
  // The press is accepted and reported although the group keeps the state as it is.
  EXPECT_TRUE(right.click());
  EXPECT_TRUE(right.isOn());
  EXPECT_EQ(heard, std::vector<std::string>{"Right pressed"});

  heard.clear();
  group.setAllowSwitchOff(true);
  right.click();
  EXPECT_FALSE(group.anyTogglesOn());
  EXPECT_EQ(heard, (std::vector<std::string>{"Right off", "Right pressed"}));
}

TEST_F(ToggleTest, AGroupForgetsTogglesThatLeaveOrAreDestroyed) {
  auto& group = settings.addComponent<engine::ToggleGroup>();
  auto& a = toggle("A", true);
  auto& b = toggle("B");
  auto& c = toggle("C");
  for (auto* x : {&a, &b, &c})
    x->setGroup(&group);

  b.setGroup(nullptr);
  b.setIsOn(true);
  EXPECT_TRUE(a.isOn());  // b is on its own now
  t.engine.destroy(a.object());
  // The destroyed toggle is given a frame to go before the group is used again.
  t.run(1);
  heard.clear();
  c.setIsOn(true);
  c.setIsOn(false);  // the group's only live toggle that is on
  EXPECT_TRUE(c.isOn());
  // a was on when it was destroyed, yet there is no "A off": the group no longer reaches it.
  EXPECT_EQ(heard, std::vector<std::string>{"C on"});
  EXPECT_TRUE(b.isOn());
}

}  // namespace
