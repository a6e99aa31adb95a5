/*
 * Runs the HUD component inside a small scene and checks what it shows: control group, readouts,
 * gear image, throttle glow, speed switch, mission counter, lessons and hints. A test creates its
 * engine first and, where it needs particular settings or a mission, stores them before show(),
 * because enabling the HUD is what applies them. The readout tests also step an aircraft's flight
 * model by hand, since the HUD displays what that model last measured. Frames, clicks or direct
 * handler calls follow, and the results are read back from the scene objects and the HUD's fields.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "TestAircraft.h"
#include "TestHud.h"
#include "engine/core/Time.h"
#include "engine/input/VirtualInput.h"
#include "game/flight/GUIManager.h"
#include "game/progress/GameData.h"
#include "game/services/FirebaseInit.h"
#include "game/services/GoogleAdMobController.h"
#include "platform/Platform.h"
#include "support/TestEngine.h"
#include "support/heap/HeapCounter.h"

using flight_test::CountingGameManager;
using flight_test::TestAircraft;
using flight_test::TestHud;
using game::GameData;
using game::GUIManager;
using testing_support::TestEngine;

namespace {

/// The first mission's HUD and lessons react to the mission index; every test starts in a
/// later mission unless it says otherwise.
class GUIManagerTest : public ::testing::Test {
 protected:
  // The mission index is static and outlives a test, so the destructor puts it back to 0. That
  // also cleans up after tests that overwrite it themselves.
  GUIManagerTest() { GameData::CurrentMission = 3; }
  ~GUIManagerTest() override { GameData::CurrentMission = 0; }
};

// One flag per control group. Comparing the whole set makes a test fail on a group that is wrongly
// left on as well as on one that is missing.
struct Groups {
  bool gyro, buttonsLeft, buttonsRight, joystickLeft, joystickRight;
  bool operator==(const Groups&) const = default;
};

// The braces fill Groups by position, so this order has to match its fields.
Groups ShownGroups(const TestHud& h) {
  return {h.gyro->activeSelf(), h.buttonsLeft->activeSelf(), h.buttonsRight->activeSelf(),
          h.joystickLeft->activeSelf(), h.joystickRight->activeSelf()};
}

TEST_F(GUIManagerTest, ShowsTheControlGroupOfTheSchemeAndLayout) {
  // Scheme 0 ignores the layout. Scheme 1 takes the left buttons for layout 0 and the right ones
  // for 1 and 2. Scheme 2 picks the joystick's side in the same way.
  struct Case {
    int scheme, layout;
    Groups shown;
  };
  const Case cases[] = {
      {0, 0, {true, false, false, false, false}},
      {0, 1, {true, false, false, false, false}},
      {1, 0, {false, true, false, false, false}},
      {1, 1, {false, false, true, false, false}},
      {1, 2, {false, false, true, false, false}},
      {2, 0, {false, false, false, true, false}},
      {2, 1, {false, false, false, false, true}},
      // An unknown scheme leaves the groups as the scene has them (gyro and left joystick on).
      {3, 0, {true, false, false, true, false}},
      {-1, 1, {true, false, false, true, false}},
  };
  for (const Case& c : cases) {
    TestEngine t;
    GameData::SetDefaultControls(c.scheme);
    GameData::SetDefaultLayout(c.layout);
    TestHud h(t.engine);
    // Two groups are lit beforehand, so a known scheme must also switch groups off. With scheme 1
    // and layout 0 both go dark and only the left buttons remain, while an unknown scheme touches
    // neither.
    h.gyro->setActive(true);
    h.joystickLeft->setActive(true);
    h.show();
    EXPECT_EQ(ShownGroups(h), c.shown) << "scheme " << c.scheme << ", layout " << c.layout;
  }
}

TEST_F(GUIManagerTest, RerunningTheEnableHandlingAppliesChangedSettingsAtOnce) {
  TestEngine t;
  TestHud h(t.engine);
  h.show();
  EXPECT_EQ(ShownGroups(h), (Groups{false, true, false, false, false}));  // the defaults
  // The suffix carries its own leading space, because it is joined directly to the number: "123"
  // and " KM/H".
  EXPECT_EQ(h.hud->CurrentUnit, " KM/H");

  GameData::SetDefaultControls(2);
  GameData::SetDefaultLayout(1);
  GameData::SetDefaultUnits(1);
  // The HUD is already on, so the handler is called directly to apply the new settings without a
  // switch off and on.
  h.hud->OnEnable();
  EXPECT_EQ(ShownGroups(h), (Groups{false, false, false, false, true}));
  EXPECT_EQ(h.hud->CurrentUnit, " MPH");

  // Switching the HUD off and on again runs it too.
  GameData::SetDefaultControls(0);
  // The layout is still 1 from above, which makes no difference to scheme 0.
  h.root->setActive(false);
  h.root->setActive(true);
  EXPECT_EQ(ShownGroups(h), (Groups{true, false, false, false, false}));
}

TEST_F(GUIManagerTest, ReadoutsShowWholeSpeedInTheChosenUnitAndAltitudeInFeet) {
  struct Case {
    int unit;
    float forwardSpeed;
    const char* speedText;
  };
  // Fractions are dropped, not rounded: 49.9 reads 49, and 100 km/h, just under 54 knots, reads
  // 53. The body's speed number is taken as km/h as it stands.
  const Case cases[] = {
      {0, 123, "123 KM/H"}, {0, 49.9f, "49 KM/H"}, {0, 0, "0 KM/H"}, {1, 100, "62 MPH"},
      {2, 100, "53 KN"},    {7, 100, "100 KM/H"},  // an unknown unit keeps the scene's multiplier
                                                   // and suffix
  };
  for (const Case& c : cases) {
    TestEngine t;
    GameData::SetDefaultUnits(c.unit);
    TestAircraft a(t.engine, {.position = {0, 812.6f, 0}});
    TestHud h(t.engine);
    h.show();
    // A frame of zero length lets the components start without any time passing for the aircraft.
    t.engine.tick(0);
    a.body->setVelocity({0, 0, c.forwardSpeed});
    // The flight model measures speed and altitude in Move, so it has to run after the velocity is
    // set and before the frame in which the HUD reads them.
    a.plane->Move(0, 0, 0, 0, false);
    t.run(1);
    EXPECT_EQ(h.speedText->text(), c.speedText) << "unit " << c.unit;
    EXPECT_EQ(h.altitudeText->text(), "812 FT");
  }
}

TEST_F(GUIManagerTest, ReadoutsKeepTheirLastTextWithoutAFlightModel) {
  TestEngine t;
  // Held in an optional so that the helper can be discarded before the engine and the HUD.
  std::optional<TestAircraft> a(std::in_place, t.engine);
  TestHud h(t.engine);
  h.show();
  t.engine.tick(0);
  a->body->setVelocity({0, 0, 40});
  a->plane->Move(0, 0, 0, 0, false);
  t.run(1);
  // Without this first reading, the later check could not tell a kept text from one never written.
  ASSERT_EQ(h.speedText->text(), "40 KM/H");

  t.engine.destroy(*a->root);
  // The helper's pointers refer to the destroyed objects, so it is dropped together with them.
  a.reset();
  t.run(2);
  EXPECT_EQ(h.speedText->text(), "40 KM/H");
  EXPECT_EQ(h.altitudeText->text(), "500 FT");
  // A scene without an aircraft is a normal state for the HUD and must not be logged as an error.
  EXPECT_TRUE(t.logSink->texts(engine::LogLevel::Error).empty());
}

TEST_F(GUIManagerTest, ReadoutsShowTheFlightAgainOverAnyOtherText) {
  TestEngine t;
  TestAircraft a(t.engine, {.position = {0, 812.6f, 0}});
  TestHud h(t.engine);
  h.show();
  t.engine.tick(0);
  a.body->setVelocity({0, 0, 40});
  a.plane->Move(0, 0, 0, 0, false);
  t.run(1);
  ASSERT_EQ(h.speedText->text(), "40 KM/H");
  // The same speed and height as before: labels written over in between show them again.
  h.speedText->setText("");
  h.altitudeText->setText("gone");
  // Move is not called again, so the measured numbers are unchanged. A HUD that compared only new
  // and old numbers would skip the update and leave "" and "gone" in place.
  t.run(1);
  EXPECT_EQ(h.speedText->text(), "40 KM/H");
  EXPECT_EQ(h.altitudeText->text(), "812 FT");
}

TEST_F(GUIManagerTest, ReadoutsAllocateNothingFrameAfterFrame) {
  TestEngine t;
  TestAircraft a(t.engine);
  TestHud h(t.engine);
  h.show();
  t.engine.tick(0);
  // The longest text comes first, so any buffer that grows with the text has grown before counting
  // starts. The shorter "7 KM/H" then fits.
  a.body->setVelocity({0, 0, 123456});
  a.plane->Move(0, 0, 0, 0, false);
  t.run(3);
  a.body->setVelocity({0, 0, 7});
  a.plane->Move(0, 0, 0, 0, false);
  // Counting begins after the speed change, so the five frames include the one that rewrites the
  // label.
  testing_support::HeapCounter count;
  t.run(5);
  EXPECT_EQ(count.count(), 0);
  EXPECT_EQ(h.speedText->text(), "7 KM/H");
}

TEST_F(GUIManagerTest, RadarNeedleTurnsOneDegreePerFrameWhateverTheFrameTime) {
  TestEngine t;
  TestHud h(t.engine);
  h.show();
  // The frames last 1 ms, 250 ms and about 17 ms, yet each adds exactly one degree. A needle
  // turned by elapsed time would not end at 3.
  t.run(1, 0.001);
  t.run(1, 0.25);
  t.run(1, 1.0 / 60);
  EXPECT_FLOAT_EQ(h.radarNeedle->rotation(), 3);
}

TEST_F(GUIManagerTest, ThrottleGlowFollowsTheSliderBandAndStaysPutAtZero) {
  struct Case {
    float value;
    const char* sprite;
  };
  const Case cases[] = {{0.1f, "Glow_Low"},  {0.33f, "Glow_Low"},  {0.34f, "Glow_Mid"},
                        {0.66f, "Glow_Mid"}, {0.67f, "Glow_High"}, {1, "Glow_High"}};
  // All cases share one HUD, and the last one leaves the high glow in place for the check at zero.
  TestEngine t;
  TestHud h(t.engine);
  h.show();
  for (const Case& c : cases) {
    h.throttle->moveTo(c.value);
    EXPECT_EQ(h.glow->sprite().name, c.sprite) << c.value;
  }
  // Zero belongs to no band. If it counted as low, the sprite would change to Glow_Low here.
  h.throttle->moveTo(0);
  EXPECT_EQ(h.glow->sprite().name, "Glow_High");
}

TEST_F(GUIManagerTest, GearButtonSwitchesTheGearAndItsImage) {
  TestEngine t;
  TestAircraft a(t.engine);
  TestHud h(t.engine);
  h.show();
  t.run(1);
  EXPECT_EQ(h.hud->gear, 0);

  ASSERT_TRUE(h.gearButton->click());
  EXPECT_EQ(h.hud->gear, 1);
  // The image doubles as the gear's state: a click while it shows hides it and fires "Close", the
  // next one shows it and fires "Open".
  EXPECT_FALSE(h.gearImage->enabled());
  EXPECT_EQ(a.gearAnimation->lastTrigger(), "Close");

  ASSERT_TRUE(h.gearButton->click());
  EXPECT_TRUE(h.gearImage->isActiveAndEnabled());
  EXPECT_EQ(a.gearAnimation->lastTrigger(), "Open");
}

TEST_F(GUIManagerTest, GearImageOnAHiddenPanelCountsAsGearUp) {
  TestEngine t;
  TestAircraft a(t.engine);
  TestHud h(t.engine);
  h.show();
  // Only the object is switched off; the image component stays enabled. The handler must therefore
  // ask whether the image is both active and enabled, as enabled() alone would lead to "Close".
  h.gearImage->object().setActive(false);
  h.hud->SwitchLandingGear();
  EXPECT_EQ(a.gearAnimation->lastTrigger(), "Open");
  EXPECT_TRUE(h.gearImage->enabled());
}

TEST_F(GUIManagerTest, BrakeButtonOnlyMarksTheLesson) {
  TestEngine t;
  TestHud h(t.engine);
  h.show();
  ASSERT_TRUE(h.brakeButton->click());
  EXPECT_EQ(h.hud->Break, 1);
  // The click handler sets its own mark and does not press the virtual brake input.
  EXPECT_FALSE(engine::input().button("Fire1"));
}

TEST_F(GUIManagerTest, SpeedSwitchTogglesX1AndX2AndUsesUpTheBoostButton) {
  TestEngine t;
  TestAircraft a(t.engine);
  TestHud h(t.engine);
  h.show();
  // The field has three values: 0 before any switch, 2 at X2 and 1 once back at X1. It does not
  // return to 0.
  EXPECT_EQ(h.hud->speed, 0);

  // Called directly because TestHud binds no button to this handler.
  h.hud->SwitchAircraftSpeed();
  EXPECT_EQ(h.speedXText->text(), "X2");
  EXPECT_EQ(h.speedXImage->color(), TestHud::kX2Color);
  EXPECT_EQ(a.plane->m_MaxEnginePower_Multiplier, 2);
  EXPECT_EQ(h.hud->speed, 2);
  EXPECT_FALSE(h.boost->interactable());

  h.hud->SwitchAircraftSpeed();
  EXPECT_EQ(h.speedXText->text(), "X1");
  EXPECT_EQ(h.speedXImage->color(), TestHud::kX1Color);
  EXPECT_EQ(a.plane->m_MaxEnginePower_Multiplier, 1);
  EXPECT_EQ(h.hud->speed, 1);
  // Going back to X1 does not give the boost button back.
  EXPECT_FALSE(h.boost->interactable());
}

TEST_F(GUIManagerTest, KeyBBlowsTheAircraftUpOncePerPress) {
  TestEngine t;
  auto& manager = t.engine.createObject("GameManager").addComponent<CountingGameManager>();
  TestAircraft a(t.engine);
  TestHud h(t.engine);
  h.show();
  t.run(1);
  // Another key comes first, to show that only B triggers the explosion.
  engine::input().pressKey(engine::Key::A);
  t.run(1);
  EXPECT_EQ(manager.failures, 0);

  engine::input().pressKey(engine::Key::B);
  t.run(3);  // held for three frames
  // Three frames with the key down give one report, so the HUD must react to the press and not to
  // the held state.
  EXPECT_EQ(manager.failures, 1);
  EXPECT_TRUE(a.fracturedBody->activeSelf());
}

TEST_F(GUIManagerTest, TargetCounterCompletesTheMissionOnceWhenFull) {
  TestEngine t;
  auto& manager = t.engine.createObject("GameManager").addComponent<CountingGameManager>();
  TestHud h(t.engine);
  h.show();
  // Starting at -1 lets the level's first call show 0, so reaching a total of 5 takes six calls.
  EXPECT_EQ(h.hud->CurrentMissionCount, -1);
  EXPECT_EQ(h.hud->TotalMissionCount, -1);

  // The level sets the counter up and makes the first call.
  h.hud->TotalMissionCount = 5;
  h.hud->UpdateMissionCounter();
  EXPECT_EQ(h.counterText->text(), "0/5");
  for (int i = 1; i <= 4; ++i)
    h.hud->UpdateMissionCounter();
  EXPECT_EQ(h.counterText->text(), "4/5");
  EXPECT_EQ(manager.completions, 0);
  h.hud->UpdateMissionCounter();
  EXPECT_EQ(h.counterText->text(), "5/5");
  EXPECT_EQ(manager.completions, 1);
  // Completion is reported on reaching the total, not on being past it, so 6/5 adds no second
  // report.
  h.hud->UpdateMissionCounter();
  EXPECT_EQ(h.counterText->text(), "6/5");
  EXPECT_EQ(manager.completions, 1);
}

// The same whole-set comparison as Groups, for the three lesson panels.
struct Lessons {
  bool gyro, arrow, joystick;
  bool operator==(const Lessons&) const = default;
};

Lessons ShownLessons(const TestHud& h) {
  return {h.gyroLesson->activeSelf(), h.arrowLesson->activeSelf(), h.joystickLesson->activeSelf()};
}

TEST_F(GUIManagerTest, FirstMissionStartsWithTheLessonOfTheScheme) {
  struct Case {
    int mission, scheme;
    Lessons shown;
  };
  // Only mission 0 has a lesson, and an unknown scheme such as 5 shows none even there.
  const Case cases[] = {
      {0, 0, {true, false, false}},  {0, 1, {false, true, false}},  {0, 2, {false, false, true}},
      {0, 5, {false, false, false}}, {1, 1, {false, false, false}}, {16, 1, {false, false, false}},
  };
  for (const Case& c : cases) {
    TestEngine t;
    GameData::CurrentMission = c.mission;
    GameData::SetDefaultControls(c.scheme);
    TestHud h(t.engine);
    h.show();
    t.run(1);
    EXPECT_EQ(ShownLessons(h), c.shown) << "mission " << c.mission << ", scheme " << c.scheme;
  }
}

TEST_F(GUIManagerTest, InfoButtonPausesEveryMissionAndShowsTheLessonOnlyInTheFirst) {
  for (int mission : {0, 4}) {
    TestEngine t;
    GameData::CurrentMission = mission;
    TestHud h(t.engine);
    h.show();
    // Switched off first, so that a lesson seen afterwards can only come from the click.
    h.arrowLesson->setActive(false);
    // A scale other than 1 shows that pausing sets 0 outright, whatever the scale was.
    engine::time().setTimeScale(0.5f);
    h.hud->OnInfoBtnClick();
    EXPECT_EQ(engine::time().timeScale(), 0) << mission;
    EXPECT_EQ(h.arrowLesson->activeSelf(), mission == 0);
  }
}

TEST_F(GUIManagerTest, TakeOffHintShowsTheHandAndAnimatesItTwoGameSecondsLater) {
  struct Case {
    int mission, scheme;
    bool hudShown;
    bool hand, animated;
  };
  const Case cases[] = {
      {0, 1, true, true, true},
      {0, 2, true, true, false},    // the animation belongs to the arrow buttons
      {0, 1, false, false, false},  // nothing while the HUD is hidden
      {2, 1, true, false, false},   // first mission only
  };
  for (const Case& c : cases) {
    TestEngine t;
    GameData::CurrentMission = c.mission;
    GameData::SetDefaultControls(c.scheme);
    TestHud h(t.engine);
    h.show();
    t.run(1);
    // Hides the child that holds the controls, not the root, so the HUD component itself stays
    // active and its handler still decides.
    h.gameHud->setActive(c.hudShown);
    h.hud->OnClickTapTokSkipTutorial();
    EXPECT_EQ(h.throttleHand->activeSelf(), c.hand) << c.mission << "/" << c.scheme;
    // 1.9 s and then 2.1 s in total bracket the two-second delay, without depending on the exact
    // frame in which it ends.
    t.runFor(1.9);
    EXPECT_FALSE(h.takeOffHandAnim->isPlaying());
    t.runFor(0.2);
    EXPECT_EQ(h.takeOffHandAnim->isPlaying(), c.animated) << c.mission << "/" << c.scheme;
  }
}

TEST_F(GUIManagerTest, TakeOffHintWaitsInGameTime) {
  TestEngine t;
  GameData::CurrentMission = 0;
  TestHud h(t.engine);
  h.show();
  t.run(1);
  h.hud->OnClickTapTokSkipTutorial();
  engine::time().setTimeScale(0);
  // Five seconds of frames add no game time at scale 0, so the full two seconds are still to come
  // afterwards.
  t.runFor(5);
  EXPECT_FALSE(h.takeOffHandAnim->isPlaying());
  engine::time().setTimeScale(1);
  t.runFor(2.1);
  EXPECT_TRUE(h.takeOffHandAnim->isPlaying());
}

TEST_F(GUIManagerTest, RewardedAdButtonsAskForDoubleRewardAndDoubleSpeed) {
  TestEngine t;
  platform::Platform services(t.engine);
  t.engine.createObject("Analytics").addComponent<game::FirebaseInit>();
  auto& ads = t.engine.createObject("Ads").addComponent<game::GoogleAdMobController>();
  TestHud h(t.engine);
  h.show();
  // The ad controller keeps the index of the requested reward: 2 for the double reward, 7 for
  // double speed.
  h.hud->x2RewardsAd();
  EXPECT_EQ(ads.rewardAdIndex, 2);
  h.hud->X2SpeedAd();
  EXPECT_EQ(ads.rewardAdIndex, 7);
  // No reward yet: the speed stays X1 until the ad reaction switches it.
  EXPECT_EQ(h.speedXText->text(), "X1");
}

TEST_F(GUIManagerTest, MissingSceneReferenceIsAContentErrorNamingTheField) {
  TestEngine t;
  TestHud h(t.engine);
  // Cleared before show(), so the HUD meets the gap from its first enable. The aircraft gives the
  // readout a speed to write.
  h.hud->SpeedText = nullptr;
  TestAircraft a(t.engine);
  h.show();
  t.run(1);
  EXPECT_TRUE(t.logSink->contains(engine::LogLevel::Error, "SpeedText"));
}

}  // namespace
