#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Color.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace app {

/// What the world looks like from straight above: the outline of every shape an active object
/// draws, in world metres (x east, z north), taken once from a built scene. Paint (runway
/// markings), trigger outlines and the plain grass underneath are left out; a height field
/// becomes bands of its cells, darker where they are lower.
class WorldMap {
 public:
  struct Footprint {
    enum class Outline { Rect, Disc };
    std::string group;  // the name of the root object it belongs to ("City", "Woods" ...)
    Outline outline = Outline::Rect;
    float x = 0, z = 0;          // centre
    float width = 0, depth = 0;  // along its own x and z; a disc's diameter is `width`
    float heading = 0;           // its own +z, degrees clockwise from north
    float top = 0;               // its highest point above the ground
    engine::Color colour;
  };

  /// Takes the shapes of every active object below the roots of `engine`, except the subtrees
  /// for which `leaveOut` says true (the aircraft, the levels).
  static WorldMap take(const engine::Engine& engine,
                       const std::function<bool(const engine::SceneObject&)>& leaveOut = {});

  const std::vector<Footprint>& footprints() const { return footprints_; }
  bool empty() const { return footprints_.empty(); }

  /// "CarrierRocks" as a map writes it: "Carrier rocks".
  static std::string label(const std::string& group);

 private:
  void takeObject(const engine::SceneObject& object, const std::string& group,
                  const std::function<bool(const engine::SceneObject&)>& leaveOut);

  std::vector<Footprint> footprints_;
};

}  // namespace app
