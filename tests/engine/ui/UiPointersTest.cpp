/*
 * Checks presses that last over time and the focus that works without a pointer. pointerDown ties
 * a pointer id to the control it lands on; later moves and the lift with that id go to the same
 * control, until the lift or a cancel ends the tie. navigate moves the focus between controls by
 * their place on the screen, and submit presses the focused one. Each test builds a new
 * PointerScene and drives it with plain coordinates.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/input/VirtualInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/HoldButton.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiEvents.h"

using engine::HoldButton;
using engine::Image;
using engine::Scrollbar;
using engine::UiEvents;
using engine::UiNavigation;
using ui_test::UiTestScene;

namespace {

// A HUD in miniature on a 1000 × 500 canvas: a throttle track on the right, a brake that holds
// "Fire1" and a gear button on the left, and a pause button at the top.
struct PointerScene {
  // Has to come first: the controls below are made by add, which places them through s while the
  // members are still being initialised.
  UiTestScene s;
  engine::Engine& engine = s.t.engine;
  // The track runs from y 100 to y 300, so a pointer at height y asks for (y - 100) / 200: 150
  // gives 0.25 and 250 gives 0.75, while 480 would give 1.9 and is held at 1.
  Scrollbar& lever = add<Scrollbar>(
      "Throttle", {900, 100}, {40, 200},
      engine::ScrollbarSettings{.direction = engine::UiDirection::BottomToTop});
  HoldButton& brake = add<HoldButton>("Brake", {100, 50}, {100, 100});
  engine::Button& gear = add<engine::Button>("Gear", {250, 50}, {100, 100});
  engine::Button& pause = add<engine::Button>("Pause", {450, 400}, {100, 80});
  int gearClicks = 0;

  // The listener keeps a pointer to this scene, so a scene must stay where it was built.
  PointerScene() {
    brake.virtualButton = "Fire1";
    gear.onClick.addListener([this] { ++gearClicks; });
  }

  // Gives the object an image before its control: the image is what a touch hits, and the control
  // on the same object then takes the press.
  template <class T, class... Args>
  T& add(const char* name, engine::Vector2 min, engine::Vector2 size, Args&&... args) {
    auto& o = s.box(name, min, size);
    o.addComponent<Image>();
    return o.addComponent<T>(std::forward<Args>(args)...);
  }
  // Asks the input system and not the brake, which shows that the hold gets through to the virtual
  // button.
  bool fire1() { return engine::input().button("Fire1"); }
};

TEST(UiPointers, TheControlThatTookAPointerGetsItsDragsAndItsLiftWhereverTheyLand) {
  PointerScene p;
  EXPECT_EQ(UiEvents::pointerDown(p.engine, 7, {920, 150}), &p.lever);
  EXPECT_NEAR(p.lever.value(), 0.25f, 1e-5f) << "the handle jumps to the finger";
  UiEvents::pointerMove(p.engine, 7, {700, 250});  // off the track, but still its finger
  EXPECT_NEAR(p.lever.value(), 0.75f, 1e-5f);
  UiEvents::pointerMove(p.engine, 7, {700, 480});
  EXPECT_EQ(p.lever.value(), 1.f) << "past the end the handle stays at the end";
  UiEvents::pointerUp(p.engine, 7, {300, 100});  // over the gear button
  EXPECT_EQ(p.gearClicks, 0) << "a lift elsewhere is not a press there";
  EXPECT_EQ(UiEvents::captured(p.engine, 7), nullptr);
  UiEvents::pointerMove(p.engine, 7, {920, 100});
  // At y 100 the handle would have gone to 0, so a value still at 1 shows that the move was
  // dropped.
  EXPECT_EQ(p.lever.value(), 1.f) << "a lifted pointer moves nothing";

  // A button acts on the lift over it, not on the way down, and not when the finger slid off.
  EXPECT_EQ(UiEvents::pointerDown(p.engine, 1, {300, 100}), &p.gear);
  EXPECT_EQ(p.gearClicks, 0);
  // Not the point where the finger went down, but still over the button, which is enough for a
  // click.
  UiEvents::pointerUp(p.engine, 1, {310, 90});
  EXPECT_EQ(p.gearClicks, 1);
  UiEvents::pointerDown(p.engine, 1, {300, 100});
  UiEvents::pointerUp(p.engine, 1, {600, 100});
  EXPECT_EQ(p.gearClicks, 1);
  EXPECT_EQ(UiEvents::pointerDown(p.engine, 2, {600, 300}), nullptr) << "nothing there";
}

TEST(UiPointers, SeveralFingersWorkAtOnceEachOnItsOwnControl) {
  PointerScene p;
  UiEvents::pointerDown(p.engine, 10, {920, 100});  // a finger on the throttle
  UiEvents::pointerDown(p.engine, 11, {150, 100});  // one on the brake
  EXPECT_TRUE(p.brake.held());
  EXPECT_TRUE(p.fire1());
  UiEvents::pointerMove(p.engine, 10, {920, 200});
  UiEvents::pointerMove(p.engine, 11, {400, 300});  // the brake finger wanders off: still held
  EXPECT_NEAR(p.lever.value(), 0.5f, 1e-5f);
  EXPECT_TRUE(p.fire1());
  // Two pointers now hold the brake, so lifting the first must not let go of "Fire1"; only the
  // last lift does.
  UiEvents::pointerDown(p.engine, 12, {120, 60});  // a second finger on the brake
  UiEvents::pointerUp(p.engine, 11, {400, 300});
  EXPECT_TRUE(p.fire1()) << "held while any finger holds it";
  UiEvents::pointerUp(p.engine, 12, {120, 60});
  EXPECT_FALSE(p.fire1());
  EXPECT_NEAR(p.lever.value(), 0.5f, 1e-5f);
  UiEvents::pointerUp(p.engine, 10, {920, 200});
}

TEST(UiPointers, CancellingTakesEveryPointerAwayAndAHiddenControlLetsGo) {
  PointerScene p;
  UiEvents::pointerDown(p.engine, 1, {150, 100});
  UiEvents::pointerDown(p.engine, 2, {300, 100});
  ASSERT_TRUE(p.fire1());
  // One pointer holds the brake and the other is half-way through a click: the cancel ends the
  // hold at once and makes the later lift over the gear button count for nothing.
  UiEvents::cancelPointers(p.engine);
  EXPECT_FALSE(p.fire1());
  UiEvents::pointerUp(p.engine, 2, {300, 100});
  EXPECT_EQ(p.gearClicks, 0) << "a cancelled press never acts";

  UiEvents::pointerDown(p.engine, 3, {150, 100});
  p.brake.object().setActive(false);
  // The hold ends as soon as the object is switched off, with no further pointer event needed.
  EXPECT_FALSE(p.fire1()) << "no finger holds a hidden control";
  p.brake.object().setActive(true);
  UiEvents::pointerMove(p.engine, 3, {150, 110});
  EXPECT_FALSE(p.fire1()) << "and showing it again does not bring the finger back";
  UiEvents::pointerUp(p.engine, 3, {150, 110});

  UiEvents::pointerDown(p.engine, 4, {920, 100});
  p.lever.setInteractable(false);
  UiEvents::pointerMove(p.engine, 4, {920, 300});
  // The press at y 100 put the handle at 0; had the drag to y 300 counted, it would now be at 1.
  EXPECT_EQ(p.lever.value(), 0.f) << "a control locked mid-drag is not moved";
}

TEST(UiPointers, FocusMovesByScreenPositionAmongReachableControlsAndEnterPressesIt) {
  PointerScene p;
  EXPECT_EQ(UiEvents::focused(p.engine), nullptr);
  // With nothing focused, the first move only picks a starting control, whatever its direction.
  // Heights grow upwards, so the pause button at y 400 is the top one.
  ASSERT_TRUE(UiEvents::navigate(p.engine, UiNavigation::Right));
  EXPECT_EQ(UiEvents::focused(p.engine), &p.pause) << "focus starts at the top left";
  EXPECT_TRUE(p.pause.focused());
  UiEvents::navigate(p.engine, UiNavigation::Down);
  // Between centres, the gear button is about 394 units from the pause button, the throttle 484
  // and the brake 488.
  EXPECT_EQ(UiEvents::focused(p.engine), &p.gear) << "below the pause button, nearest first";
  EXPECT_FALSE(p.pause.focused());
  UiEvents::navigate(p.engine, UiNavigation::Left);
  EXPECT_EQ(UiEvents::focused(p.engine), &p.brake);
  UiEvents::navigate(p.engine, UiNavigation::Left);
  EXPECT_EQ(UiEvents::focused(p.engine), &p.brake) << "nothing further left: it stays";
  UiEvents::navigate(p.engine, UiNavigation::Right);
  EXPECT_EQ(UiEvents::submit(p.engine), &p.gear);
  EXPECT_EQ(p.gearClicks, 1);

  // A panel over the gear button puts it out of reach: focus skips it.
  auto& cover = p.s.box("Cover", {200, 0}, {200, 200});
  // Covers (200, 0) to (400, 200), which hides the whole gear button and leaves the brake, whose
  // right edge is at 200, in the open.
  cover.addComponent<Image>();
  EXPECT_EQ(UiEvents::submit(p.engine), nullptr);
  EXPECT_EQ(p.gearClicks, 1);
  // Two moves are made and only the end is checked, so the control in between is left open.
  UiEvents::navigate(p.engine, UiNavigation::Right);
  UiEvents::navigate(p.engine, UiNavigation::Right);
  EXPECT_EQ(UiEvents::focused(p.engine), &p.lever);
}

}  // namespace
