/*
 * Tests the named axes, buttons and keys of the input layer and when their edges become visible. A
 * frame runs its fixed steps, then the input phase, then the frame callbacks; presses and releases
 * wait for the input phase, which turns them into down and up edges lasting for that frame. A
 * probe component records what the callbacks read, and the edge tests compare its lists, one entry
 * per call, with the expected sequence.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/VirtualInput.h"
#include "support/TestEngine.h"

using engine::Key;
using engine::VirtualInput;
using testing_support::TestEngine;

namespace {

/// Runs the given actions in the fixed step and in the frame callback, and records what the
/// button "Fire1" and the key B read there.
struct InputProbe : engine::Component {
  // One-shot actions: each is moved out and cleared before it runs, so it fires in the next
  // callback only.
  std::function<void()> inFixedStep;
  std::function<void()> inFrame;
  std::vector<bool> fireDownInFrame, fireDownInFixedStep, fireUpInFrame, keyDownInFrame;
  void onFixedStep() override {
    fireDownInFixedStep.push_back(engine::input().buttonDown("Fire1"));
    if (inFixedStep) std::exchange(inFixedStep, nullptr)();
  }
  void onFrame() override {
    // The reads come before the action, so a press made by the action can show up in these lists
    // at the next call at the earliest.
    fireDownInFrame.push_back(engine::input().buttonDown("Fire1"));
    fireUpInFrame.push_back(engine::input().buttonUp("Fire1"));
    keyDownInFrame.push_back(engine::input().keyDown(Key::B));
    if (inFrame) std::exchange(inFrame, nullptr)();
  }
};

class VirtualInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    probe = &t.engine.createObject("Probe").addComponent<InputProbe>();
    t.engine.tick(1.0 / 60);  // the probe starts
    // The lists are emptied after the starting frame, so index 0 is the first frame a test runs
    // itself.
    probe->fireDownInFrame.clear();
    probe->fireDownInFixedStep.clear();
    probe->fireUpInFrame.clear();
    probe->keyDownInFrame.clear();
  }
  /// One frame of 0.02 s: exactly one fixed step.
  void frame() { t.engine.tick(0.02); }

  TestEngine t;
  InputProbe* probe = nullptr;
};

TEST_F(VirtualInputTest, NamesNobodyWroteAreRegisteredOnFirstUseAndReadZero) {
  VirtualInput& in = engine::input();
  for (const char* name : {"Vertical", "Horizontal", "Mouse X", "Mouse Y", "Never Bound"}) {
    // The order matters: asking whether an axis exists does not register it, reading it does.
    EXPECT_FALSE(in.hasAxis(name)) << name;
    EXPECT_EQ(in.axis(name), 0.f) << name;
    EXPECT_TRUE(in.hasAxis(name)) << name;
  }
  EXPECT_FALSE(in.hasButton("Jump"));
  EXPECT_FALSE(in.button("Jump"));
  EXPECT_FALSE(in.buttonDown("Jump"));
  EXPECT_TRUE(in.hasButton("Jump"));
}

TEST_F(VirtualInputTest, AnAxisKeepsItsValueUntilWrittenAgainAndHandlesReadTheSameSlot) {
  VirtualInput& in = engine::input();
  engine::AxisId vertical = in.axisId("Vertical");
  in.setAxis("Vertical", 0.75f);
  frame();
  frame();
  EXPECT_EQ(in.axis(vertical), 0.75f);
  in.setAxis(vertical, -1.f);
  EXPECT_EQ(in.axis("Vertical"), -1.f);
  EXPECT_EQ(in.axis("vertical"), 0.f) << "names are compared exactly";

}

TEST_F(VirtualInputTest, PointerMovementIsAChannelApartFromTheStickAxesAndLastsOneFrame) {
  VirtualInput& in = engine::input();
  in.setAxis(VirtualInput::kMouseX, 0.5f);
  // 12.5 + 1 gives 13.5 and -3 + 1 gives -2, while the stick axis keeps its own 0.5.
  in.addPointerMovement(12.5f, -3.f);
  in.addPointerMovement(1.f, 1.f);
  EXPECT_EQ(in.pointerMovementX(), 13.5f) << "movement between frames adds up, unclamped";
  EXPECT_EQ(in.pointerMovementY(), -2.f);
  EXPECT_EQ(in.axis("Mouse X"), 0.5f) << "a drag never moves the stick";
  EXPECT_EQ(in.axis("Mouse Y"), 0.f);
  frame();
  EXPECT_EQ(in.pointerMovementX(), 0.f) << "read by one frame only";
  in.setAxis(VirtualInput::kMouseY, 1.f);
  EXPECT_EQ(in.pointerMovementY(), 0.f) << "and the stick never moves the camera";
}

TEST_F(VirtualInputTest, AButtonIsDownOnlyInTheFrameItWentDownAndUpOnlyInTheFrameItWentUp) {
  VirtualInput& in = engine::input();
  in.pressButton("Fire1");
  frame();
  frame();
  in.pressButton("Fire1");  // already held: no second edge
  frame();
  EXPECT_TRUE(in.button("Fire1"));
  in.releaseButton("Fire1");
  frame();
  frame();
  EXPECT_FALSE(in.button("Fire1"));
  // The five entries are the five frames: pressed before the first, released before the fourth.
  EXPECT_EQ(probe->fireDownInFrame, (std::vector<bool>{true, false, false, false, false}));
  EXPECT_EQ(probe->fireUpInFrame, (std::vector<bool>{false, false, false, true, false}));
  EXPECT_EQ(probe->fireDownInFixedStep, (std::vector<bool>{false, false, false, false, false}))
      << "the fixed steps of a frame run before its input phase and never see an old edge";
}

TEST_F(VirtualInputTest, APressCountsInTheFrameWhoseInputPhaseComesNext) {
  enum When { BetweenFrames, InAFixedStep, InAFrame };
  struct Case {
    const char* name;
    When when;
    std::vector<bool> downInFrame;
  };
  // A press from a frame callback comes after that frame's input phase, so its edge is seen one
  // frame later than in the other two cases.
  for (const Case& c : {Case{"between frames", BetweenFrames, {true, false, false}},
                        Case{"in a fixed step", InAFixedStep, {true, false, false}},
                        Case{"in a frame callback", InAFrame, {false, true, false}}}) {
    SCOPED_TRACE(c.name);
    probe->fireDownInFrame.clear();
    auto press = [] { engine::input().pressButton("Fire1"); };
    if (c.when == BetweenFrames) press();
    if (c.when == InAFixedStep) probe->inFixedStep = press;
    if (c.when == InAFrame) probe->inFrame = press;
    frame();
    frame();
    frame();
    EXPECT_EQ(probe->fireDownInFrame, c.downInFrame);
    // The button must be up again, and a frame must take that in, before the next case, because a
    // press while held gives no edge.
    engine::input().releaseButton("Fire1");
    frame();
  }
}

TEST_F(VirtualInputTest, ATapBetweenTwoFramesStillGivesOneDownAndOneUp) {
  VirtualInput& in = engine::input();
  in.pressButton("Fire1");
  in.releaseButton("Fire1");
  frame();
  frame();
  // Both edges land in the same frame; going by the held state at the input phase alone would lose
  // the tap.
  EXPECT_EQ(probe->fireDownInFrame, (std::vector<bool>{true, false}));
  EXPECT_EQ(probe->fireUpInFrame, (std::vector<bool>{true, false}));
  EXPECT_FALSE(in.button("Fire1"));
}

TEST_F(VirtualInputTest, KeyDownLastsOneFrame) {
  VirtualInput& in = engine::input();
  in.pressKey(Key::B);
  frame();
  frame();
  EXPECT_TRUE(in.key(Key::B));
  EXPECT_FALSE(in.key(Key::A));
  // The key is held before and after, so comparing held states between frames would miss this
  // press.
  in.releaseKey(Key::B);
  in.pressKey(Key::B);
  frame();
  EXPECT_EQ(probe->keyDownInFrame, (std::vector<bool>{true, false, true}))
      << "release and press between frames while held gives a new down edge";
}

TEST_F(VirtualInputTest, ReleaseAllLetsGoOfEverythingWithUpEdges) {
  VirtualInput& in = engine::input();
  in.pressButton("Fire1");
  in.pressKey(Key::Space);
  in.setAxis("Vertical", 1);
  frame();
  // The up edge waits for the next input phase, so the second frame is the one that records it.
  in.releaseAll();
  frame();
  EXPECT_FALSE(in.button("Fire1"));
  EXPECT_FALSE(in.key(Key::Space));
  EXPECT_EQ(in.axis("Vertical"), 0.f);
  EXPECT_EQ(probe->fireUpInFrame, (std::vector<bool>{false, true}));
}

TEST(VirtualInput, EachEngineHasItsOwnInputLayer) {
  {
    TestEngine first;
    engine::input().setAxis("Vertical", 1);
    engine::input().pressButton("Fire1");
  }
  // The first engine is gone, and its axis and held button must have gone with it.
  TestEngine second;
  EXPECT_FALSE(engine::input().hasAxis("Vertical"));
  EXPECT_FALSE(engine::input().button("Fire1"));
}

TEST(VirtualInput, TheFacadeNeedsARunningEngine) {
  // No engine is alive in this test, so the accessor has nothing to return and must throw.
  EXPECT_THROW(engine::input(), std::logic_error);
}

}  // namespace
