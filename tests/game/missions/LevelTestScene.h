/*
 * Builds a small but complete "Game" scene for tests of the level and aircraft managers. The
 * constructor only registers the builder; load() runs it and then one frame, in which the managers
 * start and read the chosen mission and aircraft. The builder also fills the struct's pointers, so
 * they are null or empty before the first load and refer to new objects after every later one.
 * Positions, headings and texts come from small functions of the index, which lets a test compute
 * the value it expects.
 */
#pragma once

// The game scene as the level tests need it: the HUD, the mission flow (counting its reports),
// the mission clock, the target-hit sound, the minimap, a few aircraft with the collision rules
// and the level objects of every mission, each with a three-checkpoint path.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Text.h"
#include "game/flight/TestAircraft.h"
#include "game/flight/TestHud.h"
#include "game/flight/TutorialHandler2.h"
#include "game/missions/AircraftManager.h"
#include "game/missions/AnimatedTarget.h"
#include "game/missions/AudioManager_Game.h"
#include "game/missions/CollisionCheck.h"
#include "game/missions/LevelManager.h"
#include "game/missions/MissionData.h"
#include "game/missions/MissionPath.h"
#include "game/missions/TimerController.h"
#include "game/progress/GameData.h"
#include "platform/Minimap.h"
#include "platform/MinimapItem.h"
#include "platform/Platform.h"
#include "support/TestEngine.h"

namespace missions_test {

inline constexpr int kMissionCount = game::MissionData::kLevelCount;
inline constexpr int kAircraftCount = 3;
inline constexpr int kCheckpointCount = 3;

/// One mission's level object as built into the scene.
struct TestLevel {
  // The pointers in this struct own nothing; the scene owns the objects.
  engine::SceneObject* root = nullptr;
  game::MissionPath* path = nullptr;
  engine::AudioSource* sound = nullptr;
  engine::SceneObject* marker = nullptr;
  engine::SceneObject* addon = nullptr;
  std::vector<engine::SceneObject*> checkpoints;
};

/// A trigger or obstacle tagged `tag` with its minimap marker as its "Minimap" child.
inline engine::SceneObject& MarkedObject(engine::Engine& e, const std::string& tag,
                                         const std::string& name = "Touched") {
  auto& o = e.createObject(name);
  o.setTag(tag);
  // The child's name matters, because MarkerRemoved finds the marker by it.
  o.createChild("Minimap").addComponent<platform::MinimapItem>();
  return o;
}

// The object must have a "Minimap" child with a MinimapItem, as MarkedObject and the checkpoints
// do; neither lookup is checked.
inline bool MarkerRemoved(const engine::SceneObject& o) {
  return o.findChild("Minimap")->getComponent<platform::MinimapItem>()->iconRemoved();
}

/// Where each level's start marker sits, and its heading.
inline engine::Vector3 MarkerPosition(int mission) {
  // Differs for each mission, so a start at the wrong level's marker shows: mission 7 is at (70,
  // 2, -300).
  return {10.f * static_cast<float>(mission), 2, -300};
}
inline float MarkerHeading(int mission) {
  // In degrees, 15 per mission: mission 7 faces 105.
  return 15.f * static_cast<float>(mission);
}
inline engine::Vector3 PivotValue(int aircraft) {
  // Aircraft 0 gives (0, 1, -4) and aircraft 2 gives (0, 3, -6), so a mixed-up index can be seen.
  return {0, 1.f + static_cast<float>(aircraft), -4.f - static_cast<float>(aircraft)};
}
inline std::string Instruction(int mission, int checkpoint) {
  return "Mission " + std::to_string(mission) + " step " + std::to_string(checkpoint);
}

/// The scene "Game", registered and loaded with `load()`; the managers read
/// `GameData::CurrentMission` and `CurrentAircraft`, which the fixture sets first.
struct LevelTestScene {
  // Declared first because the engine reference and the platform below are initialised from it;
  // members are initialised in the order they are declared.
  testing_support::TestEngine t;
  engine::Engine& engine = t.engine;
  platform::Platform platform{t.engine};

  // Empty until the scene is built, since the HUD needs a running build to create its objects in.
  std::optional<flight_test::TestHud> hud;
  std::vector<std::unique_ptr<flight_test::TestAircraft>> aircraft;
  std::vector<game::CollisionCheck*> rules;
  std::vector<TestLevel> levels;
  flight_test::CountingGameManager* flow = nullptr;
  game::TimerController* clock = nullptr;
  game::TutorialHandler2* tutorial = nullptr;
  engine::AudioSource* targetHit = nullptr;
  platform::Minimap* map = nullptr;
  engine::SceneObject* pivot = nullptr;
  game::LevelManager* levelManager = nullptr;
  game::AircraftManager* aircraftManager = nullptr;

  LevelTestScene() {
    // The builder keeps `this`, so the struct must stay at one address and outlive any load of the
    // scene.
    engine.registerScene("Game", [this](engine::Engine& e) { build(e); });
  }

  /// Loads the scene and runs its first frame (every start).
  void load() {
    engine.loadSceneNow("Game");
    t.run(1);
  }

  /// The chosen aircraft and its rules.
  flight_test::TestAircraft& plane() { return *aircraft.at(game::GameData::CurrentAircraft); }
  game::CollisionCheck& rulesOfPlane() { return *rules.at(game::GameData::CurrentAircraft); }
  TestLevel& level() { return levels.at(game::GameData::CurrentMission); }

  /// Error lines of the log, for tests that expect none.
  std::vector<std::string> errors() const { return t.logSink->texts(engine::LogLevel::Error); }

 private:
  void build(engine::Engine& e) {
    // A reload runs this again, so what the previous scene left here is dropped first; otherwise
    // the indices would no longer match missions and aircraft.
    aircraft.clear();
    rules.clear();
    levels.clear();
    hud.emplace(e);
    hud->show();
    // Stands in for the mission flow, so a test can count the outcomes reported to it.
    flow = &e.createObject("GameManager").addComponent<flight_test::CountingGameManager>();
    auto& clockObject = e.createObject("Timer");
    auto& clockText = clockObject.addComponent<engine::Text>();
    clock = &clockObject.addComponent<game::TimerController>();
    clock->TimerText = clockText;
    tutorial = &e.createObject("Tutorial").addComponent<game::TutorialHandler2>();
    auto& audio = e.createObject("AudioManager");
    targetHit = &audio.addComponent<engine::AudioSource>();
    targetHit->setClip({"target_hit", 1});
    audio.addComponent<game::AudioManager_Game>().mTargetHit = targetHit;
    map = &e.createObject("Minimap").addComponent<platform::Minimap>();

    auto& world = e.createObject("World");
    for (int i = 0; i < kAircraftCount; ++i) {
      auto a = std::make_unique<flight_test::TestAircraft>(e);
      a->root->setName("Aircraft" + std::to_string(i));
      a->root->setParent(&world, false);
      rules.push_back(&a->root->addComponent<game::CollisionCheck>());
      for (engine::SceneObject* cargo : a->cargo)
        cargo->setActive(false);
      // Each aircraft starts switched off, so one that is active later was chosen by the code
      // under test.
      a->root->setActive(false);
      // Moving the unique_ptr leaves the aircraft where it is, so pointers to its parts stay good.
      aircraft.push_back(std::move(a));
    }
    for (int m = 0; m < kMissionCount; ++m)
      levels.push_back(buildLevel(world, m));
    pivot = &e.createObject("Pivot");

    // The managers come last because their lists are copied from the levels and aircraft built
    // above. They are filled before the first frame, when the managers start.
    auto& managers = e.createObject("Managers");
    levelManager = &managers.addComponent<game::LevelManager>();
    for (auto& l : levels)
      levelManager->mLevels.add(l.root);
    aircraftManager = &managers.addComponent<game::AircraftManager>();
    for (auto& a : aircraft)
      aircraftManager->mAircrafts.add(a->root);
    aircraftManager->mMap = map;
    // One value per aircraft in the same order, since both lists share an index.
    for (int i = 0; i < kAircraftCount; ++i)
      aircraftManager->Pivotvalues.push_back(PivotValue(i));
    aircraftManager->Pivot = pivot;
  }

  static TestLevel buildLevel(engine::SceneObject& world, int mission) {
    TestLevel l;
    l.root = &world.createChild("Level" + std::to_string(mission));
    l.sound = &l.root->addComponent<engine::AudioSource>();
    l.sound->setClip({"level_sound", 1});
    l.path = &l.root->addComponent<game::MissionPath>();
    for (int c = 0; c < kCheckpointCount; ++c) {
      auto& checkpoint = l.root->createChild("Checkpoint" + std::to_string(c));
      checkpoint.setTag("Checkpoint");
      // The checkpoints stand in a line at height 100, with z at 50, 100 and 150.
      checkpoint.transform().setLocalPosition({0, 100, 50.f * static_cast<float>(c + 1)});
      auto& zone = checkpoint.addComponent<engine::BoxCollider>();
      zone.setSize({20, 20, 2});
      zone.setTrigger(true);
      checkpoint.createChild("Minimap").addComponent<platform::MinimapItem>();
      // Switched off like the level itself, so whatever runs the path has to activate it.
      checkpoint.setActive(false);
      l.checkpoints.push_back(&checkpoint);
      l.path->Checkpoints.add(checkpoint);
      // Added in step with the checkpoints: instruction c belongs to checkpoint c.
      l.path->mInstructions.push_back(Instruction(mission, c));
    }
    l.marker = &l.root->createChild("Start");
    l.marker->transform().setLocalPosition(MarkerPosition(mission));
    l.marker->transform().setLocalEulerAngles({0, MarkerHeading(mission), 0});
    l.path->InstantiatePosition = l.marker;
    l.addon = &l.root->createChild("Addon");
    l.addon->setActive(false);
    l.path->mAddon = l.addon;
    // Every level starts inactive; the one matching the chosen mission is left for LevelManager to
    // switch on.
    l.root->setActive(false);
    return l;
  }
};

}  // namespace missions_test
