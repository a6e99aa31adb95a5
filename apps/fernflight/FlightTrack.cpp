/*
 * Records flights frame by frame as CSV rows and as points for an SVG picture. `sample` feeds
 * both: a row goes out at once when a CSV is open, and a thinned point is filed under the current
 * flight when a plot is wanted. `openCsv` and `keepForPlot` have to come before the flights they
 * are to cover, since earlier samples are not kept for them. `writeSvg` then scales the map and
 * the charts to all the points gathered.
 */
#include "apps/fernflight/FlightTrack.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "apps/fernflight/Telemetry.h"
#include "apps/fernflight/TopView.h"
#include "content/game/GameScene.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/flight/AeroplaneController.h"
#include "game/missions/MissionPath.h"
#include "game/progress/GameData.h"

namespace app {
namespace {

// A flight's samples are a frame apart; a longer gap in game time starts the next flight.
constexpr double kFlightGap = 0.5;
// The picture keeps a point every this many seconds of game time.
constexpr double kPlotStep = 0.25;
// The top view's side and each chart's height, in pixels; the margin around the route, in metres.
constexpr double kSide = 1000, kChart = 220, kGapPx = 30, kMarginMetres = 400;

// Flights take these in turn, the ninth starting again at the first. Routes and charts pick by the
// same index, so a flight has one colour throughout.
const char* const kColours[] = {"#d62728", "#1f77b4", "#2ca02c", "#9467bd",
                                "#ff7f0e", "#17becf", "#8c564b", "#e377c2"};

// The map shows the world, not what flies in it or the levels' own zones.
bool flownOrLaidOut(const engine::SceneObject& object) {
  return object.getComponent<game::AeroplaneController>() ||
         object.getComponent<game::MissionPath>();
}

}  // namespace

std::string FlightTrack::csvHeader() {
  return fmt::format("{},mission,checkpoint", kTelemetryColumns);
}

FlightTrack::FlightTrack(engine::Engine& engine, const content::GameScene& scene)
    : engine_(engine), scene_(scene) {}

std::optional<std::string> FlightTrack::openCsv(const std::filesystem::path& file) {
  csvFile_ = file;
  // If opening fails the stream stays closed, and later samples and `closeCsv` pass it by.
  csv_.open(file, std::ios::binary | std::ios::trunc);
  if (!csv_) return fmt::format("{}: cannot be written ({})", file.string(), std::strerror(errno));
  csv_ << csvHeader() << '\n';
  return std::nullopt;
}

void FlightTrack::sample() {
  const game::AeroplaneController* plane = scene_.plane.get();
  // Nothing is sampled while the aircraft is missing or switched off; the hole this leaves in the
  // game time is what parts two flights below.
  if (!plane || !plane->isActiveAndEnabled()) return;
  const game::MissionPath* path = scene_.path.get();
  double time = engine_.time().time();
  int mission = game::GameData::CurrentMission;
  int checkpoint = path ? path->index : 0;
  if (csv_.is_open())
    csv_ << telemetryRow(time, *plane) << ',' << mission << ',' << checkpoint << '\n';
  if (!plot_) return;

  // The map is taken once, at the first sample kept, when an active aircraft shows that the flight
  // scene is up.
  if (!world_) world_ = WorldMap::take(engine_, &flownOrLaidOut);
  // Flying the same mission again does not change its number, so the gap splits the flights:
  // samples at 10.00 and 10.02 s belong together, 10.02 and 11.00 do not.
  if (flights_.empty() || flights_.back().mission != mission || time - lastTime_ > kFlightGap) {
    Flight& flight = flights_.emplace_back();
    flight.mission = mission;
    if (path) {
      for (const auto& ref : path->Checkpoints) {
        // An empty reference is skipped, so `data-index` in the picture counts the checkpoints
        // found, not the places in the list.
        if (const engine::SceneObject* c = ref.get()) {
          engine::Vector3 p = c->transform().position();
          // The map plane is x and z; the height y goes into `altitude`.
          flight.checkpoints.push_back({0, p.x, p.z, p.y, 0});
        }
      }
    }
  }
  // Set before the thinning can return, so that the gap is measured from the last frame sampled
  // and not from the last point kept.
  lastTime_ = time;
  Flight& flight = flights_.back();
  // The first point of a flight is kept at once. With frames 0.1 s apart the next one kept comes
  // 0.3 s later.
  if (!flight.points.empty() && time - flight.points.back().time < kPlotStep) return;
  engine::Vector3 p = plane->transform().position();
  flight.points.push_back({time, p.x, p.z, plane->Altitude(), plane->ForwardSpeed()});
}

std::optional<std::string> FlightTrack::closeCsv() {
  if (!csv_.is_open()) return std::nullopt;
  csv_.close();
  // Stream errors stick, so this one check after the flush covers all the rows written since the
  // file was opened.
  if (!csv_) return fmt::format("{}: writing failed", csvFile_.string());
  return std::nullopt;
}

std::optional<std::string> FlightTrack::writeSvg(const std::filesystem::path& file) const {
  // The top view frames the routes and the checkpoints.
  TopView::Extent extent;
  // The times start beyond any real value so that the first point replaces them. The two tops
  // start at 10, so the charts never divide by zero.
  double firstTime = 1e30, lastTime = -1e30, topAltitude = 10, topSpeed = 10;
  for (const Flight& f : flights_) {
    for (const Point& p : f.points) {
      extent.take(p.x, p.z);
      firstTime = std::min(firstTime, p.time), lastTime = std::max(lastTime, p.time);
      topAltitude = std::max(topAltitude, static_cast<double>(p.altitude));
      topSpeed = std::max(topSpeed, static_cast<double>(p.speed));
    }
    for (const Point& c : f.checkpoints)
      extent.take(c.x, c.z);
  }
  // A single point would leave a span of zero to divide by; with one second instead it lands at
  // the left edge.
  if (lastTime <= firstTime) lastTime = firstTime + 1;
  const TopView view(extent, kMarginMetres, kSide);
  const double scale = view.scale();

  std::string svg;
  // The square map and two charts with a gap above each: 1000 + 2 * (220 + 30) = 1500 pixels.
  double height = kSide + 2 * (kChart + kGapPx);
  svg += fmt::format(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0:.0f}\" height=\"{1:.0f}\" "
      "viewBox=\"0 0 {0:.0f} {1:.0f}\" font-family=\"sans-serif\" font-size=\"14\">\n"
      "<rect width=\"{0:.0f}\" height=\"{1:.0f}\" fill=\"#ffffff\"/>\n",
      kSide, height);
  view.begin(svg);
  if (world_) view.drawWorld(svg, *world_);
  view.drawRunways(svg);
  for (size_t i = 0; i < flights_.size(); ++i) {
    const Flight& f = flights_[i];
    const char* colour = kColours[i % std::size(kColours)];
    // Routes are written in metres, so a width meant in pixels is divided by the scale: at 0.1
    // pixels a metre, 2 pixels become 20.
    svg += fmt::format(
        "<polyline class=\"route\" data-mission=\"{}\" fill=\"none\" stroke=\"{}\" "
        "stroke-width=\"{:.2f}\" points=\"",
        f.mission, colour, 2 / scale);
    for (const Point& p : f.points)
      svg += fmt::format("{:.1f},{:.1f} ", p.x, p.z);
    svg += "\"/>\n";
    for (size_t c = 0; c < f.checkpoints.size(); ++c)
      svg += fmt::format(
          "<circle class=\"checkpoint\" data-mission=\"{}\" data-index=\"{}\" cx=\"{:.1f}\" "
          "cy=\"{:.1f}\" r=\"{:.2f}\" fill=\"none\" stroke=\"{}\" stroke-width=\"{:.2f}\"/>\n",
          f.mission, c, f.checkpoints[c].x, f.checkpoints[c].z, 7 / scale, colour, 2 / scale);
  }
  view.end(svg);
  if (world_) view.drawLabels(svg, *world_);
  view.drawScaleAndNorth(svg);
  svg += fmt::format("<text x=\"10\" y=\"20\">top view, {:.0f} m across, north up</text>\n",
                     view.span());

  // The charts: game time to the right, in pixels.
  auto chart = [&](const char* id, const char* label, double top, double most, auto value) {
    // `top` counts from the end of the gap under the map: the first chart starts at 1000 + 30 =
    // 1030, the second at 1030 + 250 = 1280 and ends at 1500, the picture's height.
    double y0 = kSide + kGapPx + top;
    svg += fmt::format(
        "<g id=\"{}\">\n<rect x=\"0\" y=\"{:.1f}\" width=\"{:.0f}\" height=\"{:.0f}\" "
        "fill=\"#f4f4f4\"/>\n<text x=\"10\" y=\"{:.1f}\">{}, 0 to {:.0f}, over {:.0f} s of game "
        "time</text>\n",
        id, y0, kSide, kChart, y0 + 18, label, most, lastTime - firstTime);
    for (size_t i = 0; i < flights_.size(); ++i) {
      svg += fmt::format("<polyline fill=\"none\" stroke=\"{}\" stroke-width=\"1.5\" points=\"",
                         kColours[i % std::size(kColours)]);
      for (const Point& p : flights_[i].points) {
        double x = (p.time - firstTime) / (lastTime - firstTime) * kSide;
        // SVG's y grows downward, so the value is taken off the bottom edge, and 24 pixels at the
        // top stay free for the label. With `most` at 200, a value of 100 lies 98 pixels up; a
        // negative one is held on the bottom line.
        double y = y0 + kChart - std::clamp(value(p) / most, 0.0, 1.0) * (kChart - 24);
        svg += fmt::format("{:.1f},{:.1f} ", x, y);
      }
      svg += "\"/>\n";
    }
    svg += "</g>\n";
  };
  chart("altitude", "altitude (m)", 0, topAltitude,
        [](const Point& p) { return static_cast<double>(p.altitude); });
  chart("speed", "forward speed", kChart + kGapPx, topSpeed,
        [](const Point& p) { return static_cast<double>(p.speed); });
  svg += "</svg>\n";

  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return fmt::format("{}: cannot be written ({})", file.string(), std::strerror(errno));
  out << svg;
  out.close();
  if (!out) return fmt::format("{}: writing failed", file.string());
  return std::nullopt;
}

}  // namespace app
