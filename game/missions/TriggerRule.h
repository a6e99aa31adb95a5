#pragma once

#include <span>
#include <string_view>

namespace game {

/// One row of a mission's rule book: what touching a trigger zone with a given tag does. Every
/// trigger a level lays out carries one of these tags, and the world's runways and sea carry
/// theirs; the collision rules dispatch on the row, and the level file is checked against the
/// same table. A tag without a row is an obstacle.
struct TriggerRule {
  enum class Rule {
    Checkpoint,      // passed: the next checkpoint of the path opens
    Target,          // broken, counted on the HUD, and the path goes on
    PickUp,          // `cargo` hangs under the aircraft, and the path goes on
    Drop,            // `cargo` is delivered, the level's add-on appears, the mission completes
    Destination,     // reached: the mission completes
    Spray,           // `cargo` (the spray) comes on; the mission completes a little later
    ReadyToTakeOff,  // the tutorial's take-off step is reached
    ReadyToCruise,   // the tutorial's cruise step is reached
    Landing,         // completes while the aircraft is inside, slow enough to have landed
    Marker,          // nothing: a tutorial checkpoint only marks the way
    Water,           // the sea: the aircraft sinks
    Runway,          // only an unladen aircraft with its gear down may be here
  };
  /// The aircraft's cargo models, by the flight model's fields (`mPlow` ...).
  enum class Cargo { None, Plow, Magnet, Humvee, FuelUnit, Batteries, Medicalbox, Pesticides };

  std::string_view tag;  // compared exactly
  Rule rule;
  Cargo cargo = Cargo::None;
  /// Touching it reports the mission completed, at once or a little later.
  bool completes = false;
  /// A level may lay it out; the world's own tags ("Runway", "Water") are not for levels.
  bool inLevels = true;

  /// Tags that other parts of the game name directly.
  static constexpr std::string_view kCheckpoint = "Checkpoint";
  static constexpr std::string_view kTarget = "Target";
  static constexpr std::string_view kDestination = "Destination";
  static constexpr std::string_view kLanding = "Landing";
  static constexpr std::string_view kWaterDrop = "WaterDrop";
  static constexpr std::string_view kWater = "Water";
  static constexpr std::string_view kRunway = "Runway";

  /// Every row, in the order a designer reads them.
  static std::span<const TriggerRule> All();
  /// The row of `tag`, or null when the tag is an obstacle's.
  static const TriggerRule* Find(std::string_view tag);
  /// Whether a level may lay out a trigger tagged `tag`.
  static bool LevelTag(std::string_view tag);
};

}  // namespace game
