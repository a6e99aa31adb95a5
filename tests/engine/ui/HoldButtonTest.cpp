/*
 * Checks that a HoldButton counts its holders: a key and a finger share one hold, which clicks at
 * the first and releases at the last. The tests drive the button through Brake, whose listeners
 * count clicks and releases, and read "Fire1" from the shared input to see the hold from the
 * game's side.
 */
#include <gtest/gtest.h>

#include "engine/input/VirtualInput.h"
#include "engine/ui/HoldButton.h"
#include "support/TestEngine.h"

using engine::HoldButton;
using testing_support::TestEngine;

namespace {

struct Brake {
  TestEngine t;
  // Declared after the engine because it is created from it.
  HoldButton& button = t.engine.createObject("Brake").addComponent<HoldButton>();
  int downs = 0, ups = 0;
  Brake() {
    button.virtualButton = "Fire1";
    button.onClick.addListener([this] { ++downs; });
    button.onRelease.addListener([this] { ++ups; });
  }
  bool fire1() { return engine::input().button("Fire1"); }
};

TEST(HoldButton, HeldWhileAnyHolderHoldsItWithOneClickAndOneReleaseForTheWholeHold) {
  Brake b;
  EXPECT_TRUE(b.button.hold());                   // the space bar
  EXPECT_TRUE(b.button.pointerDown(3, {}));       // and a finger
  b.button.letGo();
  EXPECT_TRUE(b.fire1());
  b.button.pointerUp(3, {}, false);
  EXPECT_FALSE(b.button.held());
  EXPECT_FALSE(b.fire1());
  EXPECT_EQ(b.downs, 1);
  EXPECT_EQ(b.ups, 1);
  b.button.letGo();  // one too many: nothing
  EXPECT_EQ(b.ups, 1);

  // A tap holds for no time: the button is free again at once.
  EXPECT_TRUE(b.button.press({}));
  EXPECT_FALSE(b.fire1());
  EXPECT_EQ(b.downs, 2);
}

TEST(HoldButton, ALockedOrHiddenButtonLetsGoAndCannotBeHeld) {
  Brake b;
  b.button.hold();
  b.button.setInteractable(false);
  b.t.engine.tick(0.02);
  EXPECT_FALSE(b.fire1()) << "locked while held: let go by the next frame";
  EXPECT_FALSE(b.button.hold());
  b.button.setInteractable(true);
  b.button.pointerDown(0, {});
  b.button.object().setActive(false);
  EXPECT_FALSE(b.fire1());
  EXPECT_FALSE(b.button.hold());
  // Two holds were granted, the key's and the finger's; the two refused ones add no click.
  EXPECT_EQ(b.downs, 2);
  EXPECT_EQ(b.ups, 2);
}

}  // namespace
