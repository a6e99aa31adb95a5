#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "apps/fernflight/WorldMap.h"

namespace engine {
class Engine;
}

namespace content {
struct GameScene;
}

namespace app {

/// The record of the flights of one `fly` run, sampled once a frame while a flight is under way:
/// the telemetry as CSV (`fly --track`) and a picture of the flights as SVG (`fly --plot`): the
/// top view with the routes, the checkpoints and the world's objects, and the altitude and the
/// speed over the game time.
class FlightTrack {
 public:
  /// The CSV's columns: the lab's telemetry, then the mission and the checkpoint flown to.
  static std::string csvHeader();

  FlightTrack(engine::Engine& engine, const content::GameScene& scene);

  /// Starts the CSV in `file`, replacing it; the fault, naming the file, or none.
  std::optional<std::string> openCsv(const std::filesystem::path& file);
  /// Keeps the samples for `writeSvg`.
  void keepForPlot() { plot_ = true; }
  /// Takes one sample of the aircraft in flight; nothing while none flies.
  void sample();
  /// Ends the CSV; the fault, naming the file, or none (also when no CSV was started).
  std::optional<std::string> closeCsv();
  /// Draws the flights sampled so far into `file`; the fault, naming the file, or none.
  std::optional<std::string> writeSvg(const std::filesystem::path& file) const;

 private:
  struct Point {
    double time;
    float x, z, altitude, speed;
  };
  struct Flight {
    int mission = 0;
    std::vector<Point> points;
    std::vector<Point> checkpoints;  // x and z only
  };

  engine::Engine& engine_;
  std::optional<WorldMap> world_;  // taken while the flight scene is up
  const content::GameScene& scene_;
  std::ofstream csv_;
  std::filesystem::path csvFile_;
  bool plot_ = false;
  std::vector<Flight> flights_;
  double lastTime_ = -1;
};

}  // namespace app
