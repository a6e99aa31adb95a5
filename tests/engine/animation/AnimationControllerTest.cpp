/*
 * Checks the animation controller's record of triggers, its state changes and its parameters.
 * Setting a trigger does two separate things: it is added to the history at once, and it stays
 * pending until a transition from the current state uses it. The state changes directly in
 * setTrigger() or on enabling, so these tests run no frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/AnimationController.h"
#include "support/TestEngine.h"

using engine::AnimationController;
using testing_support::TestEngine;

namespace {

TEST(AnimationController, EveryTriggerSetIsRecordedAlsoWhileTheControllerIsDisabled) {
  TestEngine t;
  auto& gear = t.engine.createObject("LandingGear").addComponent<AnimationController>();
  EXPECT_EQ(gear.lastTrigger(), "");
  gear.setTrigger("Open");
  gear.setTrigger("Close");
  gear.setEnabled(false);
  // Set while disabled, yet it still counts, which makes two for Open and puts it last in the
  // history.
  gear.setTrigger("Open");
  EXPECT_EQ(gear.triggerCount("Open"), 2);
  EXPECT_EQ(gear.triggerCount("Close"), 1);
  EXPECT_EQ(gear.triggerCount("Drown"), 0);
  EXPECT_EQ(gear.lastTrigger(), "Open");
  EXPECT_EQ(gear.triggerHistory(), (std::vector<std::string>{"Open", "Close", "Open"}));
}

TEST(AnimationController, ATriggerMovesTheStateOnlyWhileEnabledAndWaitsUntilThen) {
  TestEngine t;
  auto& body = t.engine.createObject("AircraftBody").addComponent<AnimationController>();
  body.setState("Flying");
  body.addTransition("Flying", "Drown", "Sinking");
  // Disabled before the trigger is set, so the transition has to wait although the state already
  // matches.
  body.setEnabled(false);

  body.setTrigger("Drown");
  EXPECT_EQ(body.state(), "Flying");
  EXPECT_TRUE(body.triggerPending("Drown"));
  // Enabling alone must carry out the waiting transition, without a new trigger.
  body.setEnabled(true);
  EXPECT_EQ(body.state(), "Sinking");
  EXPECT_FALSE(body.triggerPending("Drown")) << "the transition used the trigger up";

  // The only transition starts from Flying and the state is now Sinking, so the trigger stays
  // pending until it is reset.
  body.setTrigger("Drown");
  EXPECT_TRUE(body.triggerPending("Drown")) << "no transition from Sinking takes it";
  body.resetTrigger("Drown");
  EXPECT_FALSE(body.triggerPending("Drown"));
}

TEST(AnimationController, ATransitionFromAnyStateFiresFromEveryState) {
  TestEngine t;
  auto& gear = t.engine.createObject("Gear").addComponent<AnimationController>();
  // An empty source state stands for any state, including the one the controller has before its
  // first transition.
  gear.addTransition("", "Open", "Extended");
  gear.addTransition("", "Close", "Retracted");
  // Open comes twice in a row to cover a trigger whose target is already the current state.
  for (auto [trigger, state] : {std::pair{"Close", "Retracted"},
                                {"Open", "Extended"},
                                {"Open", "Extended"},
                                {"Close", "Retracted"}}) {
    gear.setTrigger(trigger);
    EXPECT_EQ(gear.state(), state) << trigger;
  }
}

TEST(AnimationController, ParametersReadTheirDefaultUntilSet) {
  TestEngine t;
  auto& c = t.engine.createObject("C").addComponent<AnimationController>();
  // Reading a name that was never set gives false or zero and needs no declaration beforehand.
  EXPECT_FALSE(c.getBool("Grounded"));
  EXPECT_EQ(c.getFloat("Speed"), 0.f);
  EXPECT_EQ(c.getInteger("Gear"), 0);
  c.setBool("Grounded", true);
  c.setFloat("Speed", 2.5f);
  c.setInteger("Gear", -1);
  EXPECT_TRUE(c.getBool("Grounded"));
  EXPECT_EQ(c.getFloat("Speed"), 2.5f);
  EXPECT_EQ(c.getInteger("Gear"), -1);
}

}  // namespace
