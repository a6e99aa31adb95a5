#pragma once

#include <functional>

namespace engine {
class SceneObject;
}  // namespace engine

namespace game {
class AeroplaneController;
}  // namespace game

namespace content {

struct AircraftData;

/// The aircraft model every scene flies, built from its data: on the root its rigid body, flight
/// model, flight input, blast sound and engine sounds; below it the airframe's colliders, the
/// wheels, the intact and broken models, the effects, the landing-gear model and the seven cargo
/// models, set up as the flight model expects them. The airframe is a light single-engine
/// high-wing shape about 7 units long with a 9-unit span; its mass and tuning come from `data`.
class AircraftModel {
 public:
  /// Adds the scene's contact rules to the aircraft's root, after its sounds.
  using AddRules = std::function<void(engine::SceneObject& root, game::AeroplaneController&)>;

  /// Builds the aircraft on `root` (tagged "Player"); returns `root`.
  static engine::SceneObject& build(engine::SceneObject& root, const AircraftData& data,
                                    const AddRules& addRules);
  /// How far the aircraft's origin sits above the ground when its wheels just touch it, fully
  /// extended: where to place it to start on the ground.
  static float gearHeight(const AircraftData& data);
};

}  // namespace content
