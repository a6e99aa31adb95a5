/*
 * Exercises the two ways a component delays work: calls scheduled by member function and coroutine
 * sequences that wait on game time, real time, frames or a condition. Timed appends a word to
 * events at each point reached, so the tests let time pass with tick, run or runFor and compare
 * the list. They also cover how waiting work ends: by cancelling, destruction, deactivation or an
 * error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scheduler.h"
#include "support/TestEngine.h"

using engine::Sequence;
using testing_support::TestEngine;

namespace {

struct Timed : engine::Component {
  std::vector<std::string> events;
  bool flag = false;

  void Ping() { events.push_back("ping"); }
  void Pong() { events.push_back("pong"); }

  Sequence gameWait() {
    co_await engine::WaitGameSeconds{1.0};
    events.push_back("game");
  }
  Sequence realWait() {
    co_await engine::WaitRealSeconds{1.0};
    events.push_back("real");
  }
  Sequence untilFlag() {
    co_await engine::WaitUntil{[this] { return flag; }};
    events.push_back("flag");
  }
  Sequence frames() {
    events.push_back("frame0");
    co_await engine::WaitNextFrame{};
    events.push_back("frame1");
    co_await engine::WaitEndOfFrame{};
    events.push_back("end1");
  }
  Sequence stopsItself() {
    co_await engine::WaitNextFrame{};
    object().setActive(false);
    events.push_back("after switch-off");  // the body runs on to its next wait
    // The switch-off ends the sequence at this wait, so the line after it is not reached.
    co_await engine::WaitNextFrame{};
    events.push_back("never");
  }
  Sequence untilBigCondition() {
    // More captures than fit inside the function object's own storage.
    const bool* a = &flag;
    const bool* b = &flag;
    const bool* c = &flag;
    co_await engine::WaitUntil{[a, b, c] { return *a && *b && *c; }};
    events.push_back("big");
  }
  Sequence throws() {
    co_await engine::WaitNextFrame{};
    throw std::runtime_error("sequence broke");
  }
};

// The members are built in the order they are declared, so the engine has to stand first: object
// and timed are made from it.
struct SchedulerTest : ::testing::Test {
  TestEngine t;
  engine::SceneObject& object = t.engine.createObject("Timer");
  Timed& timed = object.addComponent<Timed>();
};

TEST_F(SchedulerTest, GameTimeWaitsStandStillAtTimeScaleZeroWhileRealTimeWaitsElapse) {
  t.engine.time().setTimeScale(0);
  timed.startSequence(timed.gameWait());
  timed.startSequence(timed.realWait());
  // 1.1 real seconds pass the real wait of 1.0 while game time stays at 0. The second run adds 1.1
  // game seconds and releases the other wait.
  t.runFor(1.1);
  EXPECT_EQ(timed.events, std::vector<std::string>{"real"});
  t.engine.time().setTimeScale(1);
  t.runFor(1.1);
  EXPECT_EQ(timed.events, (std::vector<std::string>{"real", "game"}));
  EXPECT_EQ(t.engine.scheduler().runningSequences(), 0u);
}

TEST_F(SchedulerTest, AScheduledCallAtTimeScaleZeroWaits) {
  timed.schedule(&Timed::Ping, 2.0);
  t.runFor(1.0);
  t.engine.time().setTimeScale(0);
  t.runFor(10.0);
  EXPECT_TRUE(timed.events.empty());
  EXPECT_TRUE(timed.isScheduled(&Timed::Ping));
  t.engine.time().setTimeScale(1);
  // 1.0 game second had passed before the pause, so 1.05 more makes 2.05 and crosses the 2.0 at
  // which the call falls due.
  t.runFor(1.05);
  EXPECT_EQ(timed.events, std::vector<std::string>{"ping"});
}

TEST_F(SchedulerTest, ScheduledCallsRunInTheOrderTheyFallDueAndCanBeCancelled) {
  timed.schedule(&Timed::Pong, 0.5);
  timed.schedule(&Timed::Ping, 0.25);
  timed.schedule(&Timed::Ping, 0.75);
  // At 0.6 the calls due at 0.25 and 0.5 have run, in that order and not in the order of
  // scheduling. Cancelling then removes the one due at 0.75, so the next second adds nothing.
  t.runFor(0.6);
  timed.cancelScheduled(&Timed::Ping);
  t.runFor(1.0);
  EXPECT_EQ(timed.events, (std::vector<std::string>{"ping", "pong"}));
}

TEST_F(SchedulerTest, AScheduledCallOfADestroyedComponentNeverRuns) {
  timed.schedule(&Timed::Ping, 0.1);
  t.engine.destroy(object);
  t.runFor(1.0);
  // The component is gone with its object and its events can no longer be read, so the check is
  // that nothing was logged.
  EXPECT_TRUE(t.logSink->lines().empty());
}

TEST_F(SchedulerTest, ConditionsAndFrameWaits) {
  timed.startSequence(timed.untilFlag());
  timed.startSequence(timed.frames());
  EXPECT_EQ(timed.events, std::vector<std::string>{"frame0"});
  // One tick resumes the sequence twice: the next-frame wait ends in it, and the end-of-frame wait
  // that follows is met in the same frame.
  t.engine.tick(0.01);
  EXPECT_EQ(timed.events, (std::vector<std::string>{"frame0", "frame1", "end1"}));
  timed.startSequence(timed.untilBigCondition());
  timed.flag = true;
  t.engine.tick(0.01);
  EXPECT_EQ(timed.events.back(), "big");
  EXPECT_EQ(timed.events.end()[-2], "flag");
}

TEST_F(SchedulerTest, ASequenceEndsWhenItsObjectIsDeactivated) {
  timed.startSequence(timed.realWait());
  t.runFor(0.5);
  object.setActive(false);
  object.setActive(true);
  // Half a second before the switch-off and one after it would be enough for the 1.0 wait, yet
  // switching the object on again does not bring the sequence back.
  t.runFor(1.0);
  EXPECT_TRUE(timed.events.empty());

  timed.startSequence(timed.stopsItself());
  t.run(3);
  EXPECT_EQ(timed.events, std::vector<std::string>{"after switch-off"});
  EXPECT_EQ(t.engine.scheduler().runningSequences(), 0u);
}

TEST_F(SchedulerTest, ASequenceCannotStartOnAnInactiveObject) {
  object.setActive(false);
  // The refused start returns 0 in place of a sequence's number.
  EXPECT_EQ(timed.startSequence(timed.realWait()), 0u);
  EXPECT_TRUE(t.logSink->contains(engine::LogLevel::Error, "cannot start on an inactive object"));
}

TEST_F(SchedulerTest, AnErrorInASequenceIsLoggedAndEndsIt) {
  timed.startSequence(timed.throws());
  t.run(2);
  EXPECT_TRUE(t.logSink->contains(engine::LogLevel::Error,
                                  "Timed on Timer: a timed sequence: sequence broke"));
  EXPECT_EQ(t.engine.scheduler().runningSequences(), 0u);
}

}  // namespace
