/*
 * Writes a map as SVG by appending to the caller's string. The constructor settles centre, span
 * and scale, and the drawing methods read them without changing them. `begin` opens a group whose
 * transform turns metres into pixels, so `drawWorld` and `drawRunways` write world coordinates and
 * must come between it and `end`. `drawLabels` and `drawScaleAndNorth` write pixels and belong
 * after `end`; they use `pixelX`, `pixelY` or `scale_` to agree with the group's transform.
 */
#include "apps/fernflight/TopView.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "apps/fernflight/WorldMap.h"
#include "content/game/GameWorld.h"
#include "game/missions/RunwayNames.h"

namespace app {
namespace {

// Parts of one place closer than this, metres, carry one name.
constexpr double kPlaceGap = 350;

// What the map calls the world's places, by their root object; other roots are named after
// themselves ("TouristTent": "Tourist tent"), and an empty name leaves the object unnamed.
const std::map<std::string, std::string, std::less<>> kPlaceNames = {
    {"MainRunway", "Main airport"},
    {"Terminal", ""},
    {"ControlTower", ""},
    {"OldRunway", "Old airport"},
    {"OldHangar", ""},
    {"CarrierRunway", "Carrier"},
    {"CarrierHull", ""},
    {"CarrierIsland", ""},
    {"CarrierRocks", "Rocks"},
};

// An empty string in the table is returned as it is and makes `drawLabels` skip the object; a root
// missing from the table is named through `WorldMap::label`.
std::string placeName(const std::string& group) {
  auto it = kPlaceNames.find(group);
  return it != kPlaceNames.end() ? it->second : WorldMap::label(group);
}

// Clamping keeps each part to two hex digits: 0.5 gives 128, written 80, and 1.2 gives ff. Alpha
// is left out; `drawWorld` writes it as an opacity.
std::string colour(engine::Color c) {
  auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
  return fmt::format("#{:02x}{:02x}{:02x}", byte(c.r), byte(c.g), byte(c.b));
}

// The length of the scale bar: 1, 2 or 5 times a power of ten, about a fifth of `span`.
double niceLength(double span) {
  // A span of 3000 m gives a target of 600 and a power of 100; 5 * 100 fits, so the bar is 500 m.
  double target = span / 5;
  double power = std::pow(10, std::floor(std::log10(target)));
  for (double step : {5.0, 2.0, 1.0}) {
    if (step * power <= target) return step * power;
  }
  return power;
}

}  // namespace

void TopView::Extent::take(double x, double z) {
  minX = std::min(minX, x), maxX = std::max(maxX, x);
  minZ = std::min(minZ, z), maxZ = std::max(maxZ, z);
}

TopView::TopView(const Extent& extent, double margin, double side, double left, double top)
    : side_(side), left_(left), top_(top) {
  const double half = content::GameWorld::kHalfSize;
  Extent e = extent;
  // An extent that took no points still has its reversed bounds, so the view falls back to the
  // world's origin.
  if (e.empty()) e.minX = e.maxX = e.minZ = e.maxZ = 0;
  // The longer side plus a margin at both ends: before the cap, 1000 by 400 m with a margin of 100
  // spans 1200 m, which 600 pixels show at 0.5 pixels per metre. Capping at the world's width also
  // keeps the clamps below valid, since their lower bound can't pass the upper.
  span_ = std::min(std::max(e.maxX - e.minX, e.maxZ - e.minZ) + 2 * margin, 2 * half);
  centreX_ = std::clamp((e.minX + e.maxX) / 2, -half + span_ / 2, half - span_ / 2);
  centreZ_ = std::clamp((e.minZ + e.maxZ) / 2, -half + span_ / 2, half - span_ / 2);
  scale_ = side_ / span_;
}

double TopView::pixelX(double x) const {
  return left_ + side_ / 2 + (x - centreX_) * scale_;
}

double TopView::pixelY(double z) const {
  // Pixels grow downwards and z grows north, hence the minus: at 0.5 pixels per metre, 100 m north
  // is 50 pixels higher.
  return top_ + side_ / 2 - (z - centreZ_) * scale_;
}

void TopView::begin(std::string& svg) const {
  const double half = content::GameWorld::kHalfSize;
  // The clip rectangle is in metres because SVG resolves it in the coordinates of the group that
  // refers to it, its transform included.
  svg += fmt::format(
      "<clipPath id=\"view\"><rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" "
      "height=\"{:.1f}\"/></clipPath>\n",
      centreX_ - span_ / 2, centreZ_ - span_ / 2, span_, span_);
  // Transforms apply from the right: the centre moves to the origin, z is flipped in scaling, then
  // all moves to the square's middle. This must stay in step with `pixelX` and `pixelY`, or labels
  // drift from their places.
  svg += fmt::format(
      "<g id=\"top-view\" clip-path=\"url(#view)\" transform=\"translate({:.3f} {:.3f}) "
      "scale({:.6f} {:.6f}) translate({:.3f} {:.3f})\">\n",
      left_ + side_ / 2, top_ + side_ / 2, scale_, -scale_, -centreX_, -centreZ_);
  svg += fmt::format(
      "<rect id=\"world\" x=\"{0:.0f}\" y=\"{0:.0f}\" width=\"{1:.0f}\" height=\"{1:.0f}\" "
      "fill=\"#dfeccf\"/>\n",
      -half, 2 * half);
}

void TopView::drawWorld(std::string& svg, const WorldMap& map) const {
  const double reach = span_ / 2;
  svg += "<g id=\"world-objects\">\n";
  for (const WorldMap::Footprint& f : map.footprints()) {
    // Half the diagonal reaches the corners at whatever heading, so a turned rectangle isn't
    // dropped while a corner still shows.
    double radius = std::hypot(f.width, f.depth) / 2;
    if (std::abs(f.x - centreX_) > reach + radius || std::abs(f.z - centreZ_) > reach + radius)
      continue;
    // Nothing vanishes for being small: a tree or a raft stays a dot.
    double least = 1.5 / scale_;
    std::string fill = colour(f.colour);
    std::string opacity = f.colour.a < 1 ? fmt::format(" fill-opacity=\"{:.2f}\"", f.colour.a) : "";
    if (f.outline == WorldMap::Footprint::Outline::Disc) {
      svg += fmt::format(
          "<circle class=\"object\" data-name=\"{}\" cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"{:.1f}\" "
          "fill=\"{}\"{}/>\n",
          escaped(f.group), f.x, f.z, std::max<double>(f.width / 2, least), fill, opacity);
      continue;
    }
    // At 0.05 pixels per metre `least` is 30 m, so a small box grows to 60 m, 3 pixels, about its
    // centre.
    double w = std::max<double>(f.width, 2 * least), d = std::max<double>(f.depth, 2 * least);
    // Inside the flipped group a positive SVG angle turns anticlockwise on the map, so a clockwise
    // heading is negated.
    std::string turn =
        std::abs(f.heading) < 0.05
            ? std::string()
            : fmt::format(" transform=\"rotate({:.1f} {:.1f} {:.1f})\"", -f.heading, f.x, f.z);
    svg += fmt::format(
        "<rect class=\"object\" data-name=\"{}\" x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" "
        "height=\"{:.1f}\" fill=\"{}\"{}{}/>\n",
        escaped(f.group), f.x - w / 2, f.z - d / 2, w, d, fill, opacity, turn);
  }
  svg += "</g>\n";
}

void TopView::drawRunways(std::string& svg) const {
  svg += "<g id=\"runways\" stroke=\"#4a4d52\">\n";
  for (std::string_view name : game::RunwayNames::kAll) {
    game::Runway r = content::GameWorld::runway(name);
    // The stroke width is in metres here, so 3 / `scale_` is what shows as 3 pixels.
    svg += fmt::format(
        "<line class=\"runway\" data-name=\"{}\" x1=\"{:.1f}\" y1=\"{:.1f}\" x2=\"{:.1f}\" "
        "y2=\"{:.1f}\" stroke-width=\"{:.1f}\"/>\n",
        name, r.threshold.x, r.threshold.z, r.end.x, r.end.z,
        std::max(r.width, 3 / static_cast<float>(scale_)));
  }
  svg += "</g>\n";
}

void TopView::end(std::string& svg) const {
  svg += "</g>\n";
}

void TopView::drawLabels(std::string& svg, const WorldMap& map,
                         std::span<const Box> keepClear) const {
  // Each place's footprints gather into clusters; a cluster is named once, under it.
  struct Cluster {
    std::string name;
    Extent extent;
  };
  std::vector<Cluster> clusters;
  auto close = [](const Extent& a, const Extent& b) {
    return a.maxX + kPlaceGap > b.minX && b.maxX + kPlaceGap > a.minX &&
           a.maxZ + kPlaceGap > b.minZ && b.maxZ + kPlaceGap > a.minZ;
  };
  for (const WorldMap::Footprint& f : map.footprints()) {
    std::string name = placeName(f.group);
    if (name.empty()) continue;
    double r = std::max(f.width, f.depth) / 2;
    Extent own;
    own.take(f.x - r, f.z - r);
    own.take(f.x + r, f.z + r);
    // The footprint joins every cluster of its place that it comes close to, and they become one.
    Cluster joined{name, own};
    // One footprint can bridge several clusters, so the predicate both absorbs and drops each
    // match. Nearness is tested against `own`, so the growth of `joined` on the way doesn't pull
    // in further clusters.
    std::erase_if(clusters, [&](const Cluster& c) {
      if (c.name != name || !close(c.extent, own)) return false;
      joined.extent.take(c.extent.minX, c.extent.minZ);
      joined.extent.take(c.extent.maxX, c.extent.maxZ);
      return true;
    });
    clusters.push_back(std::move(joined));
  }
  const double viewMinX = centreX_ - span_ / 2, viewMaxX = centreX_ + span_ / 2;
  const double viewMinZ = centreZ_ - span_ / 2, viewMaxZ = centreZ_ + span_ / 2;
  svg +=
      "<g id=\"place-names\" font-size=\"13\" text-anchor=\"middle\" fill=\"#303030\" "
      "stroke=\"#ffffff\" stroke-width=\"3\" stroke-linejoin=\"round\" paint-order=\"stroke\">\n";
  std::vector<Box> placed;
  for (const Cluster& c : clusters) {
    // What lies in view of the place: a wide one (the sea) is named in the middle of it.
    double minX = std::max(c.extent.minX, viewMinX), maxX = std::min(c.extent.maxX, viewMaxX);
    double minZ = std::max(c.extent.minZ, viewMinZ), maxZ = std::min(c.extent.maxZ, viewMaxZ);
    if (minX >= maxX || minZ >= maxZ) continue;
    // Kept whole inside the view, at about 7 pixels a letter.
    double room = 4 + 3.6 * static_cast<double>(c.name.size());
    double x = std::clamp(pixelX((minX + maxX) / 2), left_ + room, left_ + side_ - room);
    // Under the place, else above it, else beside it, wherever it covers nothing drawn over
    // the map; a wide place (the sea) is named in its middle.
    std::vector<std::pair<double, double>> spots;
    if ((maxZ - minZ) * scale_ > side_ / 3) {
      spots.emplace_back(x, pixelY((minZ + maxZ) / 2));
    } else {
      // Text is placed by its baseline and its box runs from 12 above to 3 below, so both offsets
      // leave a 3-pixel gap to the place.
      double below = pixelY(minZ) + 15, above = pixelY(maxZ) - 6;
      double middle = (pixelY(minZ) + pixelY(maxZ)) / 2 + 5;
      spots = {{x, below},
               {x, above},
               {pixelX(maxX) + room + 4, middle},
               {pixelX(minX) - room - 4, middle}};
    }
    std::optional<Box> chosen;
    for (auto [sx, sy] : spots) {
      Box box{sx - room, sy - 12, sx + room, sy + 3};
      if (box.x0 < left_ || box.x1 > left_ + side_ || box.y0 < top_ || box.y1 > top_ + side_)
        continue;
      // The first spot inside the square is the fallback, kept even if it covers something; a
      // later one replaces it only when clear of `keepClear` and the names already placed.
      if (!chosen) chosen = box;
      auto covers = [&box](const Box& other) { return box.overlaps(other); };
      if (std::none_of(keepClear.begin(), keepClear.end(), covers) &&
          std::none_of(placed.begin(), placed.end(), covers)) {
        chosen = box;
        break;
      }
    }
    if (!chosen) continue;
    placed.push_back(*chosen);
    x = (chosen->x0 + chosen->x1) / 2;
    double y = chosen->y1 - 3;
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\">{}</text>\n", x, y, escaped(c.name));
  }
  svg += "</g>\n";
}

void TopView::drawScaleAndNorth(std::string& svg) const {
  double metres = niceLength(span_);
  double length = metres * scale_;
  double x = left_ + 20, y = top_ + side_ - 24;
  // A white rectangle over the first half marks the midpoint; the label turns 2000 into "2 km" and
  // 500 into "500 m".
  svg += fmt::format(
      "<g id=\"scale-bar\" font-size=\"13\">\n"
      "<rect x=\"{0:.1f}\" y=\"{1:.1f}\" width=\"{2:.1f}\" height=\"6\" fill=\"#202020\"/>\n"
      "<rect x=\"{0:.1f}\" y=\"{1:.1f}\" width=\"{3:.1f}\" height=\"6\" fill=\"#ffffff\" "
      "stroke=\"#202020\"/>\n"
      "<text x=\"{0:.1f}\" y=\"{4:.1f}\" stroke=\"#ffffff\" stroke-width=\"3\" "
      "paint-order=\"stroke\">0</text>\n"
      "<text x=\"{5:.1f}\" y=\"{4:.1f}\" text-anchor=\"end\" stroke=\"#ffffff\" "
      "stroke-width=\"3\" paint-order=\"stroke\">{6}</text>\n"
      "</g>\n",
      x, y, length, length / 2, y - 6, x + length,
      metres >= 1000 ? fmt::format("{:g} km", metres / 1000) : fmt::format("{:g} m", metres));
  double nx = left_ + side_ - 34, ny = top_ + 22;
  svg += fmt::format(
      "<g id=\"north\">\n"
      "<circle cx=\"{0:.1f}\" cy=\"{2:.1f}\" r=\"20\" fill=\"#ffffff\" fill-opacity=\"0.8\" "
      "stroke=\"#202020\"/>\n"
      "<path d=\"M {0:.1f} {1:.1f} L {3:.1f} {4:.1f} L {0:.1f} {5:.1f} L {6:.1f} {4:.1f} Z\" "
      "fill=\"#202020\"/>\n"
      "<text x=\"{0:.1f}\" y=\"{7:.1f}\" text-anchor=\"middle\" font-size=\"12\" "
      "font-weight=\"bold\">N</text>\n"
      "</g>\n",
      nx, ny + 3, ny + 20, nx + 6, ny + 24, ny + 19, nx - 6, ny + 37);
}

std::string TopView::escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Going through the input once means the ampersand of an added entity isn't escaped again. An
    // apostrophe passes through, so attribute values must stand in double quotes.
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\r':
      case '\n':
        out += ' ';
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace app
