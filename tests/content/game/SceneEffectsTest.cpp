// The scene components the shipped scenes place, built as the game builds "Game" for each
// mission and "Menu": each sits where its level needs it and does its part when the flight gets
// there.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/AircraftData.h"
#include "content/GearModel.h"
#include "content/LevelData.h"
#include "content/SettingsData.h"
#include "content/game/GameScene.h"
#include "content/menu/MenuScene.h"
#include "engine/animation/LegacyAnimation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/effects/Light.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/ShaderGlobals.h"
#include "engine/render/RenderList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/flight/AeroplaneController.h"
#include "game/flight/GUIManager.h"
#include "game/flight/LandingGear.h"
#include "game/flight/TutorialBackupCode.h"
#include "game/missions/AnimatedTarget.h"
#include "game/missions/AnimationSpeed.h"
#include "game/missions/ControlFire.h"
#include "game/missions/MissionData.h"
#include "game/missions/MissionPath.h"
#include "game/missions/Rotate.h"
#include "game/missions/SelfRotation.h"
#include "game/missions/TriggerRule.h"
#include "game/progress/GameData.h"
#include "game/services/FullScreenAds.h"
#include "game/services/bannerDestroyer.h"
#include "platform/Platform.h"
#include "support/TestEngine.h"

namespace {

using content::GameScene;
using engine::SceneObject;

std::string dataFile(const char* name) {
  return std::string(FERNFLIGHT_DATA_DIR) + "/" + name;
}

// Takes only the ad settings from the shipped file; the other platform settings keep their
// defaults.
platform::PlatformSettings adAccount() {
  platform::PlatformSettings settings;
  settings.ads = content::SettingsData::load(dataFile("settings.json")).ads;
  return settings;
}

// Holds one engine with the shipped data for a test to fly in. The order of the members matters:
// the platform is built on the engine, so the engine must come first and is destroyed last.
struct SceneEffects : ::testing::Test {
  testing_support::TestEngine t;
  platform::Platform platform{t.engine, adAccount()};
  std::shared_ptr<GameScene> scene;
  content::LevelData::Load levels = content::LevelData::load(dataFile("levels.json"));
  content::AircraftData::Load aircraft = content::AircraftData::load(dataFile("aircraft.json"));

  SceneEffects() {
    t.engine.registerScene("Menu", [](engine::Engine&) {});
  }
  // The chosen mission and aircraft are static and outlive the fixture, so they are put back to 0
  // for whichever test runs next.
  ~SceneEffects() override {
    game::GameData::CurrentMission = 0;
    game::GameData::CurrentAircraft = 0;
  }

  // Builds the game scene for a mission and runs it for one step. The pilot flag counts only in a
  // test's first call, since the scene is registered once; later calls keep the first choice. A
  // failed check in here leaves this function but not the test that called it.
  void load(int mission, bool pilot, int chosenAircraft = 0) {
    ASSERT_TRUE(levels.ok()) << levels.error;
    ASSERT_TRUE(aircraft.ok()) << aircraft.error;
    // Registered once, as the game does (a scene's first builder is the one loaded); each
    // load builds it afresh.
    if (!scene)
      scene = GameScene::registerWith(t.engine, levels.levels, aircraft.aircraft, {.pilot = pilot});
    // Mission and aircraft must be chosen before the load, because the scene is built for them
    // during it.
    game::GameData::CurrentMission = mission;
    game::GameData::CurrentAircraft = chosenAircraft;
    t.engine.loadSceneNow(GameScene::kSceneName);
    t.run(1);
  }
  std::vector<std::string> errors() const { return t.logSink->texts(engine::LogLevel::Error); }
  // Runs whole seconds of real time until `done` or `seconds` have passed; true when done.
  bool runUntil(const std::function<bool()>& done, int seconds) {
    // The condition is looked at once a second, before each run. If it already holds nothing runs,
    // and otherwise the game may go on for up to a second after it came true.
    for (int s = 0; s < seconds && !done(); ++s)
      t.runFor(1);
    return done();
  }
  // The first checkpoint of the mission's path tagged `tag`, or -1.
  long long checkpointTagged(std::string_view tag) const {
    // The path is indexed with a signed number, which also leaves room for -1 as "not found".
    // Callers must check for it before indexing.
    for (size_t i = 0; i < scene->path->Checkpoints.size(); ++i)
      if (scene->path->Checkpoints[i].hasTag(tag)) return static_cast<long long>(i);
    return -1;
  }
};

TEST_F(SceneEffects, EveryLevelCarriesTheEffectsItsDesignNeeds) {
  // The bound is inclusive, so the tutorial is built as well.
  for (int mission = 0; mission <= game::MissionData::kTutorialMission; ++mission) {
    SCOPED_TRACE("mission " + std::to_string(mission));
    load(mission, false);
    const content::LevelData* data = levels.find(mission);
    ASSERT_NE(data, nullptr);
    SceneObject& level = *scene->level;
    int targets = 0, drops = 0;
    for (size_t i = 0; i < data->checkpoints.size(); ++i) {
      // Checkpoint i of the data and object i of the path are the same zone; the look read from
      // the data below relies on that.
      SceneObject& zone = scene->path->Checkpoints[static_cast<long long>(i)];
      if (zone.hasTag(game::TriggerRule::kTarget)) {
        ++targets;
        SceneObject* spinner = zone.findChild("Spinner");
        ASSERT_NE(spinner, nullptr) << zone.path();
        EXPECT_NE(spinner->getComponent<game::SelfRotation>(), nullptr) << zone.path();
        // Only targets with the standard look are expected to carry a badge.
        if (data->checkpoints[i].look == content::CheckpointLook::Standard) {
          EXPECT_NE(zone.findChild("Badge")->getComponent<game::Rotate>(), nullptr);
        }
        const auto* target = zone.getComponent<game::AnimatedTarget>();
        ASSERT_NE(target, nullptr) << zone.path();
        // The hit switches the target off; its break must not go with it.
        EXPECT_EQ(target->AnimTarget->parent(), &level) << zone.path();
        EXPECT_NE(target->AnimTarget->getComponent<game::AnimationSpeed>(), nullptr);
      }
      if (zone.hasTag(game::TriggerRule::kWaterDrop)) ++drops;
    }
    std::vector<game::ControlFire*> fires;
    // The flag includes inactive objects. A fire stays inactive until its drop zone opens, so
    // without the flag none would be counted here.
    level.getComponentsInChildren(fires, true);
    EXPECT_EQ(fires.size(), static_cast<size_t>(drops)) << "a fire under every water drop";
    bool tutorial = mission == game::MissionData::kTutorialMission;
    // Compared both ways: the tutorial must have its lessons, and the other missions must have
    // none, not even through the static pointer checked next.
    EXPECT_EQ(scene->lessons.get() != nullptr, tutorial);
    EXPECT_EQ(game::TutorialBackupCode::Agent.get() != nullptr, tutorial);
    if (mission == 1 || mission == 2) {
      EXPECT_EQ(targets, 5);
    }
    if (mission == 9) {
      EXPECT_EQ(drops, 1) << "the firefighter's drop";
    }
  }
  // Every aircraft of the fleet, flown in turn, raises its own gear.
  for (size_t a = 0; a < aircraft.aircraft.size(); ++a) {
    load(1, false, static_cast<int>(a));
    SceneObject* fleet = t.engine.find("Aircraft");
    ASSERT_NE(fleet, nullptr);
    std::vector<game::LandingGear*> gears;
    fleet->getComponentsInChildren(gears, true);
    // Inactive objects are searched too, so this also shows that the gear of another aircraft
    // isn't left hidden in the fleet.
    ASSERT_EQ(gears.size(), 1u) << "aircraft " << a;
    EXPECT_NE(gears[0]->m_Animator.get(), nullptr) << gears[0]->object().path();
  }
  // The first error is read only when the check fails, and then the list can't be empty.
  EXPECT_TRUE(errors().empty()) << errors().front();
}

// Follows one fire through its whole life, with checks halfway through ignition, late in burning,
// halfway through dying and after the end. Times come from the fire's own phase lengths, so
// retuning them in the scene doesn't shift the checks.
TEST_F(SceneEffects, TheWildfireLightsWhenItsDropZoneOpensAndBurnsThroughItsPhases) {
  load(9, false);
  long long drop = checkpointTagged(game::TriggerRule::kWaterDrop);
  ASSERT_GE(drop, 0);
  std::vector<game::ControlFire*> fires;
  scene->level->getComponentsInChildren(fires, true);
  ASSERT_EQ(fires.size(), 1u);
  game::ControlFire& fire = *fires[0];
  SceneObject& zone = scene->path->Checkpoints[drop];
  // Under the drop zone, on the ground.
  engine::Vector3 at = fire.transform().position();
  EXPECT_NEAR(at.x, zone.transform().position().x, 0.01f);
  EXPECT_NEAR(at.z, zone.transform().position().z, 0.01f);
  EXPECT_NEAR(at.y, 0, 0.01f);

  t.runFor(5);
  EXPECT_FALSE(fire.object().activeInHierarchy()) << "no fire until the player is sent to it";
  auto& list = t.engine.service<engine::RenderList>();
  t.run(1);
  // Other effects may be drawing as well, so the count before the fire is kept and later counts
  // are compared with it.
  size_t elsewhere = list.particles().size();
  // The player passes the checkpoints before the drop; the drop zone opens.
  while (scene->path->index < drop)
    scene->path->NextCheckpoint();
  ASSERT_TRUE(zone.activeInHierarchy());

  engine::ParticleSystem& flames = *fire.fireParticle;
  engine::AudioSource& sound = *fire.audioSource;
  engine::ShaderGlobals& globals = engine::shaderGlobals();
  // Counts point lights alone, so that other kinds of light in the scene don't disturb the number.
  auto litLights = [&] {
    size_t n = 0;
    for (const engine::RenderLight& l : list.lights())
      n += l.kind == engine::Light::Kind::Point ? 1 : 0;
    return n;
  };

  // The phases as the scene set them: ignition, then burning for the flight to the fire.
  float ignite = fire.StartBurnning, burn = fire.Burning, die = fire.StopBurning;
  // The way from the checkpoint before the drop to the drop itself, which needs at least one
  // checkpoint ahead of it.
  engine::Vector3 leg =
      zone.transform().position() - scene->path->Checkpoints[drop - 1].transform().position();
  // Level distance divided by a speed of 40 gives the flying time: a leg of 2000 would need
  // ignition and burning to last 50 seconds together.
  EXPECT_GE(ignite + burn, std::hypot(leg.x, leg.z) / 40) << "ablaze when the player gets there";

  // Igniting: playing, drawn, heard, and growing.
  t.runFor(ignite / 2);
  EXPECT_TRUE(fire.object().activeInHierarchy());
  EXPECT_TRUE(flames.isPlaying());
  EXPECT_EQ(list.particles().size(), elsewhere + 6) << "the root and its five plumes are drawn";
  EXPECT_EQ(litLights(), 2u);
  EXPECT_TRUE(sound.isPlaying());
  EXPECT_TRUE(sound.loop);
  // Halfway through ignition, both the volume and the shader's burn value should have come halfway
  // from 0 to 1.
  EXPECT_NEAR(sound.volume(), 0.5f, 0.05f);
  EXPECT_NEAR(globals.getFloat("StartBurning"), 0.5f, 0.05f);
  // Reads the first plume's rate. It is a lambda because the rate is compared at two moments: the
  // value kept now and the one late in burning.
  auto flameRate = [&] {
    return flames.object().child(0).getComponent<engine::ParticleSystem>()->emissionRate();
  };
  float growing = flameRate();
  EXPECT_GT(growing, 0);

  // Burning: the flames die back while the lights stay lit.
  t.runFor(ignite / 2 + burn * 0.75f);
  EXPECT_TRUE(flames.isPlaying());
  EXPECT_LT(flameRate(), growing);
  // The ash value must not move before the dying phase starts.
  EXPECT_EQ(globals.getFloat("StopBurning"), 0);
  EXPECT_EQ(litLights(), 2u);

  // Dying: stopped, silent a second in, the ground going to ash.
  t.runFor(burn * 0.25f + die / 2);
  EXPECT_FALSE(flames.isPlaying());
  EXPECT_LE(sound.volume(), 0.f);
  EXPECT_NEAR(globals.getFloat("StopBurning"), 0.5f, 0.05f);
  // Back to the earlier count: all six particle systems have left the draw list, not just stopped
  // emitting.
  EXPECT_EQ(list.particles().size(), elsewhere);

  // Out for good.
  t.runFor(die / 2 + 1);
  EXPECT_FALSE(fire.enabled());
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(SceneEffects, TargetsTurnAndBreakApartWhenFlownThrough) {
  load(1, true);
  SceneObject& first = scene->path->Checkpoints[0];
  // Its studs run round the hoop, the hoop itself staying square across the way.
  SceneObject& hoop = *first.findChild("Hoop");
  SceneObject& stud = first.findChild("Spinner")->child(0);
  engine::Vector3 across = hoop.transform().up();
  // Measured from the centre of the gate, so that the angle between two such offsets is how far
  // the stud has gone round.
  engine::Vector3 from = stud.transform().position() - first.transform().position();
  t.runFor(0.5);
  engine::Vector3 to = stud.transform().position() - first.transform().position();
  // A dot product below 0.9 means more than about 26 degrees, which leaves room around the
  // expected 45.
  EXPECT_LT(engine::dot(from.normalized(), to.normalized()), 0.9f) << "turned about 45 degrees";
  EXPECT_GT(engine::dot(across, hoop.transform().up()), 0.999f);

  // Fetched before the gate is hit. The break hangs under the level and not under the gate, so it
  // can show while the gate is switched off.
  SceneObject& burst = *first.getComponent<game::AnimatedTarget>()->AnimTarget;
  ASSERT_TRUE(runUntil([&] { return scene->path->index >= 1; }, 120)) << "the first gate";
  ASSERT_TRUE(burst.activeInHierarchy()) << "the break shows once the target is gone";
  EXPECT_FALSE(first.activeSelf());
  const engine::AnimationClipState& clip =
      burst.getComponent<engine::LegacyAnimation>()->clip("Break");
  EXPECT_GT(clip.speed, 1.f) << "set by its AnimationSpeed";
  t.run(12);
  // The farthest shard decides, measured from the middle of the break.
  float spread = 0;
  for (size_t i = 0; i < burst.childCount(); ++i)
    spread = std::max(spread, burst.child(i).transform().localPosition().magnitude());
  EXPECT_GT(spread, 3.f) << "the shards fly out";
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(SceneEffects, TheGearFoldsAwayAfterTakeOffAndComesDownForTheLanding) {
  load(15, true);
  auto& gear = *scene->aircraft->getComponent<game::LandingGear>();
  auto& drawn = *scene->aircraft->findChild("LandingGear")->getComponent<content::GearModel>();
  EXPECT_EQ(gear.m_State, game::LandingGear::GearState::Lowered);
  // Waits until the aircraft is 20 above the height at which the gear goes up; the two seconds
  // that follow give the folding time to finish.
  ASSERT_TRUE(runUntil([&] { return scene->plane->Altitude() > gear.raiseAtAltitude + 20; }, 120));
  t.runFor(2);
  EXPECT_EQ(gear.m_State, game::LandingGear::GearState::Raised);
  EXPECT_EQ(drawn.extended(), 0.f);
  // The landing class ends on the runway: the gear must be down by then, as the HUD has it.
  ASSERT_TRUE(runUntil([&] { return scene->hud.completedPanel->activeSelf(); }, 600));
  EXPECT_EQ(gear.m_State, game::LandingGear::GearState::Lowered);
  // The drawn gear runs from 0, folded, to 1, fully down, so both the logical state and the model
  // are checked.
  EXPECT_EQ(drawn.extended(), 1.f);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(SceneEffects, TheTutorialTeachesItsLessonsInTurnAsThePilotFlies) {
  load(game::MissionData::kTutorialMission, true);
  game::TutorialBackupCode& lessons = *scene->lessons;
  // The lesson starts with the throttle: the arrows are put away, the buttons locked.
  EXPECT_TRUE(lessons.Console->activeSelf());
  EXPECT_FALSE(lessons.ButtonsLeftHUD->activeSelf());
  EXPECT_FALSE(lessons.LandingGear->interactable());
  EXPECT_FALSE(lessons.Pause->interactable()) << "a first attempt is flown without a pause";

  std::vector<std::string> seen;
  // Notes a tip only when it differs from the last one noted, so a tip shown for 100 frames counts
  // once. One that came back after another would be noted again and spoil the order.
  auto note = [&seen](const std::string& what) {
    if (seen.empty() || seen.back() != what) seen.push_back(what);
  };
  float slowest = 1;
  SceneObject* done = t.engine.find("Canvas/TutorialMissionCompleted");
  ASSERT_NE(done, nullptr);
  // Steps frame by frame, since a check once a second could miss a short tip or a brief slowdown.
  // The limit is 18,000 frames, five minutes at 60 a second.
  for (int frame = 0; frame < 300 * 60 && !done->activeSelf(); ++frame) {
    t.run(1);
    slowest = std::min(slowest, engine::time().timeScale());
    // Two tips shown together over several frames would be noted in turn, again and again, so the
    // comparison with the expected order also catches lessons that overlap.
    for (const auto* tip :
         {&lessons.Tip_Throttle, &lessons.Tip_ControlTakeOff, &lessons.Tip_ControlCruise,
          &lessons.Tip_ControlTiltLeft, &lessons.Tip_ControlTiltRight, &lessons.Tip_Instructions,
          &lessons.Tip_LeftRight, &lessons.Tip_Boost, &lessons.Tip_LandingGear,
          &lessons.Tip_Break}) {
      if ((*tip)->activeSelf()) note((*tip)->name());
    }
  }
  ASSERT_TRUE(done->activeSelf()) << "still at " << scene->path->index;
  EXPECT_EQ(slowest, 0.2f) << "slow motion while a step waits for the player";
  EXPECT_EQ(engine::time().timeScale(), 1.f);
  // Every lesson in its turn, the pilot pressing what each one teaches.
  std::vector<std::string> order = {
      "Tip_Throttle",         "Tip_ControlTakeOff", "Tip_ControlCruise", "Tip_ControlTiltLeft",
      "Tip_ControlTiltRight", "Tip_Instructions",   "Tip_LeftRight",     "Tip_Boost",
      "Tip_LandingGear",      "Tip_Break"};
  EXPECT_EQ(seen, order);
  EXPECT_EQ(lessons.CheckpointReached, 1);
  const game::GUIManager& hud = *scene->hud.hud;
  EXPECT_EQ(hud.speed, 2) << "X2 engaged";
  EXPECT_EQ(hud.gear, 1);
  EXPECT_EQ(hud.Break, 1);
  EXPECT_FALSE(lessons.Tip_Break->activeSelf()) << "the last lesson done";
  EXPECT_EQ(lessons.ReadyToCheckpoint, 1);
  EXPECT_TRUE(lessons.TiltLeftButton->interactable());
  EXPECT_TRUE(lessons.cube->activeSelf());
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(SceneEffects, PausingDuringATutorialStepHoldsTheClockUntilTheGameResumes) {
  // Must be set before the scene loads. On a first attempt the pause button is locked, as the test
  // above checks, and the click below would have nothing to act on.
  t.prefs->setInt("NewTutorialFailedCount", 1);  // a second attempt may be paused
  load(game::MissionData::kTutorialMission, true);
  game::TutorialBackupCode& lessons = *scene->lessons;
  // The step is known by its flag turning -1. The limit is 3600 frames, a minute at 60 a second.
  for (int frame = 0; frame < 60 * 60 && lessons.ReadyToTakeOff != -1; ++frame)
    t.run(1);
  ASSERT_EQ(lessons.ReadyToTakeOff, -1) << "the take-off step has begun";
  EXPECT_EQ(engine::time().timeScale(), 0.2f);

  ASSERT_TRUE(scene->hud.pauseButton->click());
  t.run(1);
  // Taken one frame after the click, once the pause has taken hold. From here on the aircraft must
  // not move at all, so the later comparison is exact.
  engine::Vector3 at = scene->aircraft->transform().position();
  t.runFor(2);
  // Two seconds of real time have passed here, though game time stood still. A step that kept
  // setting its 0.2 would undo the pause.
  EXPECT_EQ(engine::time().timeScale(), 0.f) << "no slow motion under the pause panel";
  EXPECT_EQ(scene->aircraft->transform().position(), at);

  ASSERT_TRUE(scene->hud.resumeButton->click());
  t.run(1);
  EXPECT_EQ(lessons.ReadyToTakeOff, -1) << "the step goes on where it was";
  EXPECT_EQ(engine::time().timeScale(), 0.2f);
  SceneObject* done = t.engine.find("Canvas/TutorialMissionCompleted");
  ASSERT_TRUE(runUntil([&] { return done->activeSelf(); }, 600));
  EXPECT_EQ(engine::time().timeScale(), 1.f);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

// Uses an engine of its own and not the fixture, which registers an empty scene as "Menu"; the
// first builder registered for a name is the one loaded, so the real menu would never be built
// there.
TEST(SceneEffectsMenu, TheHouseAdPanelShowsOneOfItsTwoPicturesAndTheLoadingPanelsCarryTheBanner) {
  testing_support::TestEngine t;
  platform::Platform platform{t.engine, adAccount()};
  content::GameLinks links = content::SettingsData::load(dataFile("settings.json")).links;
  content::MenuContent content{.aircraft = {}, .links = links};
  for (const content::AircraftData& a :
       content::AircraftData::load(dataFile("aircraft.json")).aircraft)
    content.aircraft.push_back({.name = a.name, .price = a.price});
  // The content is moved into the menu, so the aircraft must all have been added by now.
  auto menu = content::MenuScene::registerWith(t.engine, std::move(content));
  t.engine.loadSceneNow(content::MenuScene::kSceneName);
  t.run(1);
  game::FullScreenAds& ads = *menu->fullScreenAds;
  EXPECT_FALSE(ads.object().activeInHierarchy()) << "until the player opens it";
  EXPECT_NE(ads.EntranceAdImage1.name, ads.EntranceAdImage2.name);
  int first = 0;
  // Each opening picks a picture by chance. With even odds 40 openings show the first about 20
  // times; accepting 6 to 34 rules out a fixed choice but hardly ever fails by bad luck.
  for (int open = 0; open < 40; ++open) {
    menu->houseAdsPanel->setActive(true);
    const std::string& shown = ads.Img->sprite().name;
    ASSERT_TRUE(shown == ads.EntranceAdImage1.name || shown == ads.EntranceAdImage2.name) << shown;
    first += shown == ads.EntranceAdImage1.name ? 1 : 0;
    // Closed again so that the next round is a real opening; setting an active panel active would
    // not be one.
    menu->houseAdsPanel->setActive(false);
  }
  EXPECT_GT(first, 5);
  EXPECT_LT(first, 35);
  EXPECT_NE(menu->loading->getComponent<game::bannerDestroyer>(), nullptr);
}

}  // namespace
