/*
 * Drives tweens through frames of known length and checks the values they write, mostly on exact
 * frames. Tests either call a Tween helper, which starts at once, or add the component, fill in
 * its settings and call play or leave it to playOnStart. A tween begun through a helper removes
 * itself when it finishes, so a reference to it is good only until then.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiRect.h"
#include "support/TestEngine.h"

using engine::Ease;
using engine::LogLevel;
using engine::SceneObject;
using engine::Tween;
using engine::TweenLoop;
using engine::TweenProperty;
using engine::Vector3;
using testing_support::TestEngine;

namespace engine {
// Readable failure messages.
void PrintTo(const Vector3& v, std::ostream* out) {
  *out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
}  // namespace engine

namespace {

// Frames of a quarter second add up exactly, so ends and midpoints can be compared exactly.
constexpr double kQuarter = 0.25;

TEST(Ease, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
  for (Ease curve : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic,
                     Ease::OutCubic, Ease::InOutCubic, Ease::InOutSine, Ease::OutBack}) {
    // The ends are compared exactly because a finished tween has to land on its target without a
    // rounding error.
    EXPECT_EQ(engine::ease(curve, 0), 0.f) << static_cast<int>(curve);
    EXPECT_EQ(engine::ease(curve, 1), 1.f) << static_cast<int>(curve);
    EXPECT_EQ(engine::ease(curve, 1.5f), 1.f) << "progress is clamped";
  }
  // In-quad at 0.5 gives 0.5 * 0.5 = 0.25 and out-quad mirrors it to 0.75. In-out-quad at 0.25 is
  // 2 * 0.0625 = 0.125, and 0.875 at the mirrored point 0.75.
  struct Case {
    Ease curve;
    float t, expected;
  };
  for (Case c : {Case{Ease::Linear, 0.5f, 0.5f}, Case{Ease::InQuad, 0.5f, 0.25f},
                 Case{Ease::OutQuad, 0.5f, 0.75f}, Case{Ease::InOutQuad, 0.25f, 0.125f},
                 Case{Ease::InOutQuad, 0.75f, 0.875f}, Case{Ease::OutCubic, 0.5f, 0.875f}}) {
    EXPECT_NEAR(engine::ease(c.curve, c.t), c.expected, 1e-6) << static_cast<int>(c.curve);
  }
  // The clamp applies to the progress going in, not to the value coming out.
  EXPECT_GT(engine::ease(Ease::OutBack, 0.8f), 1.f) << "out-back overshoots";
  // Tests below that name no ease count on this default for their expected numbers.
  EXPECT_EQ(engine::TweenSettings{}.ease, Ease::OutQuad) << "the default easing";
}

TEST(Tween, AOneShotMoveOfOneAxisReachesItsTargetExactlyAtTheEndAndRemovesItself) {
  TestEngine t;
  auto& aircraft = t.engine.createObject("Aircraft");
  aircraft.transform().setPosition({3, 20, 7});
  Tween::moveY(aircraft, -5, 1);
  t.run(2, kQuarter);
  // Two frames are half of the second, which out-quad turns into 0.75. The way from 20 to -5 is
  // -25, so y is 20 - 18.75 = 1.25.
  EXPECT_EQ(aircraft.transform().position(), (Vector3{3, 1.25f, 7}))
      << "halfway in time is three quarters of the way with ease-out quad";
  // Moves x from outside in mid-tween and keeps y as it is. A tween that wrote the whole position
  // would pull x back to 3.
  aircraft.transform().setPosition({10, aircraft.transform().position().y, 7});
  t.run(2, kQuarter);
  EXPECT_EQ(aircraft.transform().position(), (Vector3{10, -5, 7}))
      << "the other axes are left to whatever else moves the object";
  EXPECT_EQ(aircraft.getComponent<Tween>(), nullptr);
  // Runs on past the end to show that nothing writes to y any more.
  t.run(4, kQuarter);
  EXPECT_EQ(aircraft.transform().position().y, -5.f);
}

TEST(Tween, GameTimeTweensStandStillAtTimeScaleZeroAndRealTimeTweensDoNot) {
  TestEngine t;
  auto& game = t.engine.createObject("Game");
  auto& real = t.engine.createObject("Real");
  Tween::move(game, {0, 0, 4}, 1);
  // No property is named, so the default one applies, which moves the position.
  Tween::start(real, {.to = {0, 0, 4}, .duration = 1, .realTime = true});
  t.engine.time().setTimeScale(0);
  t.run(2, kQuarter);
  EXPECT_EQ(game.transform().position(), Vector3{});
  // Half a real second eases to 0.75, and 0.75 * 4 = 3.
  EXPECT_EQ(real.transform().position(), (Vector3{0, 0, 3}));
  t.engine.time().setTimeScale(1);
  // A full second is run here because the game-time tween has made no progress yet.
  t.run(4, kQuarter);
  EXPECT_EQ(game.transform().position(), (Vector3{0, 0, 4}));
}

TEST(Tween, PauseHoldsTheTweenAndPlayGoesOnWhereItStopped) {
  TestEngine t;
  auto& hand = t.engine.createObject("Hand");
  auto& tween = Tween::start(hand, {.to = {4, 0, 0}, .duration = 1, .ease = Ease::Linear});
  t.run(1, kQuarter);
  tween.pause();
  EXPECT_TRUE(tween.isPaused());
  // Two seconds, twice the tween's duration, so a pause that let time count would show up as a
  // finished move.
  t.run(8, kQuarter);
  EXPECT_EQ(hand.transform().position().x, 1.f);
  tween.play();
  t.run(2, kQuarter);
  // One quarter before the pause and two after it make 0.75 of the way to 4. The tween is still
  // short of its end, so the reference remains valid for the next check.
  EXPECT_EQ(hand.transform().position().x, 3.f);
  EXPECT_TRUE(tween.isPlaying());
}

TEST(Tween, AYoyoRunsThereAndBackForEver) {
  TestEngine t;
  auto& button = t.engine.createObject("TryButton");
  auto& tween = button.addComponent<Tween>();
  tween.settings = {.property = TweenProperty::LocalScale,
                    .to = {2, 2, 1},
                    .from = Vector3{1, 1, 1},
                    .duration = 0.5f,
                    .ease = Ease::Linear,
                    .loops = -1,
                    .loop = TweenLoop::Yoyo};
  tween.play();
  // A pass lasts 0.5 seconds, or two frames: 1.5 and 2 on the way up, 1.5 and 1 on the way back.
  // Eight frames therefore make four passes, and with loops at -1 the tween is still playing after
  // them.
  float expected[] = {1.5f, 2, 1.5f, 1, 1.5f, 2, 1.5f, 1};
  for (float x : expected) {
    t.engine.tick(kQuarter);
    EXPECT_EQ(button.transform().localScale().x, x);
  }
  EXPECT_EQ(tween.completedPasses(), 4);
  EXPECT_TRUE(tween.isPlaying());
}

TEST(Tween, AFiniteYoyoEndsOnItsStartValueAndCallsBack) {
  TestEngine t;
  auto& hand = t.engine.createObject("Hand");
  hand.transform().setLocalPosition({0, 10, 0});
  int completions = 0;
  auto& tween = Tween::start(hand, {.property = TweenProperty::LocalPosition,
                                    .to = {0, 30, 0},
                                    .duration = 0.5f,
                                    .loops = 2,
                                    .loop = TweenLoop::Yoyo,
                                    .onComplete = [&] { ++completions; }});
  t.run(1, kQuarter);
  // Halfway through the first pass the default ease gives 0.75, so y is 10 + 0.75 * 20 = 25.
  EXPECT_EQ(hand.transform().localPosition().y, 25.f);
  t.run(3, kQuarter);
  // The second pass runs backwards, so the tween ends on 10 and not on its target of 30.
  EXPECT_EQ(hand.transform().localPosition().y, 10.f);
  // The callback belongs to the whole tween, not to each of its two passes.
  EXPECT_EQ(completions, 1);
  (void)tween;  // destroyed with its completion
}

/// Starts a linear one-second rise of its object at its second fixed step.
struct StartsInFixedStep : engine::Component {
  int steps = 0;
  // Negative until the tween has started, which the test uses to skip the frames before that.
  double startedAt = -1;
  void onFixedStep() override {
    // Lets exactly one step through, so only one tween is ever started.
    if (++steps != 2) return;
    // Read inside the step, because this is the moment the tween is expected to count from.
    startedAt = engine::time().time();
    Tween::start(object(), {.property = TweenProperty::PositionY,
                            .to = {0, 1, 0},
                            .duration = 1,
                            .ease = Ease::Linear});
  }
};

TEST(Tween, ATweenStartedInAFixedStepCountsFromThatStep) {
  TestEngine t;
  auto& starter = t.engine.createObject("Aircraft").addComponent<StartsInFixedStep>();
  // Thirty frames are half a second, so the one-second tween never finishes within the loop.
  for (int frame = 0; frame < 30; ++frame) {
    t.engine.tick(1.0 / 60);
    if (starter.startedAt < 0) continue;
    double sinceStart = t.engine.time().time() - starter.startedAt;
    // Rising one unit in one second linearly, the height equals the seconds since the start. A
    // tween that counted only from the following frame would lag behind by more than the
    // tolerance.
    EXPECT_NEAR(starter.object().transform().position().y, sinceStart, 1e-5) << frame;
  }
}

TEST(Tween, TimeSwitchedOffDoesNotCount) {
  TestEngine t;
  auto& panel = t.engine.createObject("Panel");
  Tween::start(panel, {.to = {4, 0, 0}, .duration = 1, .ease = Ease::Linear});
  t.run(1, kQuarter);
  panel.setActive(false);
  t.run(4, kQuarter);
  panel.setActive(true);
  t.run(1, kQuarter);
  // Only the two frames with the panel on count: 0.5 of the way to 4 is 2. Had the second spent
  // switched off counted too, the tween would be finished at 4.
  EXPECT_EQ(panel.transform().position().x, 2.f);
}

TEST(Tween, CompleteKillAndRestart) {
  TestEngine t;
  auto& hand = t.engine.createObject("Hand");
  hand.transform().setPosition({1, 0, 0});
  // Added as a component and not through a helper, so it stays on the object after completing and
  // can be restarted.
  auto& tween = hand.addComponent<Tween>();
  tween.settings = {.to = {5, 0, 0}, .duration = 1, .ease = Ease::Linear};

  tween.play();
  t.run(1, kQuarter);
  // Jumps to the end value at once, with no frame run in between.
  tween.complete();
  EXPECT_EQ(hand.transform().position().x, 5.f);
  EXPECT_TRUE(tween.isComplete());
  tween.play();
  t.run(1, kQuarter);
  EXPECT_EQ(hand.transform().position().x, 5.f) << "a completed tween does not play again";

  tween.restart();
  // The start value is the x of 1 the object had when the tween first played, and it is written
  // back before any frame runs.
  EXPECT_EQ(hand.transform().position().x, 1.f) << "restart goes back to the start value";
  t.run(1, kQuarter);
  EXPECT_EQ(hand.transform().position().x, 2.f);
  tween.kill();
  // Killing leaves the object where it is, at 1 + 0.25 * 4 = 2, and these frames must not move it.
  t.run(4, kQuarter);
  EXPECT_EQ(hand.transform().position().x, 2.f);
  EXPECT_TRUE(tween.isKilled());
}

TEST(Tween, ASceneTweenPlaysOnStartAfterItsDelay) {
  TestEngine t;
  auto& hand = t.engine.createObject("ThrottleHand");
  auto& tween = hand.addComponent<Tween>();
  tween.settings = {
      .to = {0, 2, 0}, .duration = 0.5f, .ease = Ease::Linear, .delay = 0.5f, .playOnStart = true};
  // A frame of zero length lets the tween start without using up any of its delay.
  t.engine.tick(0);
  t.run(2, kQuarter);
  // Half a second only uses up the delay. The next quarter is half of the duration, giving 0.5 * 2
  // = 1.
  EXPECT_EQ(hand.transform().position().y, 0.f);
  t.run(1, kQuarter);
  EXPECT_EQ(hand.transform().position().y, 1.f);
}

TEST(Tween, ACustomTweenMovesWhateverItsAccessorsReach) {
  TestEngine t;
  // The accessors capture this by reference, so it has to exist for as long as the tween plays.
  struct Rect {
    Vector3 anchored{100, 50, 0};
  } rect;
  auto& hand = t.engine.createObject("Hand");
  Tween::start(hand, {.property = TweenProperty::Custom,
                      .to = {100, 80, 0},
                      .duration = 1,
                      .ease = Ease::Linear,
                      .snapping = true,
                      .read = [&] { return rect.anchored; },
                      .write = [&](Vector3 v) { rect.anchored = v; }});
  // A tenth of the way from 50 to 80 is 53. The frame length 0.1 has no exact binary form, so
  // snapping is what makes an exact comparison possible.
  t.run(1, 0.1);
  EXPECT_EQ(rect.anchored, (Vector3{100, 53, 0})) << "snapped to whole units";
  t.run(4, kQuarter);
  EXPECT_EQ(rect.anchored, (Vector3{100, 80, 0}));
}

TEST(Tween, AUiTweenMovesAndScalesTheRectOfItsObject) {
  TestEngine t;
  auto& hand = t.engine.createObject("Hand");
  auto& rect = hand.addComponent<engine::UiRect>();
  rect.setPosition({10, 20});
  Tween::start(hand, {.property = TweenProperty::UiPosition, .to = {30, 60, 0}, .duration = 1});
  // A second tween on the same object, with its own property and duration, runs beside the first.
  Tween::start(hand, {.property = TweenProperty::UiScale, .to = {2, 3, 1}, .duration = 0.5f});
  t.run(2, kQuarter);
  EXPECT_EQ(rect.scale(), (engine::Vector2{2, 3}));
  // The position is halfway in time and so 0.75 of the way: 10 + 15 = 25 and 20 + 30 = 50.
  EXPECT_EQ(rect.position(), (engine::Vector2{25, 50}));
  t.run(2, kQuarter);
  EXPECT_EQ(rect.position(), (engine::Vector2{30, 60}));
}

TEST(Tween, AUiTweenOnAnObjectWithoutARectIsAContentError) {
  TestEngine t;
  auto& bare = t.engine.createObject("Bare");
  auto& tween = bare.addComponent<Tween>();
  tween.settings = {.property = TweenProperty::UiScale, .to = {2, 2, 1}, .playOnStart = true};
  // Several frames run, yet a single error is expected, because the failed start kills the tween.
  t.run(3, kQuarter);
  auto errors = t.logSink->texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  // The whole text is compared, so rewording the message or its prefix means changing this line
  // too.
  EXPECT_EQ(errors[0], "Tween on Bare: onStart: Tween on Bare: a UI tween needs a UiRect on Bare");
  EXPECT_TRUE(tween.isKilled());
}

TEST(Tween, ATargetThatIsGoneIsReportedOnceAndEndsTheTween) {
  TestEngine t;
  auto& mover = t.engine.createObject("Mover").addComponent<Tween>();
  auto& target = t.engine.createObject("Target");
  // The tween sits on Mover but moves Target, so it outlives the object it moves.
  mover.target = target;
  mover.settings = {.to = {0, 9, 0}, .duration = 1};
  mover.play();
  t.run(1, kQuarter);
  EXPECT_GT(target.transform().position().y, 0.f);
  t.engine.destroy(target);
  // The tween has time left and would need its target in these frames; one report must be enough
  // to end it.
  t.run(4, kQuarter);
  auto errors = t.logSink->texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("field target of Tween on Mover"), std::string::npos) << errors[0];
  EXPECT_TRUE(mover.isKilled());
}

}  // namespace
