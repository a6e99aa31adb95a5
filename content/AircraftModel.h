#pragma once

#include <functional>

#include "engine/math/Vector3.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace game {
class AeroplaneController;
}  // namespace game

namespace content {

struct AircraftData;
struct AircraftLook;

/// The aircraft model every scene flies, built from its data: on the root its rigid body, flight
/// model, flight input, blast sound, engine sounds and altitude gear (`game::LandingGear`); below
/// it the airframe's colliders, the wheels, the intact and broken models, the effects, the
/// landing-gear model and the seven cargo models, set up as the flight model expects them. The
/// colliders are a light single-engine shape about 7 units long with a 9-unit span for every
/// aircraft; the drawn airframe follows the aircraft's look (colours, length, span, fin, wings,
/// engines with turning propellers), and its drawn gear folds away when the landing gear is raised.
/// Mass and tuning come from `data`.
class AircraftModel {
 public:
  /// Adds the scene's contact rules to the aircraft's root, after its sounds.
  using AddRules = std::function<void(engine::SceneObject& root, game::AeroplaneController&)>;

  /// Builds the aircraft on `root` (tagged "Player"); returns `root`.
  static engine::SceneObject& build(engine::SceneObject& root, const AircraftData& data,
                                    const AddRules& addRules);
  /// The drawn airframe of `look` alone, on `parent`, for display: no physics, no flight model;
  /// its propellers turn at idle. `parent`'s origin is the aircraft's centre, nose along +z.
  static void buildDisplay(engine::SceneObject& parent, const AircraftLook& look);
  /// How far the aircraft's origin sits above the ground when its wheels just touch it, fully
  /// extended: where to place it to start on the ground.
  static float gearHeight(const AircraftData& data);
  /// Where a chase camera sits, behind and above the aircraft in its heading frame (x right,
  /// y up, z forward): further back for a larger aircraft.
  static engine::Vector3 cameraPivot(const AircraftData& data);
};

}  // namespace content
