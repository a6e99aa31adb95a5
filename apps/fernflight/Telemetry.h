#pragma once

#include <string>
#include <string_view>

namespace game {
class AeroplaneController;
}

namespace app {

/// The columns of a flight's telemetry as CSV, shared by `lab --csv` and `fly --track`, which
/// each add their own after these.
inline constexpr std::string_view kTelemetryColumns =
    "time,x,y,z,ForwardSpeed,Altitude,RollAngle,PitchAngle,Throttle,EnginePower";

/// One row of `kTelemetryColumns` for `plane` at `time`, without a line end.
std::string telemetryRow(double time, const game::AeroplaneController& plane);

}  // namespace app
