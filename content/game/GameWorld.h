#pragma once

#include <string_view>
#include <vector>

#include "game/flight/Autopilot.h"

namespace engine {
class Engine;
}

namespace content {

/// The world every mission is flown in, the same in each: grass to the horizon, the main
/// airport's runway at the origin along +z, the sea to the east with a carrier in it and islands
/// off the south coast, mountains to the west, a city to the south-west and an old airport to the
/// north-west. World units are metres; the ground lies at height 0. Ground, runways and sea are
/// planes or height fields, so that rays (the wheels) meet them exactly.
///
/// Tags: "Runway" (runway surfaces and the zones just above them, where only a gear-down,
/// unladen aircraft may be), "Water" (the sea), anything else solid ("Terrain", "Building",
/// "Ship") is an obstacle.
class GameWorld {
 public:
  static constexpr float kRunwaySurface = 0.1f;  // height of a land runway above the grass
  static constexpr float kCarrierDeck = 18;      // height of the carrier's deck above the sea
  /// Half the side of the square ground field, centred on the origin: the world's bounds on x
  /// and z.
  static constexpr float kHalfSize = 10000;

  /// The runway called `name` (one of `game::RunwayNames::kAll`): its threshold, far end and
  /// width, on its surface. Take-offs run from the threshold towards the end.
  static game::Runway runway(std::string_view name);
  /// The runway `name` as a take-off sees it: from its threshold towards its end, or with
  /// `reverse` from its far end back towards the threshold.
  static game::Runway takeOffRunway(std::string_view name, bool reverse);
  /// Every runway of the world, in the order of `game::RunwayNames::kAll`.
  static std::vector<game::Runway> runways();

  /// Builds the world's objects at the scene's root.
  static void build(engine::Engine& engine);
};

}  // namespace content
