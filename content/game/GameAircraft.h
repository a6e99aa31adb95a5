#pragma once

namespace engine {
class SceneObject;
}  // namespace engine

namespace content {

struct AircraftData;

/// One aircraft of the game scene, built from its data as the flight range builds its own
/// (`LabAircraft`: the same airframe, effects, gear and cargo models, the flight model and the
/// flight input), but with the game's mission rules, `CollisionCheck`, as its rule book.
class GameAircraft {
 public:
  /// A new aircraft object named after `data` under `parent`, at the parent's origin; its wheels
  /// reach down `LabAircraft::gearHeight(data)` below it.
  static engine::SceneObject& build(const AircraftData& data, engine::SceneObject& parent);
};

}  // namespace content
