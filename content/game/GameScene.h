#pragma once

#include <memory>
#include <vector>

#include "content/AircraftData.h"
#include "content/GameLinks.h"
#include "content/LevelData.h"
#include "content/game/GameHud.h"
#include "engine/core/Ref.h"
#include "game/flight/Autopilot.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace game {
class AeroplaneController;
class MissionPath;
class NativeTextShare;
class TutorialBackupCode;
}  // namespace game

namespace content {

class MissionPilot;

/// How the game scene is put together.
struct GameSceneOptions {
  /// Adds an autopilot that flies the chosen mission as a player would (`MissionPilot`).
  bool pilot = false;
  /// The store pages the settings screen rates and promotes and the share text carries; an
  /// empty link keeps the game's own.
  GameLinks links{};
};

/// The flight scene "Game": the world, the level of the mission `GameData::CurrentMission`
/// names and the aircraft `GameData::CurrentAircraft` names (both switched off; the aircraft
/// with the flight model and the mission rules), the HUD, the mission flow and its panels, the
/// settings screen, the clock, the ad manager and its reactions, analytics, the share component
/// and the level and aircraft set-up, which switch the two on when the scene starts. The set-up's
/// lists keep a place for every mission and every aircraft of the file; the places of those not
/// chosen are empty, since each flight loads the scene afresh.
///
/// The handles below are those of the scene built last; a load replaces them.
struct GameScene {
  static constexpr const char* kSceneName = "Game";

  GameHud hud;
  /// The chosen mission's level and path, the chosen aircraft and its flight model.
  engine::Ref<engine::SceneObject> level{nullptr, "GameScene.level"};
  engine::Ref<game::MissionPath> path{nullptr, "GameScene.path"};
  engine::Ref<engine::SceneObject> aircraft{nullptr, "GameScene.aircraft"};
  engine::Ref<game::AeroplaneController> plane{nullptr, "GameScene.plane"};
  engine::Ref<game::Autopilot> autopilot{nullptr, "GameScene.autopilot"};
  engine::Ref<MissionPilot> pilot{nullptr, "GameScene.pilot"};
  /// The tutorial flight's lesson controller; empty in every other mission.
  engine::Ref<game::TutorialBackupCode> lessons{nullptr, "GameScene.lessons"};
  /// What the completion panel's share button reaches.
  engine::Ref<game::NativeTextShare> share{nullptr, "GameScene.share"};
  /// The runway the chosen mission starts from.
  game::Runway runway;
  /// How many times the scene has been built.
  int builds = 0;

  /// Registers "Game" with `engine`, built from `levels` (missions without a level get an empty
  /// one) and `aircraft` (in aircraft-index order). The returned state is refreshed by every
  /// build.
  static std::shared_ptr<GameScene> registerWith(engine::Engine& engine,
                                                 std::vector<LevelData> levels,
                                                 std::vector<AircraftData> aircraft,
                                                 GameSceneOptions options = {});
};

}  // namespace content
