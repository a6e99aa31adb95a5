/*
 * Checks what happens to the aircraft and the mission when it touches tagged objects, either as
 * trigger zones or as solid contacts. Most tests call the rule methods directly with a hand-made
 * contact and then read the results: the object's own state, the HUD pop-ups, the cargo models,
 * the path index, the clock and the flow's failure and completion counts. A few let physics
 * produce the contacts instead. Rules change the scene for good, so loops over cases load a fresh
 * one with `fly` on each pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ContentError.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/missions/AnimatedTarget.h"
#include "game/missions/CollisionCheck.h"
#include "game/missions/LevelTestScene.h"
#include "game/missions/TriggerRule.h"
#include "game/progress/GameData.h"
#include "support/heap/HeapCounter.h"

using engine::Contact;
using engine::SceneObject;
using game::GameData;
using missions_test::LevelTestScene;
using missions_test::MarkedObject;
using missions_test::MarkerRemoved;

namespace {

// Indices into TestAircraft::cargo.
enum Cargo { kPlow, kMagnet, kHumvee, kFuelUnit, kBatteries, kMedicalbox, kPesticides, kNone };

// Wraps the level scene with short accessors. They look things up on each call and return the
// current scene's objects, so they stay valid across `fly`; references a test took before it do
// not.
class CollisionCheckTest : public ::testing::Test {
 protected:
  CollisionCheckTest() { fly(3); }
  ~CollisionCheckTest() override {
    GameData::CurrentMission = 0;
    GameData::CurrentAircraft = 0;
  }

  /// A fresh game scene for `mission`, with aircraft 0, after its first frame.
  void fly(int mission) {
    GameData::CurrentMission = mission;
    GameData::CurrentAircraft = 0;
    scene.load();
  }

  game::CollisionCheck& rules() { return scene.rulesOfPlane(); }
  flight_test::TestAircraft& plane() { return scene.plane(); }
  game::GUIManager& hud() { return *scene.hud->hud; }
  SceneObject& touch(const std::string& tag) { return MarkedObject(scene.engine, tag); }
  // Only the other object is filled in, which is all the rules need for the calls made here.
  static Contact with(SceneObject& o) {
    Contact contact;
    contact.other = &o;
    return contact;
  }

  // A crash and a drowning are told apart by which model is on: the broken body here, the water
  // splash below. Both count as a failure.
  bool blasted() { return plane().fracturedBody->activeSelf(); }
  bool drowned() { return plane().waterSplash->activeSelf(); }
  int failures() { return scene.flow->failures; }
  int completions() { return scene.flow->completions; }
  std::vector<bool> cargo() {
    std::vector<bool> on;
    for (SceneObject* c : plane().cargo)
      on.push_back(c->activeSelf());
    return on;
  }
  // `kNone` lies one past the last cargo model, so it must not be used as an index.
  void carry(Cargo c) {
    if (c != kNone) plane().cargo[c]->setActive(true);
  }
  // The rules take the gear state from the HUD's gear image: enabled means down.
  void gearDown(bool down) { scene.hud->gearImage->setEnabled(down); }
  /// The flight model's forward speed, as its next step measures it.
  void flyAt(float forwardSpeed) {
    // With no rotation the aircraft's forward axis is world z, so the velocity set below is
    // exactly its forward speed. `Move` with zero input then makes the flight model measure it,
    // without a physics step that could change it.
    plane().setRotation(engine::Quaternion::identity());
    plane().body->setVelocity({0, 0, forwardSpeed});
    plane().plane->Move(0, 0, 0, 0, false);
    ASSERT_EQ(plane().plane->ForwardSpeed(), forwardSpeed);
  }

  LevelTestScene scene;
};

TEST_F(CollisionCheckTest, ACheckpointIsPassedAndTheNextOneOpens) {
  missions_test::TestLevel& level = scene.level();
  SceneObject& first = *level.checkpoints[0];
  ASSERT_TRUE(first.activeSelf());

  // Called directly, with no frame in between, so all the effects checked below happen within this
  // one call.
  rules().onTriggerEnter(with(first));
  EXPECT_FALSE(first.activeSelf());
  EXPECT_TRUE(MarkerRemoved(first));
  EXPECT_TRUE(hud().checkText->activeSelf());
  EXPECT_EQ(level.sound->playCount(), 1);
  // Index 0 was open at the start; passing it makes 1 the current one, switches that checkpoint on
  // and shows its instruction.
  EXPECT_EQ(level.path->index, 1);
  EXPECT_TRUE(level.checkpoints[1]->activeSelf());
  EXPECT_EQ(scene.hud->instruction->text(), missions_test::Instruction(3, 1));

  // The pop-up goes after 1.5 s of game time.
  scene.t.runFor(1.4);
  EXPECT_TRUE(hud().checkText->activeSelf());
  // Together with the 1.4 s before, this makes 1.55 s, just past the pop-up's time.
  scene.t.runFor(0.15);
  EXPECT_FALSE(hud().checkText->activeSelf());
  EXPECT_EQ(failures(), 0);
  EXPECT_TRUE(scene.errors().empty());
}

TEST_F(CollisionCheckTest, FlyingThroughTheOpenCheckpointsWalksThePath) {
  // A real flight: the aircraft's collider crosses the checkpoint triggers in turn.
  plane().setPosition({0, 100, 30});
  // At 40 units a second, two seconds cover roughly 80 units from z 30, enough for two checkpoints
  // but not for the third.
  plane().body->setVelocity({0, 0, 40});
  scene.t.runFor(2);
  missions_test::TestLevel& level = scene.level();
  EXPECT_EQ(level.path->index, 2);
  EXPECT_FALSE(level.checkpoints[0]->activeSelf());
  EXPECT_FALSE(level.checkpoints[1]->activeSelf());
  EXPECT_TRUE(level.checkpoints[2]->activeSelf());
  EXPECT_EQ(level.sound->playCount(), 2);
  EXPECT_EQ(failures(), 0);
  EXPECT_TRUE(scene.errors().empty());
}

TEST_F(CollisionCheckTest, ATargetBreaksCountsAndPlaysItsMissionsHitSound) {
  struct Case {
    int mission;
    bool levelSound;  // mission 1 plays its own level sound instead of the target-hit sound
    const char* counter;
  };
  // Outside the counting missions the HUD's total stays -1, so the count never completes.
  for (Case c : {Case{3, false, "0/-1"}, Case{1, true, "1/5"}}) {
    SCOPED_TRACE(c.mission);
    fly(c.mission);
    SceneObject& target = touch("Target");
    SceneObject& breakAnimation = target.createChild("Break");
    // Starts off so that the check after the hit can show that the rule switched it on.
    breakAnimation.setActive(false);
    target.addComponent<game::AnimatedTarget>().AnimTarget = breakAnimation;
    // This handle reads as null once the object is destroyed, whereas the plain reference would
    // dangle. The timing checks below rely on that.
    engine::Ref<SceneObject> animation{nullptr, "animation"};
    animation = breakAnimation;

    rules().onTriggerEnter(with(target));
    EXPECT_FALSE(target.activeSelf());
    EXPECT_TRUE(MarkerRemoved(target));
    EXPECT_TRUE(hud().Plus1Text->activeSelf());
    // Mission 1's own level sound is read in both cases: it plays once in mission 1 and stays
    // silent in mission 3, where the shared hit sound plays instead.
    EXPECT_EQ(scene.levels[1].sound->playCount(), c.levelSound ? 1 : 0);
    EXPECT_EQ(scene.targetHit->playCount(), c.levelSound ? 0 : 1);
    EXPECT_TRUE(breakAnimation.activeSelf());
    EXPECT_EQ(scene.hud->counterText->text(), c.counter);
    EXPECT_EQ(scene.level().path->index, 1);
    EXPECT_EQ(completions(), 0);

    scene.t.runFor(0.9);
    EXPECT_TRUE(animation.get());
    scene.t.runFor(0.2);
    EXPECT_FALSE(animation.get()) << "the break animation goes 1 s after the hit";
    EXPECT_TRUE(hud().Plus1Text->activeSelf());
    // The three runs add up to 1.55 s, so the pop-up has outlived the break animation, gone after
    // 1 s, and has now passed its own 1.5 s.
    scene.t.runFor(0.45);
    EXPECT_FALSE(hud().Plus1Text->activeSelf());
    EXPECT_TRUE(scene.errors().empty());
  }
}

TEST_F(CollisionCheckTest, TheFifthTargetOfACountingMissionCompletesIt) {
  fly(2);
  for (int i = 1; i <= 5; ++i) {
    SceneObject& target = touch("Target");
    // Every target needs a break animation of its own, because the rule throws when the holder is
    // missing.
    target.addComponent<game::AnimatedTarget>().AnimTarget = target.createChild("Break");
    rules().onTriggerEnter(with(target));
    // Checked after each hit, so completing early or completing again would show up: hits 1 to 4
    // give 0 and hit 5 gives 1.
    EXPECT_EQ(completions(), i == 5 ? 1 : 0) << "target " << i;
  }
  EXPECT_EQ(scene.hud->counterText->text(), "5/5");
}

TEST_F(CollisionCheckTest, PickingUpCargoHangsItsModelUnderTheAircraft) {
  struct Case {
    const char* tag;
    Cargo cargo;
  };
  // The four magnet tags share one cargo model, while the other tags each have their own.
  const Case cases[] = {
      {"Plow", kPlow},
      {"Humvee", kHumvee},
      {"FuelUnit", kFuelUnit},
      {"Battery", kBatteries},
      {"Medicalbox", kMedicalbox},
      {"MagnetHumvee", kMagnet},
      {"MagnetFuelUnit", kMagnet},
      {"MagnetBattery", kMagnet},
      {"MagnetMedicalbox", kMagnet},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    fly(3);
    SceneObject& pickUp = touch(c.tag);
    rules().onTriggerEnter(with(pickUp));

    // One entry for each real cargo model; comparing the whole list also shows that no other model
    // was switched on.
    std::vector<bool> expected(7, false);
    expected[c.cargo] = true;
    EXPECT_EQ(cargo(), expected);
    EXPECT_FALSE(pickUp.activeSelf());
    EXPECT_TRUE(MarkerRemoved(pickUp));
    EXPECT_TRUE(hud().EquippedText->activeSelf());
    EXPECT_EQ(scene.level().sound->playCount(), 1);
    EXPECT_EQ(scene.level().path->index, 1);
    scene.t.runFor(1.55);
    EXPECT_FALSE(hud().EquippedText->activeSelf());
    // Adding the two counts checks both for zero at once, since neither can go below it.
    EXPECT_EQ(failures() + completions(), 0);
    EXPECT_TRUE(scene.errors().empty());
  }
}

TEST_F(CollisionCheckTest, ADropDeliversItsOwnCargoAndCompletesTheMission) {
  struct Case {
    const char* tag;
    Cargo cargo;
  };
  const Case cases[] = {{"HumveeDrop", kHumvee},
                        {"FuelUnitDrop", kFuelUnit},
                        {"BatteryDrop", kBatteries},
                        {"MedicalboxDrop", kMedicalbox}};
  for (const Case& c : cases) {
    // Nothing checks that the cargo was picked up: a drop without it completes as well.
    for (bool carried : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.tag << (carried ? " carried" : " never picked up"));
      fly(3);
      // The magnet is hung on in every case, so there is always one model that the drop has to
      // leave alone.
      carry(kMagnet);
      if (carried) carry(c.cargo);
      SceneObject& drop = touch(c.tag);
      rules().onTriggerEnter(with(drop));

      std::vector<bool> expected(7, false);
      expected[kMagnet] = true;  // a drop switches off only its own cargo model
      EXPECT_EQ(cargo(), expected);
      EXPECT_TRUE(scene.level().addon->activeSelf());
      EXPECT_FALSE(drop.activeSelf());
      EXPECT_TRUE(MarkerRemoved(drop));
      // The clock is stopped along with the completion, as at the destination and unlike at a
      // landing.
      EXPECT_FALSE(scene.clock->isTimerON);
      EXPECT_EQ(completions(), 1);
      EXPECT_TRUE(scene.errors().empty());
    }
  }
}

TEST_F(CollisionCheckTest, TheDestinationCompletesTheMissionAndStopsTheClock) {
  // The destination has no cargo to look at; it ends the mission as soon as it is entered.
  SceneObject& destination = touch("Destination");
  rules().onTriggerEnter(with(destination));
  EXPECT_FALSE(destination.activeSelf());
  EXPECT_EQ(scene.level().sound->playCount(), 1);
  EXPECT_TRUE(MarkerRemoved(destination));
  EXPECT_FALSE(scene.clock->isTimerON);
  EXPECT_EQ(completions(), 1);
}

TEST_F(CollisionCheckTest, SprayingCompletesFourGameSecondsLaterAndNotWhilePaused) {
  for (const char* tag : {"WaterDrop", "Pesticides"}) {
    SCOPED_TRACE(tag);
    fly(3);
    SceneObject& field = touch(tag);
    // Entering starts the spray, stops the clock and hides the field at once, but the completion
    // is delayed. The field's minimap marker stays, unlike with the other pick-ups.
    rules().onTriggerEnter(with(field));
    EXPECT_TRUE(plane().cargo[kPesticides]->activeSelf());
    EXPECT_FALSE(scene.clock->isTimerON);
    EXPECT_FALSE(field.activeSelf());
    EXPECT_FALSE(MarkerRemoved(field));

    scene.t.runFor(2);
    scene.engine.time().setTimeScale(0);
    // Ten real seconds with game time stopped add nothing to the delay.
    scene.t.runFor(10);
    EXPECT_EQ(completions(), 0);
    scene.engine.time().setTimeScale(1);
    // Game time is now 2 + 1.9 = 3.9 s, just short of 4; the last 0.15 s takes it to 4.05 s.
    scene.t.runFor(1.9);
    EXPECT_EQ(completions(), 0);
    scene.t.runFor(0.15);
    EXPECT_EQ(completions(), 1);
  }
}

TEST_F(CollisionCheckTest, TheTutorialZonesRaiseItsFlagsAndStayOn) {
  SceneObject& takeOff = touch("ReadyToTakeOff");
  SceneObject& cruise = touch("ReadyToCruise");
  rules().onTriggerEnter(with(takeOff));
  // A raised flag reads -1 and an untouched one 0. Checking the other flag as well shows that each
  // zone raises its own.
  EXPECT_EQ(scene.tutorial->ReadyToTakeOff, -1);
  EXPECT_EQ(scene.tutorial->ReadyToCruise, 0);
  rules().onTriggerEnter(with(cruise));
  EXPECT_EQ(scene.tutorial->ReadyToCruise, -1);
  EXPECT_TRUE(takeOff.activeSelf());
  EXPECT_TRUE(cruise.activeSelf());
  EXPECT_EQ(failures(), 0);
}

TEST_F(CollisionCheckTest, EnteringWaterDrownsTheAircraft) {
  // Entering is enough for water. The solid-contact tests further down cover the case where the
  // contact goes on.
  rules().onTriggerEnter(with(touch("Water")));
  EXPECT_TRUE(drowned());
  EXPECT_FALSE(blasted());
  EXPECT_EQ(failures(), 1);
}

TEST_F(CollisionCheckTest, ZonesWithoutARuleOnEntryLeaveTheAircraftAlone) {
  // A landing is judged while the aircraft stays inside the zone, so entering it must change
  // nothing.
  for (const char* tag : {"Landing", "TutorialCheckpoint"}) {
    SCOPED_TRACE(tag);
    SceneObject& zone = touch(tag);
    rules().onTriggerEnter(with(zone));
    EXPECT_TRUE(zone.activeSelf());
    EXPECT_FALSE(MarkerRemoved(zone));
    EXPECT_EQ(failures() + completions(), 0);
  }
}

TEST_F(CollisionCheckTest, EveryTriggerALevelMayLayOutHasARuleThatSparesTheAircraft) {
  // The level file accepts exactly the table's level tags, so none of them may fall through
  // to the obstacle rule; the completing ones report completion, on entry or while inside.
  for (const game::TriggerRule& row : game::TriggerRule::All()) {
    // Rows that a level cannot lay out may harm the aircraft, so they are left out here.
    if (!row.inLevels) continue;
    SCOPED_TRACE(std::string(row.tag));
    fly(3);
    SceneObject& zone = touch(std::string(row.tag));
    // Needed for the target's row, whose rule throws without a break animation; the other rows
    // ignore it.
    SceneObject& breakAnimation = zone.createChild("Break");
    breakAnimation.setActive(false);
    zone.addComponent<game::AnimatedTarget>().AnimTarget = breakAnimation;
    // Standing still lets the landing zone complete, which needs a forward speed of 5 or less.
    flyAt(0);

    // Both calls are made for every tag, because some rules act on entry and the landing acts
    // while inside.
    rules().onTriggerEnter(with(zone));
    rules().onTriggerStay(with(zone));
    scene.t.runFor(4.5);  // past the spray's fall
    EXPECT_FALSE(blasted());
    EXPECT_FALSE(drowned());
    EXPECT_EQ(failures(), 0);
    // Checked in both directions: a row marked as completing must report completion, and any other
    // row must not.
    EXPECT_EQ(completions() > 0, row.completes);
    EXPECT_EQ(scene.errors(), std::vector<std::string>{});
  }
}

TEST_F(CollisionCheckTest, AnyOtherTagIsAnObstacle) {
  // Tags compare exactly: a lower-case "checkpoint" is not a checkpoint.
  for (const char* tag : {"", "Obstacle", "checkpoint", "WaterFail", "Runway "}) {
    SCOPED_TRACE(testing::Message() << '"' << tag << '"');
    fly(3);
    rules().onTriggerEnter(with(touch(tag)));
    EXPECT_TRUE(blasted());
    EXPECT_EQ(failures(), 1);
    rules().onCollisionBegin(with(touch(tag)));
    rules().onCollisionContinue(with(touch(tag)));
    // One failure each for the entry, the beginning contact and the continuing one.
    EXPECT_EQ(failures(), 3) << "every contact crashes the aircraft again";
  }
}

TEST_F(CollisionCheckTest, TheRunwayZoneToleratesOnlyThePlowAndTheSprayWithTheGearDown) {
  struct Case {
    Cargo cargo;
    bool gearDown;
    bool blasts;
  };
  // Each row gives the cargo, whether the gear is down and whether the aircraft crashes. A raised
  // gear crashes it even with no cargo or the plow; with the gear down the cargo decides, and the
  // magnet alone is already too much.
  const Case cases[] = {
      {kNone, true, false},       {kNone, false, true},    {kPlow, true, false},
      {kPesticides, true, false}, {kPlow, false, true},    {kMagnet, true, true},
      {kHumvee, true, true},      {kFuelUnit, true, true}, {kBatteries, true, true},
      {kMedicalbox, true, true},
  };
  for (const Case& c : cases) {
    // Entering and staying inside must give the same verdict, so every row runs through both
    // calls, each in a fresh scene.
    for (bool stay : {false, true}) {
      SCOPED_TRACE(testing::Message()
                   << "cargo " << c.cargo << ", gear " << (c.gearDown ? "down" : "up")
                   << (stay ? ", inside" : ", entering"));
      fly(3);
      carry(c.cargo);
      gearDown(c.gearDown);
      SceneObject& runway = touch("Runway");
      if (stay)
        rules().onTriggerStay(with(runway));
      else
        rules().onTriggerEnter(with(runway));
      EXPECT_EQ(blasted(), c.blasts);
      EXPECT_EQ(failures(), c.blasts ? 1 : 0);
    }
  }
}

TEST_F(CollisionCheckTest, ALandingCompletesOnceTheForwardSpeedIsFiveOrLess) {
  SceneObject& zone = touch("Landing");
  // Just above the limit nothing may happen, not even hiding the zone, or the later slow pass
  // could not complete.
  flyAt(5.01f);
  rules().onTriggerStay(with(zone));
  EXPECT_EQ(completions(), 0);
  EXPECT_TRUE(zone.activeSelf());

  // Exactly 5 is accepted, so the limit itself counts as slow enough.
  flyAt(5.f);
  rules().onTriggerStay(with(zone));
  EXPECT_EQ(completions(), 1);
  EXPECT_FALSE(zone.activeSelf());
  EXPECT_TRUE(scene.clock->isTimerON) << "a landing leaves the clock running";
}

TEST_F(CollisionCheckTest, StayingInsideAZoneAllocatesNothing) {
  // Reported every physics step while the aircraft is inside.
  SceneObject& landing = touch("Landing");
  SceneObject& runway = touch("Runway");
  SceneObject& other = touch("Checkpoint");
  // Well above the landing limit of 5, so the landing zone is judged a hundred times without
  // completing. The gear is not set here: a fresh scene has it down, or the runway calls would add
  // failures.
  flyAt(20);
  // Created after the zones and the speed setup, so the allocations made for those are not
  // counted.
  testing_support::HeapCounter count;
  for (int i = 0; i < 100; ++i) {
    rules().onTriggerStay(with(landing));
    rules().onTriggerStay(with(runway));
    rules().onTriggerStay(with(other));
    rules().onCollisionContinue(with(runway));
  }
  EXPECT_EQ(count.count(), 0);
  EXPECT_EQ(failures() + completions(), 0);
}

TEST_F(CollisionCheckTest, OtherZonesDoNothingWhileTheAircraftIsInside) {
  // At a standstill the landing rule would complete, so a tag wrongly treated as a landing zone
  // would show up here.
  flyAt(0);
  // Water and obstacles harm the aircraft on entry, not while it stays inside, so a single entry
  // is not punished again at each step.
  for (const char* tag : {"Checkpoint", "Obstacle", "Water", ""}) {
    SceneObject& zone = touch(tag);
    rules().onTriggerStay(with(zone));
    EXPECT_TRUE(zone.activeSelf()) << tag;
  }
  EXPECT_EQ(failures() + completions(), 0);
}

TEST_F(CollisionCheckTest, SolidContactsCrashExceptTheRunwayWithTheGearDown) {
  struct Case {
    const char* tag;
    Cargo cargo;
    bool gearDown;
    bool blasts;
  };
  // Cargo is only judged in the runway's trigger zone, not on the runway's surface.
  const Case cases[] = {
      {"Runway", kNone, true, false}, {"Runway", kHumvee, true, false},
      {"Runway", kNone, false, true}, {"Obstacle", kNone, true, true},
      {"", kNone, true, true},        {"Landing", kNone, true, true},
  };
  // Both contact calls go through the same rows, because a beginning and a continuing contact must
  // agree on these tags.
  for (const Case& c : cases) {
    for (bool continuing : {false, true}) {
      SCOPED_TRACE(testing::Message()
                   << c.tag << ", cargo " << c.cargo << ", gear " << (c.gearDown ? "down" : "up")
                   << (continuing ? ", continuing" : ", beginning"));
      fly(3);
      carry(c.cargo);
      gearDown(c.gearDown);
      SceneObject& solid = touch(c.tag);
      if (continuing)
        rules().onCollisionContinue(with(solid));
      else
        rules().onCollisionBegin(with(solid));
      EXPECT_EQ(blasted(), c.blasts);
      EXPECT_EQ(failures(), c.blasts ? 1 : 0);
      // Of the tags tested as solid contacts, water is the one that gets rewritten, so these must
      // keep theirs.
      EXPECT_EQ(solid.tag(), c.tag);
    }
  }
}

TEST_F(CollisionCheckTest, WaterDrownsThenTurnsIntoAnObstacleOnceTheContactContinues) {
  SceneObject& water = touch("Water");
  // The first contact drowns the aircraft and leaves the tag alone. The second drowns it again and
  // renames the tag, which brings the failures to 2.
  rules().onCollisionBegin(with(water));
  EXPECT_TRUE(drowned());
  EXPECT_EQ(water.tag(), "Water");
  rules().onCollisionContinue(with(water));
  EXPECT_EQ(failures(), 2);
  EXPECT_EQ(water.tag(), "WaterFail");
  EXPECT_FALSE(blasted());

  // The object now carries a tag with no rule of its own, so this contact is treated as an
  // obstacle and blasts the aircraft.
  rules().onCollisionContinue(with(water));
  EXPECT_TRUE(blasted());
  EXPECT_EQ(failures(), 3);
}

TEST_F(CollisionCheckTest, TouchingDownOnTheRunwayIsFineOnlyWithTheGearDown) {
  for (bool down : {true, false}) {
    SCOPED_TRACE(down ? "gear down" : "gear up");
    fly(3);
    gearDown(down);
    auto& runway = scene.engine.createObject("Runway");
    runway.setTag("Runway");
    runway.transform().setPosition({0, 0, 0});
    runway.addComponent<engine::BoxCollider>().setSize({40, 1, 400});
    // Starts just above the runway and sinks at 2 units a second, so the contact comes from
    // physics well within the half second.
    plane().setPosition({0, 1.2f, 0});
    plane().body->setVelocity({0, -2, 0});
    scene.t.runFor(0.5);
    EXPECT_EQ(blasted(), !down);
    // The count depends on how many steps the contact lasts, since each one crashes the aircraft
    // again, so the test asks whether there were failures and not how many.
    EXPECT_EQ(failures() > 0, !down);
  }
}

TEST_F(CollisionCheckTest, AHiddenHudLeavesTheGearAsItWas) {
  // Paused on the runway and leaving for the menu: the HUD is hidden while the game runs on
  // for the scene change. The gear stays down; a raised one is still raised.
  for (bool down : {true, false}) {
    SCOPED_TRACE(down ? "gear down" : "gear up");
    fly(3);
    gearDown(down);
    // Hiding the HUD's parent object makes the gear image inactive but leaves its own enabled flag
    // alone. The rules must read that flag, or a lowered gear would count as raised here.
    scene.hud->gameHud->setActive(false);
    auto& runway = touch("Runway");
    rules().onTriggerStay(with(runway));
    EXPECT_EQ(blasted(), !down);
    EXPECT_EQ(failures() > 0, !down);
  }
}

TEST_F(CollisionCheckTest, AMissingPieceStopsTheRuleAtThatStep) {
  // A checkpoint without its minimap marker: switched off, but no pop-up and no next checkpoint.
  SceneObject& checkpoint = scene.engine.createObject("Unmarked");
  // Made directly and not through `touch`, so the object has no minimap marker.
  checkpoint.setTag("Checkpoint");
  // No engine guard surrounds a direct call, so the content error reaches the test as an
  // exception.
  EXPECT_THROW(rules().onTriggerEnter(with(checkpoint)), engine::ContentError);
  EXPECT_FALSE(checkpoint.activeSelf());
  EXPECT_FALSE(hud().checkText->activeSelf());
  EXPECT_EQ(scene.level().path->index, 0);

  // A target without its break animation holder stops after the hit sound.
  SceneObject& target = touch("Target");
  EXPECT_THROW(rules().onTriggerEnter(with(target)), engine::ContentError);
  // The sound comes before the break animation in the rule, so it has played, but the path has not
  // moved on.
  EXPECT_EQ(scene.targetHit->playCount(), 1);
  EXPECT_EQ(scene.level().path->index, 0);
}

}  // namespace
