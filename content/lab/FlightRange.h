#pragma once

#include "content/AircraftData.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/flight/Autopilot.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace game {
class AeroplaneController;
}

namespace content {

class CircuitFlight;
class RangeHud;
class RangeRules;

/// Where things lie on the flight range. World units are metres; the runway runs along +z.
struct FlightRangeLayout {
  float runwayLength = 1000;
  float runwayWidth = 30;
  engine::Vector3 runwayCentre{0, 0, 0};  // on the ground; the surface is 0.1 above it
  // The lake beside the runway, to its right.
  engine::Vector3 waterCentre{330, 0, 0};
  engine::Vector3 waterSize{400, 0, 1400};
  float startDistance = 30;  // the aircraft starts this far along the runway from its threshold
  float circuitHeight = 100;
};

/// The flight range, a scene of its own: flat grass, a runway with its zone, a lake beside it,
/// the range's mission manager (which the aircraft reports a crash to), the HUD stand-in and one
/// aircraft on the runway's threshold, pointing along it, with an autopilot. With `circuit` the
/// autopilot flies a circuit (take-off, climb, a full turn, approach, landing, stop) by itself.
///
/// The handles stay valid while the range is the loaded scene.
struct FlightRange {
  static constexpr const char* kSceneName = "FlightRange";

  engine::Ref<engine::SceneObject> aircraftObject{nullptr, "FlightRange.aircraftObject"};
  engine::Ref<game::AeroplaneController> aircraft{nullptr, "FlightRange.aircraft"};
  engine::Ref<game::Autopilot> autopilot{nullptr, "FlightRange.autopilot"};
  engine::Ref<RangeHud> hud{nullptr, "FlightRange.hud"};
  engine::Ref<RangeRules> rules{nullptr, "FlightRange.rules"};
  engine::Ref<CircuitFlight> circuit{nullptr, "FlightRange.circuit"};
  game::Runway runway;
  FlightRangeLayout layout;

  /// Registers the range with `engine` (whose preference store supplies the control settings)
  /// and loads it at once; call it between frames.
  static FlightRange load(engine::Engine& engine, const AircraftData& aircraft, bool circuit = true,
                          FlightRangeLayout layout = {});
};

}  // namespace content
