#pragma once

#include "apps/fernflight/Command.h"

namespace app {

/// Exit status of `fernflight lab` when the circuit was flown but not completed: a crash, or no
/// stop within the time limit.
inline constexpr int kExitCircuitFailed = 1;

/// `fernflight lab [--aircraft N] [--csv FILE] [--json]`: flies one aircraft of
/// data/aircraft.json round a circuit of the headless flight range under the autopilot (take-off,
/// climb to 100, a full turn, approach, landing, stop), at 60 frames and 50 physics steps per
/// game second, as fast as the machine allows. The player's save is neither read nor written.
///
/// Prints a line per phase and a summary, or with `--json` only one object: "phases" (each
/// phase's start, game seconds from the start), "max_altitude" (the HUD's altitude, world
/// units), "max_roll" (the steepest bank either way, degrees), "heading_change" (degrees turned,
/// right positive), "final_speed" (forward speed at the end, world units per second), "crashed",
/// and "completed", "time", "aircraft", "name". `--csv` writes one telemetry row per frame; its
/// angles are the flight model's own, in radians.
///
/// Exit status 0 when the circuit is completed without a crash, 1 when it is not, 2 for a bad
/// command line or bad aircraft data (one line on standard error naming what is wrong).
Command declareLabCommand(CLI::App& cli);

}  // namespace app
