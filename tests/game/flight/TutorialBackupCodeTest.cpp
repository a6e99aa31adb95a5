/*
 * Drives TutorialBackupCode frame by frame against a test aircraft and HUD, and checks which
 * buttons, tips and backdrops a step leaves on. TutorialScene wires the controller while its root
 * is off and switches the root on last. The tests then play the rest of the game: they write step
 * flags, move the throttle or use the HUD, run a frame so that the controller notices, and read
 * the result. For the take-off and climb flags, -1 begins a step and 1 ends it. Time scale and
 * physics step are shared engine state, read back through engine::time().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestAircraft.h"
#include "TestHud.h"
#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/flight/TutorialBackupCode.h"
#include "support/TestEngine.h"
#include "support/heap/HeapCounter.h"

using engine::Button;
using engine::SceneObject;
using flight_test::TestAircraft;
using flight_test::TestHud;
using game::TutorialBackupCode;
using testing_support::TestEngine;

namespace {

// The physics step in seconds at normal speed, 50 steps to a second. In slow motion at 0.2 the
// expected step is 0.2 * 0.02 = 0.004.
constexpr float kStep = 0.02f;

/// The tutorial flight's HUD with the lesson controller over it. The controller's buttons are
/// the HUD's own where the HUD has them (gear, brake, throttle, left button group).
struct TutorialScene {
  TestEngine t;
  TestAircraft aircraft{t.engine};
  TestHud h{t.engine};
  SceneObject* root = nullptr;
  TutorialBackupCode* lesson = nullptr;
  Button* speedSwitch = nullptr;

  // A negative failedCount stores nothing, which keeps a missing preference apart from a stored 0.
  // The value is written before the controller exists, so its startup finds it.
  explicit TutorialScene(int failedCount = -1) {
    if (failedCount >= 0) engine::preferences().setInt("NewTutorialFailedCount", failedCount);
    h.show();
    root = &t.engine.createObject("Tutorial");
    // Stays off until the end of the constructor, so the controller first becomes active with its
    // references already set.
    root->setActive(false);
    lesson = &root->addComponent<TutorialBackupCode>();
    TutorialBackupCode& l = *lesson;
    auto object = [&](const char* name, bool active) {
      SceneObject& o = root->createChild(name);
      o.setActive(active);
      return &o;
    };
    auto button = [&](const char* name) { return &object(name, true)->addComponent<Button>(); };
    l.IntrustionsBlackBG = object("IntrustionsBlackBG", false);
    l.Intrustions = button("Intrustions");
    l.Pause = button("Pause");
    // Brake and gear are shared with the HUD, so clicking one tests both the controller's lock and
    // the HUD's own reaction.
    l.Brake = h.brakeButton;
    l.LandingGear = h.gearButton;
    speedSwitch = button("SwitchSpeed");
    l.SwitchSpeed = speedSwitch;
    // Several objects begin in the opposite state to the one a test expects. Console and
    // ThrottleBlackBG start off and must come on at startup, while MiniMapCircle and the
    // wrong-direction sign start on and must go off at the checkpoint. A controller that did
    // nothing would fail.
    l.Console = object("Console", false);
    l.MiniMapCircle = object("MiniMapCircle", true);
    l.ButtonsLeftHUDBlackBG = object("ButtonsLeftHUDBlackBG", false);
    l.ButtonsLeftHUD = h.buttonsLeft;
    l.TakeOff = button("TakeOff");
    l.UpButton = button("UpButton");
    l.TiltLeftButton = button("TiltLeft");
    l.TiltRightButton = button("TiltRight");
    l.ControlLeft = button("ControlLeft");
    l.ControlRight = button("ControlRight");
    l.TutorialWrongDirection = object("WrongDirection", true);
    l.ThrottleBlackBG = object("ThrottleBlackBG", false);
    l.Throttle = h.throttle;
    l.InstructionHeader = object("InstructionHeader", true);
    // tips() walks the children in order, so the order of creation here is the order that the
    // expected lists in the tests must follow.
    l.Tip_Throttle = object("Tip_Throttle", false);
    l.Tip_Boost = object("Tip_Boost", false);
    l.Tip_Radar = object("Tip_Radar", false);
    l.Tip_LandingGear = object("Tip_LandingGear", false);
    l.Tip_Break = object("Tip_Break", false);
    l.Tip_ControlTakeOff = object("Tip_ControlTakeOff", false);
    l.Tip_ControlCruise = object("Tip_ControlCruise", false);
    l.Tip_ControlTiltLeft = object("Tip_ControlTiltLeft", false);
    l.Tip_ControlTiltRight = object("Tip_ControlTiltRight", false);
    l.Tip_LeftRight = object("Tip_LeftRight", false);
    l.Tip_Instructions = object("Tip_Instructions", false);
    l.gameObject_ = object("Marker", false);
    l.cube = object("Cube", false);
    root->setActive(true);
  }

  /// The tips that are showing, by name.
  std::vector<std::string> tips() const {
    std::vector<std::string> shown;
    for (size_t i = 0; i < root->childCount(); ++i) {
      const SceneObject& c = root->child(i);
      if (c.name().starts_with("Tip_") && c.activeSelf()) shown.push_back(c.name());
    }
    return shown;
  }
  std::vector<std::string> errors() const { return t.logSink->texts(engine::LogLevel::Error); }
};

using Tips = std::vector<std::string>;

TEST(TutorialBackupCode, PauseWorksOnlyAfterAFailedAttempt) {
  struct Case {
    int stored;  // -1: nothing stored
    bool pausable;
  };
  // With -1 nothing is stored and PauseCount must read 0, the same as a stored 0. From 1 upwards
  // the pause button works.
  for (Case c : {Case{-1, false}, Case{0, false}, Case{1, true}, Case{4, true}}) {
    TutorialScene s(c.stored);
    s.t.run(1);
    EXPECT_EQ(s.lesson->PauseCount, c.stored < 0 ? 0 : c.stored);
    EXPECT_EQ(s.lesson->Pause->interactable(), c.pausable) << c.stored;
  }
}

TEST(TutorialBackupCode, StartsWithTheThrottleLessonAndEveryOtherControlLocked) {
  TutorialScene s;
  // The constructor has already activated the controller once. Showing the left buttons again and
  // toggling the root proves that activation itself hides them, and no frame is run before the
  // checks.
  s.h.buttonsLeft->setActive(true);
  s.root->setActive(false);
  s.root->setActive(true);
  const TutorialBackupCode& l = *s.lesson;
  EXPECT_TRUE(l.ThrottleBlackBG->activeSelf());
  EXPECT_TRUE(l.Console->activeSelf());
  EXPECT_FALSE(s.h.buttonsLeft->activeSelf());
  // Goes through the reference fields rather than the buttons, so a failure can print the name of
  // the field.
  for (const auto* b :
       {&l.Intrustions, &l.Brake, &l.LandingGear, &l.SwitchSpeed, &l.TakeOff, &l.UpButton,
        &l.TiltLeftButton, &l.TiltRightButton, &l.ControlLeft, &l.ControlRight})
    EXPECT_FALSE((*b)->interactable()) << b->field();
  EXPECT_EQ(s.tips(), (Tips{"Tip_Throttle", "Tip_Radar"}));
  EXPECT_FALSE(s.h.gearButton->click());
  EXPECT_EQ(s.h.hud->gear, 0);
}

TEST(TutorialBackupCode, MovingTheThrottleEndsItsLessonForGood) {
  TutorialScene s;
  // Idle frames first, to show that the tip does not end by itself.
  s.t.run(2);
  EXPECT_TRUE(s.lesson->Tip_Throttle->activeSelf());
  s.h.throttle->moveTo(0.2f);
  s.t.run(1);
  EXPECT_FALSE(s.lesson->Tip_Throttle->activeSelf());
  EXPECT_FALSE(s.lesson->ThrottleBlackBG->activeSelf());
  // Back at zero the lever looks untouched. A rule that looked only at its present position would
  // bring the tip back.
  s.h.throttle->moveTo(0);
  s.t.run(2);
  EXPECT_FALSE(s.lesson->Tip_Throttle->activeSelf());
  EXPECT_FALSE(s.lesson->ThrottleBlackBG->activeSelf());
}

TEST(TutorialBackupCode, TakeOffAndClimbStepsRunInSlowMotionUntilEnded) {
  // Pointers to members let one sequence run for both steps, which differ in flag, tip and button.
  struct Case {
    int TutorialBackupCode::*flag;
    const char* tip;
    engine::Ref<Button> TutorialBackupCode::*button;
  };
  const Case cases[] = {
      {&TutorialBackupCode::ReadyToTakeOff, "Tip_ControlTakeOff", &TutorialBackupCode::TakeOff},
      {&TutorialBackupCode::ReadyToCruise, "Tip_ControlCruise", &TutorialBackupCode::UpButton},
  };
  for (const Case& c : cases) {
    TutorialScene s;
    s.t.run(1);
    EXPECT_EQ(s.lesson->fixedDeltaTime, kStep);
    s.lesson->*c.flag = -1;
    s.t.run(1);
    engine::Time& time = engine::time();
    EXPECT_FLOAT_EQ(time.timeScale(), 0.2f) << c.tip;
    EXPECT_FLOAT_EQ(time.fixedDeltaTime(), 0.2f * kStep);
    // The whole list is compared, so the throttle and radar tips from startup must be gone too.
    EXPECT_EQ(s.tips(), Tips{c.tip});
    EXPECT_TRUE(s.lesson->ButtonsLeftHUDBlackBG->activeSelf());
    EXPECT_TRUE((s.lesson->*c.button)->interactable());

    // Physics keeps its steps per real second: 50 of them, each a fifth as long. (The frame
    // after the change still spends game time left over from before it.)
    s.t.run(1);
    int64_t steps = time.fixedStepCount();
    double gameTime = time.time();
    s.t.runFor(1);
    // 50 steps of 0.004 s make the 0.2 s of game time checked next. One step of slack allows for
    // where the frame boundary falls.
    EXPECT_NEAR(static_cast<double>(time.fixedStepCount() - steps), 50, 1);
    EXPECT_NEAR(time.time() - gameTime, 0.2, 0.01);
    // The flag stays at -1 while the step lasts, and the controller does not clear it until the
    // step is ended.
    EXPECT_EQ(s.lesson->*c.flag, -1);

    s.lesson->*c.flag = 1;
    s.t.run(1);
    EXPECT_FLOAT_EQ(time.timeScale(), 1) << c.tip;
    EXPECT_FLOAT_EQ(time.fixedDeltaTime(), kStep);
    // The controller resets the 1 to 0 itself, so the end of the step is handled once.
    EXPECT_EQ(s.lesson->*c.flag, 0);
    EXPECT_FALSE(s.lesson->ButtonsLeftHUDBlackBG->activeSelf());
    EXPECT_TRUE(s.tips().empty());
  }
}

TEST(TutorialBackupCode, TakeOffStepBringsBackTheLeftButtons) {
  TutorialScene s;
  s.t.run(1);
  // Without this the test could pass simply because the buttons had never been hidden.
  ASSERT_FALSE(s.h.buttonsLeft->activeSelf());
  s.lesson->ReadyToTakeOff = -1;
  s.t.run(1);
  EXPECT_TRUE(s.h.buttonsLeft->activeSelf());
}

TEST(TutorialBackupCode, EndOfTheClimbRunsTheTiltTipsInGameTime) {
  TutorialScene s;
  s.t.run(1);
  s.lesson->ReadyToCruise = 1;
  s.t.run(1);
  const TutorialBackupCode& l = *s.lesson;
  EXPECT_EQ(l.ReadyToCheckpoint, -1);
  EXPECT_TRUE(l.TiltLeftButton->interactable());
  EXPECT_TRUE(l.TiltRightButton->interactable());
  EXPECT_TRUE(l.gameObject_->activeSelf());
  EXPECT_TRUE(l.cube->activeSelf());
  EXPECT_TRUE(s.tips().empty());

  engine::Time& time = engine::time();
  // The waits end just after each change, at 2.05, 3.55 and 5.05 s from the start of the sequence.
  s.t.runFor(2.05);
  EXPECT_EQ(s.tips(), Tips{"Tip_ControlTiltLeft"});
  s.t.runFor(1.5);
  EXPECT_EQ(s.tips(), Tips{"Tip_ControlTiltRight"});
  s.t.runFor(1.5);
  EXPECT_EQ(s.tips(), Tips{"Tip_Instructions"});
  EXPECT_TRUE(l.IntrustionsBlackBG->activeSelf());
  EXPECT_FLOAT_EQ(time.timeScale(), 0.7f);
  EXPECT_FLOAT_EQ(time.fixedDeltaTime(), kStep);  // only the time scale changes here
  // One game second at 0.7 lasts about 1.43 real seconds.
  s.t.runFor(1.35);
  // The slow phase lasts 1 / 0.7 = 1.43 real seconds. The two waits bracket its end: 1.35 s falls
  // short and 1.5 s passes it.
  EXPECT_FLOAT_EQ(time.timeScale(), 0.7f);
  s.t.runFor(0.15);
  EXPECT_FLOAT_EQ(time.timeScale(), 1);
  EXPECT_FALSE(l.IntrustionsBlackBG->activeSelf());
  EXPECT_TRUE(s.tips().empty());
  // The turn buttons stay locked between the instructions and their own tip, and are released
  // together with that tip.
  EXPECT_FALSE(l.ControlLeft->interactable());
  s.t.runFor(0.5);
  EXPECT_EQ(s.tips(), Tips{"Tip_LeftRight"});
  EXPECT_TRUE(l.ControlLeft->interactable());
  EXPECT_TRUE(l.ControlRight->interactable());
  s.t.runFor(1.2);
  EXPECT_TRUE(s.tips().empty());
  EXPECT_TRUE(s.errors().empty());
}

TEST(TutorialBackupCode, TiltTipsStretchInSlowMotion) {
  TutorialScene s;
  s.t.run(1);
  s.lesson->ReadyToCruise = 1;
  s.t.run(1);
  engine::time().setTimeScale(0.5f);
  s.t.runFor(3.9);  // 1.95 game seconds
  EXPECT_TRUE(s.tips().empty());
  // 4.1 real seconds at half speed are 2.05 game seconds, just past the two at which the first tip
  // appears.
  s.t.runFor(0.2);
  EXPECT_EQ(s.tips(), Tips{"Tip_ControlTiltLeft"});
}

TEST(TutorialBackupCode, CheckpointOpensTheBoostStep) {
  TutorialScene s;
  s.t.run(1);
  s.lesson->CheckpointReached = 1;
  s.t.run(1);
  const TutorialBackupCode& l = *s.lesson;
  EXPECT_EQ(l.ReadyToCheckpoint, 1);
  EXPECT_FALSE(l.TutorialWrongDirection->activeSelf());
  EXPECT_EQ(s.h.hud->Controlsleftright, 1);
  EXPECT_TRUE(s.speedSwitch->interactable());
  EXPECT_FALSE(l.MiniMapCircle->activeSelf());
  // The throttle was never moved here, so its tip is still up beside the new one.
  EXPECT_EQ(s.tips(), (Tips{"Tip_Throttle", "Tip_Boost", "Tip_Radar"}));
}

TEST(TutorialBackupCode, BoostGearAndBrakeLessonsFollowTheHudButtons) {
  TutorialScene s;
  // Ends the throttle lesson first, which keeps its tip out of the lists below.
  s.h.throttle->moveTo(0.5f);
  s.t.run(1);
  s.lesson->CheckpointReached = 1;
  s.t.run(1);
  EXPECT_FALSE(s.h.gearButton->click());

  // Called on the HUD directly, because the scene's speed button has no listener. The controller
  // picks up the change on the next frame.
  s.h.hud->SwitchAircraftSpeed();
  s.t.run(1);
  const TutorialBackupCode& l = *s.lesson;
  EXPECT_FALSE(s.speedSwitch->interactable());
  EXPECT_TRUE(l.MiniMapCircle->activeSelf());
  EXPECT_EQ(s.tips(), (Tips{"Tip_Radar", "Tip_LandingGear"}));
  // The brake stays locked until the gear lesson is done, so the lessons cannot be taken out of
  // order.
  EXPECT_FALSE(s.h.brakeButton->click());

  ASSERT_TRUE(s.h.gearButton->click());
  s.t.run(1);
  EXPECT_FALSE(s.h.gearButton->interactable());
  EXPECT_EQ(s.tips(), (Tips{"Tip_Radar", "Tip_Break"}));

  ASSERT_TRUE(s.h.brakeButton->click());
  s.t.run(1);
  EXPECT_FALSE(s.h.brakeButton->interactable());
  EXPECT_EQ(s.tips(), Tips{"Tip_Radar"});
  EXPECT_TRUE(s.errors().empty());
}

TEST(TutorialBackupCode, X2BeforeTheBoostStepStillLeadsToTheGearStep) {
  TutorialScene s;
  s.t.run(1);
  // CheckpointReached is never set, so the boost step has not opened when the speed changes.
  s.h.hud->SwitchAircraftSpeed();
  s.t.run(1);
  EXPECT_TRUE(s.h.gearButton->interactable());
  EXPECT_TRUE(s.lesson->Tip_LandingGear->activeSelf());
  EXPECT_FALSE(s.lesson->Tip_Boost->activeSelf());
}

TEST(TutorialBackupCode, RulesThatRepeatEveryFrameAllocateNothing) {
  TutorialScene s;
  s.t.run(1);
  s.lesson->ReadyToTakeOff = -1;
  s.lesson->CheckpointReached = 1;
  s.h.hud->gear = 1;
  // A few frames to get the one-time work of these steps done before counting begins.
  s.t.run(3);
  testing_support::HeapCounter count;
  s.t.run(5);
  EXPECT_EQ(count.count(), 0);
}

TEST(TutorialBackupCode, AMissingTipIsAContentErrorNamingIt) {
  TutorialScene s;
  s.lesson->Tip_Boost = nullptr;
  s.lesson->CheckpointReached = 1;
  s.t.run(1);
  // Stops the test here if nothing was logged, since front() on an empty vector is undefined.
  ASSERT_FALSE(s.errors().empty());
  EXPECT_NE(s.errors().front().find("Tip_Boost"), std::string::npos);
}

}  // namespace
