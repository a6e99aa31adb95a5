#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace content {

struct AircraftData;

/// Builds a complete aircraft model from its data: the root object with its rigid body, flight
/// model, flight input, blast sound and engine sounds; below it the airframe's colliders, the
/// wheels, the intact and broken models, the effects, the landing-gear model and the seven cargo
/// models, set up as the flight model expects them. The airframe is a light single-engine
/// high-wing shape about 7 units long with a 9-unit span; its mass and tuning come from `data`.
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
