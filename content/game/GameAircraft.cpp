/*
 * Builds a game aircraft by handing the model builder a new child object and a callback that adds
 * the mission rules.
 */
#include "content/game/GameAircraft.h"

#include "content/AircraftData.h"
#include "content/AircraftModel.h"
#include "engine/core/SceneObject.h"
#include "game/missions/CollisionCheck.h"

namespace content {

engine::SceneObject& GameAircraft::build(const AircraftData& data, engine::SceneObject& parent) {
  // The child already hangs under `parent` when the model is built on it.
  return AircraftModel::build(parent.createChild(data.name), data,
                              [](engine::SceneObject& root, game::AeroplaneController&) {
                                root.addComponent<game::CollisionCheck>();
                              });
}

}  // namespace content
