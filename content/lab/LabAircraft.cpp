/*
 * Puts the range's aircraft into the scene: a root object is created and posed first, then the
 * shared aircraft model is built onto it, and a callback attaches the crash rules.
 */
#include "content/lab/LabAircraft.h"

#include "content/AircraftModel.h"
#include "content/lab/RangeRules.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/flight/AeroplaneController.h"

namespace content {

float LabAircraft::gearHeight(const AircraftData& data) {
  return AircraftModel::gearHeight(data);
}

engine::SceneObject& LabAircraft::build(engine::Engine& engine, const AircraftData& data,
                                        engine::Vector3 position, engine::Quaternion rotation) {
  engine::SceneObject& root = engine.createObject("Aircraft");
  root.transform().setPosition(position);
  root.transform().setRotation(rotation);
  return AircraftModel::build(root, data,
                              [](engine::SceneObject& r, game::AeroplaneController& plane) {
                                // Only the controller is bound here; the rules' gearLight has to
                                // be bound before the first runway contact, which reads it.
                                r.addComponent<RangeRules>().aircraft = plane;
                              });
}

}  // namespace content
