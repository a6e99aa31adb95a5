#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace content {

struct AircraftData;

/// The flight range's aircraft: the aircraft model with the range's crash rules.
class LabAircraft {
 public:
  /// A new aircraft object called "Aircraft" at the scene's root, its origin at `position`
  /// (which is where the wheels must reach the ground from), turned by `rotation`.
  static engine::SceneObject& build(engine::Engine& engine, const AircraftData& data,
                                    engine::Vector3 position, engine::Quaternion rotation);
  /// How far the aircraft's origin sits above the ground when its wheels just touch it, fully
  /// extended: where to place it to start on the ground.
  static float gearHeight(const AircraftData& data);
};

}  // namespace content
