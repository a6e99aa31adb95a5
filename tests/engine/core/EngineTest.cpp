/*
 * Pins down the order in which the engine calls components and what happens when the set of
 * components changes during a frame. Probes write "label:callback" lines through the global
 * gJournal into the fixture's journal; a test builds objects, ticks the TestEngine by a chosen
 * time and compares what take() hands back. A tick of 0 runs start, frame and late callbacks
 * without a fixed step. Small helper components throw, spawn, switch or wake others from inside
 * onFrame, so that the walk over components is changed while it is under way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "support/TestEngine.h"

using engine::Component;
using engine::LogLevel;
using engine::SceneObject;
using testing_support::TestEngine;

namespace {

/// Records every callback it receives, with its object's name.
std::vector<std::string>* gJournal = nullptr;

struct Probe : Component {
  std::string label;
  explicit Probe(std::string l = "") : label(std::move(l)) {}
  void note(const char* what) {
    // TearDown clears the pointer before the fixture's engine member is destroyed, so a callback
    // made during that destruction finds no journal and must not write.
    if (gJournal) gJournal->push_back(label + ":" + what);
  }
  void onCreate() override { note("create"); }
  void onEnable() override { note("enable"); }
  void onDisable() override { note("disable"); }
  void onStart() override { note("start"); }
  void onFixedStep() override { note("fixed"); }
  void onFrame() override { note("frame"); }
  void onLateFrame() override { note("late"); }
  void onDestroy() override { note("destroy"); }
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { gJournal = &journal; }
  void TearDown() override { gJournal = nullptr; }
  // Hands over the lines so far and leaves the journal empty, so each comparison sees just what
  // came since the previous take().
  std::vector<std::string> take() { return std::exchange(journal, {}); }

  std::vector<std::string> journal;
  TestEngine t;
};

TEST_F(EngineTest, OneFrameRunsItsPhasesInOrder) {
  t.engine.registerScene("Probe",
                         [](engine::Engine& e) { e.createObject("A").addComponent<Probe>("a"); });
  // The scene's builder runs inside this call, so create and enable are journaled before a tick;
  // start waits for the tick.
  t.engine.loadSceneNow("Probe");
  EXPECT_EQ(take(), (std::vector<std::string>{"a:create", "a:enable"}));
  t.engine.tick(0.02);
  EXPECT_EQ(take(), (std::vector<std::string>{"a:start", "a:fixed", "a:frame", "a:late"}));
}

// Every phase of one frame, each heard by a probe: the fixed step and its contact report, input,
// a component started during the step, the frame and late callbacks, a scheduled call, a
// sequence, the render, an end-of-frame sequence and a deferred destruction.
TEST_F(EngineTest, OneFrameRunsEveryPhaseInTheOrderTheFrameIsWritten) {
  struct Newcomer : Component {
    void onStart() override { gJournal->push_back("start"); }
  };
  struct Mortal : Component {
    void onDestroy() override {
      if (gJournal) gJournal->push_back("destroy");
    }
  };
  // Stays silent until armed, so the tick that starts everything leaves no lines. Once armed, its
  // callbacks note their phase, and some set up a later one: the step adds a Newcomer, and the
  // late callback starts the end-of-frame sequence and destroys the victim.
  struct Pilot : Component {
    bool armed = false;
    SceneObject* victim = nullptr;
    void note(const char* what) {
      if (armed) gJournal->push_back(what);
    }
    void onFixedStep() override {
      note("fixed");
      // The newcomer is not started on the spot: its "start" comes after "input" and before
      // "frame".
      if (armed) object().addComponent<Newcomer>();
    }
    void onTriggerEnter(const engine::Contact&) override { note("contact"); }
    void onStart() override {
      // Both delays of 0.01 begin in the tick of no length, so the next tick, one fixed step of
      // 0.02, carries game time past both and they fall due in the same frame.
      schedule(&Pilot::scheduled, 0.01);
      startSequence(waitGameTime());
    }
    void onFrame() override { note("frame"); }
    void scheduled() { note("scheduled"); }
    engine::Sequence waitGameTime() {
      co_await engine::WaitGameSeconds{0.01};
      note("sequence");
    }
    engine::Sequence waitEndOfFrame() {
      co_await engine::WaitEndOfFrame{};
      note("end of frame");
    }
    void onLateFrame() override {
      if (!armed) return;
      note("late");
      startSequence(waitEndOfFrame());
      // The destruction is carried out at the end of the frame, so "destroy" comes last although
      // it is asked for before the render.
      engine().destroy(*victim);
    }
  };
  struct Host : engine::EngineSystem {
    bool armed = false;
    void readInput() override {
      if (armed) gJournal->push_back("input");
    }
    void render() override {
      if (armed) gJournal->push_back("render");
    }
  } host;
  t.engine.addSystem(host);

  auto& plane = t.engine.createObject("Plane");
  plane.addComponent<engine::RigidBody>().setUseGravity(false);
  plane.addComponent<engine::BoxCollider>();
  auto& pilot = plane.addComponent<Pilot>();
  auto& gate = t.engine.createObject("Gate");
  auto& trigger = gate.addComponent<engine::BoxCollider>();
  // Neither object is moved from where it is created, and this box is large enough to overlap the
  // plane's, so the first step already reports the contact.
  trigger.setSize({10, 10, 10});
  trigger.setTrigger(true);
  pilot.victim = &t.engine.createObject("Victim");
  pilot.victim->addComponent<Mortal>();
  t.engine.tick(0);  // everything starts; no time passes, so no step is taken

  pilot.armed = host.armed = true;
  take();
  // Exactly one step's length: two steps in the tick would note "fixed" twice and add two
  // newcomers.
  t.engine.tick(t.engine.time().fixedDeltaTime());
  EXPECT_EQ(take(),
            (std::vector<std::string>{"fixed", "contact", "input", "start", "frame", "scheduled",
                                      "sequence", "late", "render", "end of frame", "destroy"}));
  // The engine belongs to the fixture and outlives the local host, so host has to be taken out
  // before the test body ends.
  t.engine.removeSystem(host);
}

TEST_F(EngineTest, EveryComponentOfALoadedSceneIsCreatedBeforeAnyStarts) {
  t.engine.registerScene("Two", [](engine::Engine& e) {
    e.createObject("A").addComponent<Probe>("a");
    auto& b = e.createObject("B");
    b.addComponent<Probe>("b1");
    b.createChild("C").addComponent<Probe>("c");
  });
  t.engine.loadSceneNow("Two");
  t.engine.tick(0);
  auto j = take();
  // Three probes give six create and enable lines and then three starts, nine in all before the
  // first frame line. The assert also keeps the indexing below within bounds.
  ASSERT_GE(j.size(), 9u);
  std::vector<std::string> firstSix(j.begin(), j.begin() + 6);
  EXPECT_EQ(firstSix, (std::vector<std::string>{"a:create", "a:enable", "b1:create", "b1:enable",
                                                "c:create", "c:enable"}));
  EXPECT_EQ(j[6], "a:start");
}

TEST_F(EngineTest, EnableAndDisableCascadeThroughChildren) {
  auto& parent = t.engine.createObject("P");
  auto& child = parent.createChild("C");
  auto& grandchild = child.createChild("G");
  grandchild.addComponent<Probe>("g");
  take();
  parent.setActive(false);
  EXPECT_FALSE(grandchild.activeInHierarchy());
  EXPECT_TRUE(grandchild.activeSelf());
  EXPECT_EQ(take(), std::vector<std::string>{"g:disable"});
  // The subtree is already disabled, so no second "g:disable" is written, and turning the parent
  // back on then stops at this child.
  child.setActive(false);
  parent.setActive(true);
  EXPECT_TRUE(take().empty()) << "the child is still off, so its subtree stays disabled";
  child.setActive(true);
  EXPECT_EQ(take(), std::vector<std::string>{"g:enable"});
}

TEST_F(EngineTest, AComponentOnAnInactiveObjectIsCreatedAtItsFirstActivation) {
  auto& object = t.engine.createObject("Off");
  object.setActive(false);
  auto& probe = object.addComponent<Probe>("p");
  t.run(3);
  EXPECT_TRUE(take().empty());
  EXPECT_FALSE(probe.isActiveAndEnabled());
  object.setActive(true);
  EXPECT_EQ(take(), (std::vector<std::string>{"p:create", "p:enable"}));
  t.engine.tick(0);
  EXPECT_EQ(take().front(), "p:start");
}

TEST_F(EngineTest, ADisabledComponentIsCreatedButNotStarted) {
  auto& object = t.engine.createObject("O");
  // The object is off while the component is added, so that the component's own switch can go off
  // before it is created. Activation then gives create without enable, and nothing more follows
  // until setEnabled(true).
  object.setActive(false);
  auto& probe = object.addComponent<Probe>("p");
  probe.setEnabled(false);
  object.setActive(true);
  t.run(2);
  EXPECT_EQ(take(), std::vector<std::string>{"p:create"});
  probe.setEnabled(true);
  t.engine.tick(0);
  EXPECT_EQ(take(), (std::vector<std::string>{"p:enable", "p:start", "p:frame", "p:late"}));
}

struct Thrower : Component {
  void onFrame() override { throw engine::ContentError("field LandingGearObj is not set"); }
};

TEST_F(EngineTest, AnErrorInOneFrameCallbackIsLoggedWithTheObjectPathAndTheNextStillRuns) {
  auto& root = t.engine.createObject("Root");
  // Made before Fine, so the error is raised earlier in the walk and "next:frame" shows that the
  // walk went on.
  root.createChild("Broken").addComponent<Thrower>();
  root.createChild("Fine").addComponent<Probe>("next");
  t.engine.tick(0);
  auto errors = t.logSink->texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Thrower on Root/Broken: onFrame: field LandingGearObj is not set");
  auto j = take();
  EXPECT_NE(std::find(j.begin(), j.end(), "next:frame"), j.end());
}

// get() gives a null pointer for a target that is unset or gone, while -> throws an error naming
// the field. sawNull is recorded first because the use after it may leave the callback.
struct UsesRef : Component {
  engine::Ref<SceneObject> target{this, "target"};
  bool sawNull = false;
  void onFrame() override {
    sawNull = target.get() == nullptr;
    target->setName("touched");
  }
};

TEST_F(EngineTest, ACheckedReferenceNamesTheFieldWhenUnsetAndWhenItsTargetIsGone) {
  auto& holder = t.engine.createObject("Holder").addComponent<UsesRef>();
  t.engine.tick(0);
  EXPECT_TRUE(t.logSink->contains(
      LogLevel::Error, "UsesRef on Holder: onFrame: field target of UsesRef on Holder is not set"));

  auto& victim = t.engine.createObject("Victim");
  holder.target = victim;
  t.engine.tick(0);
  EXPECT_EQ(victim.name(), "touched");
  t.engine.destroy(victim);
  t.engine.tick(0);  // destroyed at the end of this frame
  t.logSink->clear();
  t.engine.tick(0);
  EXPECT_TRUE(holder.sawNull);
  EXPECT_TRUE(t.logSink->contains(
      LogLevel::Error, "field target of UsesRef on Holder refers to an object that was destroyed"));
}

// Acts in its first frame only: it makes a new object and asks for its own destruction while the
// frame walk is standing on it.
struct Spawner : Component {
  int frames = 0;
  void onFrame() override {
    ++frames;
    if (frames == 1) {
      object().engine().createObject("Spawned").addComponent<Probe>("spawned");
      object().engine().destroy(object());
    }
  }
};

TEST_F(EngineTest, ObjectsMadeOrDestroyedDuringAWalkTakeEffectAfterIt) {
  t.engine.createObject("A").addComponent<Probe>("a");
  auto& spawner = t.engine.createObject("S").addComponent<Spawner>();
  // A Ref without owner or field name serves as a plain watch: it turns false once its target is
  // destroyed, when the plain reference spawner can no longer be used.
  engine::Ref<Spawner> watch;
  watch = spawner;
  t.engine.createObject("Z").addComponent<Probe>("z");
  t.engine.tick(0);
  auto j = take();
  // The spawned probe is created at once but gets no frame in the walk that made it.
  EXPECT_EQ(std::count(j.begin(), j.end(), "spawned:frame"), 0);
  EXPECT_EQ(std::count(j.begin(), j.end(), "z:frame"), 1) << "the walk goes on past the spawner";
  EXPECT_FALSE(watch) << "destroyed at the end of the frame";
  t.engine.tick(0);
  j = take();
  EXPECT_EQ(std::count(j.begin(), j.end(), "spawned:frame"), 1);
  EXPECT_EQ(t.engine.find("S"), nullptr);
}

/// Switches other components on and off from its frame callback, once armed.
struct Switcher : Component {
  std::vector<Component*> on, off;
  void onFrame() override {
    for (Component* c : on)
      c->setEnabled(true);
    for (Component* c : off)
      c->setEnabled(false);
    on.clear();
    off.clear();
  }
};

// The frame walk visits only components that can run, yet a switch made mid-walk acts as if it
// went past every component in attach order: one switched on further along runs this frame, one
// behind waits for the next, and one switched off further along is skipped.
TEST_F(EngineTest, ComponentsSwitchedDuringAWalkRunOrWaitByTheirPlaceInAttachOrder) {
  // The order of these four creations is the attach order on which the expectations rest.
  auto& behind = t.engine.createObject("B").addComponent<Probe>("behind");
  auto& switcher = t.engine.createObject("S").addComponent<Switcher>();
  auto& ahead = t.engine.createObject("A").addComponent<Probe>("ahead");
  auto& stopped = t.engine.createObject("X").addComponent<Probe>("stopped");
  t.engine.tick(0);
  behind.setEnabled(false);
  ahead.setEnabled(false);
  take();
  switcher.on = {&behind, &ahead};
  switcher.off = {&stopped};
  t.engine.tick(0);
  auto frames = [](const std::vector<std::string>& j) {
    std::vector<std::string> out;
    for (const auto& line : j)
      if (line.ends_with(":frame")) out.push_back(line);
    return out;
  };
  // When the switcher acts, the walk is past behind, which has to wait; ahead is still to come and
  // runs; stopped is off before its turn.
  EXPECT_EQ(frames(take()), std::vector<std::string>{"ahead:frame"});
  t.engine.tick(0);
  EXPECT_EQ(frames(take()), (std::vector<std::string>{"behind:frame", "ahead:frame"}));
}

/// Rests from frames after each frame it runs, until woken; its other callbacks go on.
struct Sleeper : Probe {
  using Probe::Probe;
  // The rest takes hold from the next walk. onLateFrame is inherited from Probe and goes on noting
  // "late" in each frame.
  void onFrame() override {
    note("frame");
    restFromFrames(true);
  }
  void wake() { restFromFrames(false); }
};

/// Wakes sleepers from its frame callback, once armed.
struct Waker : Component {
  std::vector<Sleeper*> sleepers;
  void onFrame() override {
    for (Sleeper* s : sleepers)
      s->wake();
    sleepers.clear();
  }
};

// A resting component misses frames and nothing else; woken mid-walk, it runs or waits by its
// place in attach order, as if it had been walked all along.
TEST_F(EngineTest, ARestingComponentSkipsFramesUntilWokenAndThenRunsByItsPlace) {
  auto& behind = t.engine.createObject("B").addComponent<Sleeper>("behind");
  auto& waker = t.engine.createObject("W").addComponent<Waker>();
  auto& ahead = t.engine.createObject("A").addComponent<Sleeper>("ahead");
  auto runs = [&] {
    t.engine.tick(0);
    std::vector<std::string> out;
    for (const auto& line : take())
      if (line.ends_with(":frame") || line.ends_with(":late")) out.push_back(line);
    return out;
  };
  using Lines = std::vector<std::string>;
  EXPECT_EQ(runs(), (Lines{"behind:frame", "ahead:frame", "behind:late", "ahead:late"}));
  EXPECT_EQ(runs(), (Lines{"behind:late", "ahead:late"}));
  // Switched off and on again while resting, it still rests.
  ahead.setEnabled(false);
  ahead.setEnabled(true);
  EXPECT_EQ(runs(), (Lines{"behind:late", "ahead:late"}));
  // Both are woken from the waker's place in the middle. The walk has passed behind, which runs in
  // the next frame; it has yet to reach ahead, which runs now, rests again and so is absent from
  // the frame after.
  waker.sleepers = {&behind, &ahead};
  EXPECT_EQ(runs(), (Lines{"ahead:frame", "behind:late", "ahead:late"}));
  EXPECT_EQ(runs(), (Lines{"behind:frame", "behind:late", "ahead:late"}));
}

TEST_F(EngineTest, DestructionAfterADelayCountsGameTime) {
  auto& object = t.engine.createObject("Doomed");
  engine::Ref<SceneObject> watch;
  watch = object;
  // The delay is held against game time: 5 seconds at scale 0 add nothing, 0.9 falls short of 1.0,
  // and a further 0.2 makes 1.1.
  t.engine.destroy(object, 1.0);
  t.engine.time().setTimeScale(0);
  t.runFor(5);
  EXPECT_TRUE(watch) << "no game time passes at time scale 0";
  t.engine.time().setTimeScale(1);
  t.runFor(0.9);
  EXPECT_TRUE(watch);
  t.runFor(0.2);
  EXPECT_FALSE(watch);
}

TEST_F(EngineTest, ASceneLoadReplacesTheSceneAndKeepsSurvivors) {
  t.engine.registerScene("First", [](engine::Engine& e) {
    e.createObject("Stays").addComponent<Probe>("stays");
    e.createObject("Goes").addComponent<Probe>("goes");
  });
  t.engine.registerScene(
      "Second", [](engine::Engine& e) { e.createObject("New").addComponent<Probe>("new"); });
  t.engine.loadSceneNow("First");
  t.engine.find("Stays")->keepAcrossScenes();
  t.engine.tick(0);
  take();

  t.engine.loadScene(1);  // by build position
  EXPECT_NE(t.engine.find("Goes"), nullptr) << "the load waits for the end of the frame";
  t.engine.tick(0);
  auto j = take();
  EXPECT_EQ(t.engine.scene().name(), "Second");
  EXPECT_EQ(t.engine.scene().buildIndex(), 1);
  EXPECT_EQ(t.engine.find("Goes"), nullptr);
  EXPECT_NE(t.engine.find("Stays"), nullptr);
  EXPECT_NE(t.engine.find("New"), nullptr);
  EXPECT_NE(std::find(j.begin(), j.end(), "goes:destroy"), j.end());
  EXPECT_EQ(std::find(j.begin(), j.end(), "stays:destroy"), j.end());

  // The reload replaces New by another New instead of adding one, so together with Stays there are
  // still two roots.
  t.engine.loadScene(t.engine.scene().buildIndex());  // a reload by build position
  t.engine.tick(0);
  EXPECT_NE(t.engine.find("New"), nullptr);
  EXPECT_EQ(t.engine.roots().size(), 2u);

  t.engine.loadScene("Nowhere");
  EXPECT_TRUE(t.logSink->contains(LogLevel::Error, "scene \"Nowhere\" is not in the build"));
}

TEST_F(EngineTest, ALoadAskedForBetweenFramesComesBeforeTheNextFrameSimulatesTheOldScene) {
  t.engine.registerScene(
      "Old", [](engine::Engine& e) { e.createObject("Old").addComponent<Probe>("old"); });
  t.engine.registerScene(
      "New", [](engine::Engine& e) { e.createObject("New").addComponent<Probe>("new"); });
  t.engine.loadSceneNow("Old");
  t.engine.tick(0);
  take();

  t.engine.loadScene("New");  // as a host's press does, outside every frame
  // The pending load is carried out before this tick simulates, so its 0.1 seconds, enough for
  // fixed steps of 0.02, pass in the new scene and the old probe hears no step, frame or late
  // callback.
  t.engine.tick(0.1);
  auto j = take();
  for (const char* late : {"old:fixed", "old:frame", "old:late"})
    EXPECT_EQ(std::find(j.begin(), j.end(), late), j.end()) << late;
  EXPECT_NE(std::find(j.begin(), j.end(), "new:fixed"), j.end());
  EXPECT_EQ(t.engine.scene().name(), "New");
}

}  // namespace
