/*
 * Formats one moment of a flight as a CSV row of ten numbers read from the plane and its
 * transform.
 */
#include "apps/fernflight/Telemetry.h"

#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "game/flight/AeroplaneController.h"

namespace app {

std::string telemetryRow(double time, const game::AeroplaneController& plane) {
  engine::Vector3 p = plane.transform().position();
  // The order must match `kTelemetryColumns`; the two angles keep five decimals.
  return fmt::format("{:.3f},{:.3f},{:.3f},{:.3f},{:.3f},{:.3f},{:.5f},{:.5f},{:.4f},{:.2f}", time,
                     p.x, p.y, p.z, plane.ForwardSpeed(), plane.Altitude(), plane.RollAngle(),
                     plane.PitchAngle(), plane.Throttle(), plane.EnginePower());
}

}  // namespace app
