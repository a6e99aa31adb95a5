/*
 * Runs the circuit as a state machine stepped once a frame, moved on by the autopilot's own phase
 * or by its arrival at a corner. onStart lays out the corners and sets the clock and heading that
 * the later figures are measured from, so it has to come before the first frame. The figures are
 * updated ahead of the finished check and so go on changing after the flight has ended.
 */
#include "content/lab/CircuitFlight.h"

#include <algorithm>
#include <cmath>

#include "content/lab/RangeRules.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/flight/AeroplaneController.h"

namespace content {
namespace {

using engine::Vector3;

// The circuit's corners, in metres from the runway's ends: upwind past the far end, out to the
// downwind leg on the right, back past the threshold and in on a base leg to a long final.
constexpr float kUpwind = 500;
constexpr float kDownwindOffset = 700;
constexpr float kDownwindEnd = 1300;
constexpr float kBaseEnd = 1700;
constexpr float kBaseOffset = 250;

float headingOf(Vector3 forward) {
  return std::atan2(forward.x, forward.z) * engine::kRadToDeg;
}

// The shorter way round, above -180 and up to 180: from 170 to -170 the difference is -340, and
// adding 360 makes it 20, a small right turn across the wrap.
float turnBetween(float from, float to) {
  float d = std::fmod(to - from, 360.f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

}  // namespace

const char* circuitPhaseName(CircuitPhase phase) {
  switch (phase) {
    case CircuitPhase::TakeOff:
      return "takeoff";
    case CircuitPhase::Climb:
      return "climb";
    case CircuitPhase::Turn:
      return "turn";
    case CircuitPhase::Approach:
      return "approach";
    case CircuitPhase::Landing:
      return "landing";
    case CircuitPhase::Stopped:
      return "stopped";
  }
  return "unknown";
}

bool CircuitFlight::crashed() const {
  // The rules may be left unset, in which case the flight never counts as crashed.
  const RangeRules* r = rules.get();
  return r && r->crashed();
}

double CircuitFlight::elapsed() const {
  return engine::time().time() - startTime_;
}

void CircuitFlight::onStart() {
  startTime_ = engine::time().time();
  // Six phases at most are logged, one entry each, so the list does not reallocate in flight.
  phases_.reserve(8);
  Vector3 along = runway.end - runway.threshold;
  along.y = 0;
  float length = along.magnitude();
  Vector3 d = along.normalized();
  // A quarter turn clockwise seen from above: heading (0, 0, 1) gives right (1, 0, 0).
  Vector3 right{d.z, 0, -d.x};
  Vector3 t = runway.threshold;
  // For a runway 1000 long from the origin along +z, the corners in x and z are (0, 1500), (700,
  // 1500), (700, -1300) and (250, -1700).
  route_ = {t + d * (length + kUpwind), t + d * (length + kUpwind) + right * kDownwindOffset,
            t - d * kDownwindEnd + right * kDownwindOffset, t - d * kBaseEnd + right * kBaseOffset};
  // Taken before the first frame, or the starting heading itself would be counted as a turn.
  lastHeading_ = headingOf(autopilot->aircraft->transform().forward());
  enter(CircuitPhase::TakeOff);
  autopilot->takeOff(runway, circuitHeight);
}

void CircuitFlight::enter(CircuitPhase phase) {
  phase_ = phase;
  phases_.push_back({phase, elapsed()});
}

void CircuitFlight::onFrame() {
  game::Autopilot& pilot = *autopilot;
  const game::AeroplaneController& plane = *pilot.aircraft;
  maxAltitude_ = std::max(maxAltitude_, plane.Altitude());
  maxRoll_ = std::max(maxRoll_, std::abs(plane.RollAngle()) * engine::kRadToDeg);
  float heading = headingOf(plane.transform().forward());
  headingChange_ += turnBetween(lastHeading_, heading);
  lastHeading_ = heading;

  if (finished()) {
    // A crash can come in any phase, so the autopilot is let go here; giving up does it in the
    // take-off case.
    if (crashed() && pilot.phase() != game::AutopilotPhase::Idle) pilot.disengage();
    return;
  }
  game::AutopilotPhase flying = pilot.phase();
  switch (phase_) {
    case CircuitPhase::TakeOff:
      if (flying == game::AutopilotPhase::Climb) {
        enter(CircuitPhase::Climb);
      } else if (elapsed() > kTakeOffLimit) {
        gaveUp_ = true;
        pilot.disengage();
      }
      break;
    case CircuitPhase::Climb:
      if (flying == game::AutopilotPhase::Cruise) {
        enter(CircuitPhase::Turn);
        leg_ = 0;
        pilot.flyTo(route_[leg_], circuitHeight);
      }
      break;
    case CircuitPhase::Turn:
      if (pilot.arrived()) {
        // Arrival at the last corner takes leg_ from 3 to 4, the size of the route, which starts
        // the approach instead of reading past the end.
        if (++leg_ < route_.size()) {
          pilot.flyTo(route_[leg_], circuitHeight);
        } else {
          enter(CircuitPhase::Approach);
          pilot.land(runway);
        }
      }
      break;
    case CircuitPhase::Approach:
      if (flying == game::AutopilotPhase::Flare) enter(CircuitPhase::Landing);
      break;
    case CircuitPhase::Landing:
      if (flying == game::AutopilotPhase::Stopped) enter(CircuitPhase::Stopped);
      break;
    case CircuitPhase::Stopped:
      break;
  }
}

}  // namespace content
