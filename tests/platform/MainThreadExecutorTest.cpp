/*
 * Checks when work handed to the executor runs, measured against the engine's frame phases, the
 * real clock and the thread that posted it. Time moves only through tick(), and posted actions run
 * inside those calls. Each action leaves its trace in a captured variable, which the test compares
 * after the tick.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/MainThreadExecutor.h"
#include "support/TestEngine.h"

using platform::MainThreadExecutor;
using testing_support::TestEngine;

namespace {

// Records the frame phases it sees, and posts from the one it is told to.
struct Probe : engine::Component {
  std::vector<std::string>* events = nullptr;
  MainThreadExecutor* executor = nullptr;
  bool postFromFixedStep = false;
  bool postFromFrame = false;

  void onFixedStep() override {
    // The exchange clears the flag as it reads it, so one request posts once even if a tick holds
    // several fixed steps.
    if (std::exchange(postFromFixedStep, false))
      executor->post([this] { events->push_back("action"); });
  }
  void onFrame() override {
    events->push_back("frame " + std::to_string(engine().time().frameCount()));
    if (std::exchange(postFromFrame, false))
      executor->post([this] { events->push_back("action"); });
  }
};

// Member order matters: the executor is built from the engine, and the probe's initialiser takes
// the addresses of the executor and the event list.
struct MainThreadExecutorTest : ::testing::Test {
  TestEngine t;
  MainThreadExecutor executor{t.engine};
  std::vector<std::string> events;
  Probe& probe = [this]() -> Probe& {
    Probe& p = t.engine.createObject("Probe").addComponent<Probe>();
    p.events = &events;
    p.executor = &executor;
    return p;
  }();
};

TEST_F(MainThreadExecutorTest, AnActionRunsInTheFirstInputPhaseAfterItWasPosted) {
  t.engine.tick(0.02);  // starts the probe
  events.clear();

  // Frame 1 posts after its own input phase has passed, so the action waits for frame 2 and runs
  // there before onFrame.
  probe.postFromFrame = true;
  t.engine.tick(0.02);
  t.engine.tick(0.02);
  EXPECT_EQ(events, (std::vector<std::string>{"frame 1", "action", "frame 2"}));

  // The fixed steps come before the input phase of their frame.
  events.clear();
  probe.postFromFixedStep = true;
  t.engine.tick(0.02);
  EXPECT_EQ(events, (std::vector<std::string>{"action", "frame 3"}));
}

TEST_F(MainThreadExecutorTest, DelayedActionsRunInTheOrderTheyFallDueOnTheRealClock) {
  t.engine.time().setTimeScale(0);  // the real clock runs on while the game is paused
  std::vector<std::string> order;
  executor.postAfter(0.3, [&] { order.push_back("0.3 s"); });
  executor.postAfter(0.1, [&] { order.push_back("0.1 s"); });
  executor.post([&] { order.push_back("next frame"); });
  executor.postAfter(0.1, [&] { order.push_back("0.1 s, posted later"); });

  // The four ticks bring the real clock to 0.05, 0.12, 0.22 and 0.32 s. Both 0.1 s actions
  // therefore fall due in the second tick, in posting order, and the 0.3 s action only in the
  // fourth.
  t.engine.tick(0.05);
  EXPECT_EQ(order, std::vector<std::string>{"next frame"});
  t.engine.tick(0.07);
  EXPECT_EQ(order.size(), 3u);
  t.engine.tick(0.1);
  EXPECT_EQ(order.size(), 3u);
  t.engine.tick(0.1);
  EXPECT_EQ(order,
            (std::vector<std::string>{"next frame", "0.1 s", "0.1 s, posted later", "0.3 s"}));
  EXPECT_EQ(executor.pending(), 0u);
}

TEST_F(MainThreadExecutorTest, WorkPostedByAnActionWaitsAFrameAndAThrowingActionIsLogged) {
  std::vector<std::string> order;
  executor.post([&] {
    order.push_back("first");
    executor.post([&] { order.push_back("posted by first"); });
  });
  // The label given here becomes part of the error line, and the throw must not keep the action
  // behind it from running.
  executor.post([] { throw std::runtime_error("no such ad"); }, "rewarded closed");
  executor.post([&] { order.push_back("after the throw"); });

  t.engine.tick(0.02);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "after the throw"}));
  EXPECT_EQ(t.logSink->texts(engine::LogLevel::Error),
            std::vector<std::string>{"main-thread rewarded closed: no such ad"});
  t.engine.tick(0.02);
  EXPECT_EQ(order.back(), "posted by first");
}

TEST_F(MainThreadExecutorTest, ActionsPostedFromAnotherThreadRunOnTheMainThread) {
  std::thread::id ranOn;
  std::thread poster([&] { executor.post([&] { ranOn = std::this_thread::get_id(); }); });
  // Joining first guarantees that the action is queued before the tick that should run it.
  poster.join();
  t.engine.tick(0.02);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

}  // namespace
