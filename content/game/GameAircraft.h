#pragma once

namespace engine {
class SceneObject;
}  // namespace engine

namespace content {

struct AircraftData;

/// One aircraft of the game scene: the aircraft model with the game's mission rules,
/// `CollisionCheck`, as its rule book.
class GameAircraft {
 public:
  /// A new aircraft object named after `data` under `parent`, at the parent's origin; its wheels
  /// reach down `AircraftModel::gearHeight(data)` below it.
  static engine::SceneObject& build(const AircraftData& data, engine::SceneObject& parent);
};

}  // namespace content
