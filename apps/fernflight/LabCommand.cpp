/*
 * Flies one aircraft round the circuit and turns the flight into text, CSV rows or a JSON object,
 * plus an exit status. The parser fills a shared options struct, which the returned callback later
 * hands to `runLab`. That function checks the data and the index, opens the CSV, builds the engine
 * and the range, then ticks until the circuit finishes or time runs out. The formatting helpers
 * only read the circuit, the rules and the plane, so their output depends on being called after
 * the tick they describe.
 */
#include "apps/fernflight/LabCommand.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "apps/fernflight/CommandLines.h"
#include "apps/fernflight/NumberOption.h"
#include "apps/fernflight/Telemetry.h"
#include "content/AircraftData.h"
#include "content/lab/CircuitFlight.h"
#include "content/lab/FlightRange.h"
#include "content/lab/RangeRules.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "game/flight/AeroplaneController.h"

namespace app {
namespace {

using content::CircuitFlight;

// Frames outnumber physics steps six to five, so some frames bring no step and neighbouring CSV
// rows can show the same physics state.
constexpr double kFrameSeconds = 1.0 / 60;
constexpr float kPhysicsStep = 1.f / 50;
// A trainer flies the circuit in about four minutes; twice that and something is wrong.
constexpr double kTimeLimit = 600;

struct LabOptions {
  int aircraft = 0;
  std::string csv;
  bool json = false;
};

// Figures go out with millimetre and millisecond precision: enough to compare runs, short to
// read.
double rounded(double value) {
  // 12.3456 becomes 12345.6, then 12346, then 12.346.
  return std::round(value * 1000) / 1000;
}

void writeCsvHeader(std::ostream& out) {
  // The added column comes last here and in `writeCsvRow`; the two must change together.
  out << kTelemetryColumns << ",phase\n";
}

void writeCsvRow(std::ostream& out, double time, const game::AeroplaneController& plane,
                 const CircuitFlight& circuit) {
  out << telemetryRow(time, plane) << ',' << content::circuitPhaseName(circuit.phase()) << '\n';
}

// The time is the phase's recorded start, but position and speed are the plane's at the moment of
// the call, so call it right after the tick that began the phase.
void printPhase(const CircuitFlight::PhaseStart& start, const game::AeroplaneController& plane) {
  engine::Vector3 p = plane.transform().position();
  std::cout << fmt::format(
      "{:7.2f} s  {:<9} x {:7.1f}  z {:7.1f}  altitude {:6.1f}  speed {:5.1f}\n", start.time,
      content::circuitPhaseName(start.phase), p.x, p.z, plane.Altitude(), plane.ForwardSpeed());
}

// Why the circuit was not completed, in a few words; empty when it was.
std::string failure(const CircuitFlight& circuit, const content::RangeRules& rules) {
  // The order ranks the causes: a crash is named even if the circuit also gave up, and the time
  // limit is what remains when neither happened.
  if (circuit.completed()) return "";
  if (rules.crashed()) return "crashed: " + rules.cause();
  if (circuit.gaveUp()) {
    return fmt::format("the aircraft did not leave the runway within {:.0f} s",
                       CircuitFlight::kTakeOffLimit);
  }
  return fmt::format("not completed within {:.0f} s (still in {})", kTimeLimit,
                     content::circuitPhaseName(circuit.phase()));
}

nlohmann::ordered_json report(int index, const content::AircraftData& data,
                              const CircuitFlight& circuit, const content::RangeRules& rules,
                              const game::AeroplaneController& plane) {
  nlohmann::ordered_json phases = nlohmann::ordered_json::object();
  // Phases are keyed by name in the order flown; if a name came twice, the later start would
  // replace the earlier one.
  for (const CircuitFlight::PhaseStart& start : circuit.phases())
    phases[content::circuitPhaseName(start.phase)] = rounded(start.time);
  nlohmann::ordered_json out = {{"aircraft", index},
                                {"name", data.name},
                                {"completed", circuit.completed()},
                                {"time", rounded(circuit.elapsed())},
                                {"phases", std::move(phases)},
                                {"max_altitude", rounded(circuit.maxAltitude())},
                                {"max_roll", rounded(circuit.maxRoll())},
                                {"heading_change", rounded(circuit.headingChange())},
                                {"final_speed", rounded(plane.ForwardSpeed())},
                                {"crashed", rules.crashed()}};
  // The key exists only for a flight that was not completed, so readers must test for it.
  if (!circuit.completed()) out["failure"] = failure(circuit, rules);
  return out;
}

int runLab(const LabOptions& options) {
  std::filesystem::path file = content::AircraftData::defaultFile();
  content::AircraftData::Load load = content::AircraftData::load(file);
  if (!load.ok()) {
    std::cerr << "fernflight lab: " << load.error << '\n';
    return kExitUsage;
  }
  auto count = static_cast<int>(load.aircraft.size());
  // The upper bound is known only once the file is loaded, so it is checked here and not by the
  // parser: with 3 aircraft, 2 passes and 3 is refused.
  if (options.aircraft < 0 || options.aircraft >= count) {
    std::cerr << fmt::format("fernflight lab: --aircraft {}: {} has aircraft 0 to {}\n",
                             options.aircraft, file.string(), count - 1);
    return kExitUsage;
  }
  // Refers into `load`, which must stay alive until the report has read the name.
  const content::AircraftData& data = load.aircraft[static_cast<size_t>(options.aircraft)];

  std::ofstream csv;
  if (!options.csv.empty()) {
    // Opening before the flight makes an unwritable path fail at once; an existing file loses its
    // contents here. Without the option the stream stays closed, which later steps test with
    // `is_open()`.
    csv.open(options.csv, std::ios::trunc);
    if (!csv) {
      std::cerr << fmt::format("fernflight lab: --csv {}: cannot be written ({})\n", options.csv,
                               std::strerror(errno));
      return kExitUsage;
    }
    writeCsvHeader(csv);
  }

  // The lab never reads or writes the player's save: the controls are the defaults.
  engine::Engine engine({.fixedStep = kPhysicsStep});
  // The log and the preferences are set before the range loads, so code that runs during loading
  // already has both.
  CommandLines::attach(engine.log());
  engine.setPreferences(std::make_shared<engine::MemoryPreferenceStore>());
  content::FlightRange range = content::FlightRange::load(engine, data);
  const CircuitFlight& circuit = *range.circuit;
  const game::AeroplaneController& plane = *range.aircraft;

  size_t printed = 0;
  while (!circuit.finished() && circuit.elapsed() < kTimeLimit) {
    engine.tick(kFrameSeconds);
    // Written after the tick, so the first row shows the state after one frame, not the starting
    // state.
    if (csv.is_open()) writeCsvRow(csv, circuit.elapsed(), plane, circuit);
    // One tick may begin several phases: with 2 handled and 4 listed, entries 2 and 3 are both
    // printed now. The counter advances under `--json` too, where nothing but the final object may
    // reach standard output.
    for (; printed < circuit.phases().size(); ++printed) {
      if (!options.json) printPhase(circuit.phases()[printed], plane);
    }
  }
  if (csv.is_open()) {
    // Closing flushes the buffered rows, so a full disk may show only now. The stream keeps its
    // error state, so this one test also catches failed writes from earlier frames.
    csv.close();
    if (!csv) {
      std::cerr << fmt::format("fernflight lab: --csv {}: writing failed\n", options.csv);
      return kExitUsage;
    }
  }

  const content::RangeRules& rules = *range.rules;
  if (options.json) {
    std::cout << report(options.aircraft, data, circuit, rules, plane).dump() << '\n';
  } else if (circuit.completed()) {
    std::cout << fmt::format(
        "circuit completed in {:.1f} s: max altitude {:.1f}, max roll {:.1f}°, heading change "
        "{:.1f}°, final speed {:.2f}\n",
        circuit.elapsed(), circuit.maxAltitude(), circuit.maxRoll(), circuit.headingChange(),
        plane.ForwardSpeed());
  } else {
    std::cout << fmt::format("circuit failed after {:.1f} s: {}\n", circuit.elapsed(),
                             failure(circuit, rules));
  }
  return circuit.completed() ? kExitOk : kExitCircuitFailed;
}

}  // namespace

Command declareLabCommand(CLI::App& cli) {
  auto options = std::make_shared<LabOptions>();
  CLI::App* parser =
      cli.add_subcommand("lab", "Fly a circuit of the flight range under the autopilot (headless)");
  parser->add_option("--aircraft", options->aircraft, "Aircraft index in data/aircraft.json")
      ->type_name("N")
      ->check(wholeNumber(0, std::numeric_limits<int>::max()))
      ->default_val(0);
  parser
      ->add_option("--csv", options->csv,
                   "Write telemetry to FILE, one row per frame (angles in radians)")
      ->type_name("FILE");
  parser->add_flag("--json", options->json,
                   "Print one JSON object: phase start times (s), max_altitude (world units), "
                   "max_roll and heading_change (degrees), final_speed (units/s), crashed");
  // The parser writes through references into the options, so they must outlive this function. The
  // callback's copy of the pointer keeps them alive until the command runs.
  return {parser, [options] { return runLab(*options); }};
}

}  // namespace app
