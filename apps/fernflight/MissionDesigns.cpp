#include "apps/fernflight/MissionDesigns.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

#include "apps/fernflight/MissionName.h"
#include "apps/fernflight/TopView.h"
#include "apps/fernflight/WorldMap.h"
#include "content/game/GameWorld.h"
#include "engine/math/Mathf.h"
#include "game/missions/MissionData.h"
#include "game/missions/TriggerRule.h"

namespace app {
namespace {

using Rule = game::TriggerRule::Rule;

constexpr double kWidth = 1000, kHeader = 74, kLegend = 56;
// The ground shown beyond the start and the checkpoints, metres.
constexpr double kMargin = 500;

// How a checkpoint is drawn and named, by what touching it does.
enum class Mark { Gate, Target, PickUp, Drop, Landing, Finish, Other };

Mark markOf(const std::string& tag) {
  const game::TriggerRule* rule = game::TriggerRule::Find(tag);
  if (!rule) return Mark::Other;
  switch (rule->rule) {
    case Rule::Checkpoint:
    case Rule::Marker:
      return Mark::Gate;
    case Rule::Target:
      return Mark::Target;
    case Rule::PickUp:
      return Mark::PickUp;
    case Rule::Drop:
    case Rule::Spray:
      return Mark::Drop;
    case Rule::Landing:
      return Mark::Landing;
    case Rule::Destination:
      return Mark::Finish;
    default:
      return Mark::Other;
  }
}

std::string_view markName(Mark mark) {
  switch (mark) {
    case Mark::Gate:
      return "gate";
    case Mark::Target:
      return "target";
    case Mark::PickUp:
      return "pick-up";
    case Mark::Drop:
      return "drop";
    case Mark::Landing:
      return "landing zone";
    case Mark::Finish:
      return "finish";
    case Mark::Other:
      break;
  }
  return "zone";
}

std::string title(int mission) {
  if (mission == game::MissionData::kTutorialMission) return "Tutorial flight";
  return fmt::format("{}: {}", missionNumber(mission),
                     game::MissionData::MissionHeader[static_cast<size_t>(mission)]);
}

// Where the aircraft stands at the start and the way it faces, degrees clockwise from north.
struct Start {
  engine::Vector3 position;
  float heading;
};

Start startOf(const content::LevelData& level) {
  game::Runway runway = content::GameWorld::takeOffRunway(level.runway, level.reverse);
  engine::Vector3 way = (runway.end - runway.threshold).normalized();
  return {runway.threshold + way * level.startDistance,
          std::atan2(way.x, way.z) * engine::kRadToDeg};
}

// The end of its runway a level's take-off run starts from.
const char* startEnd(const content::LevelData& level) {
  return level.reverse ? "far end" : "threshold";
}

// Compass degrees as a whole number from 0 to 359.
int compass(float degrees) {
  int d = static_cast<int>(std::lround(degrees)) % 360;
  return d < 0 ? d + 360 : d;
}

double routeLength(const content::LevelData& level) {
  engine::Vector3 at = startOf(level).position;
  double metres = 0;
  for (const content::CheckpointData& c : level.checkpoints) {
    metres += std::hypot(c.position.x - at.x, c.position.z - at.z);
    at = c.position;
  }
  return metres;
}

// One mark drawn at pixel (x, y); `turn` is the checkpoint's heading, for those that face a way.
std::string markSvg(Mark mark, double x, double y, double turn, double across, double along) {
  switch (mark) {
    case Mark::Gate:
      return fmt::format(
          "<g transform=\"translate({:.1f} {:.1f}) rotate({:.1f})\"><rect x=\"{:.1f}\" y=\"-3.5\" "
          "width=\"{:.1f}\" height=\"7\" fill=\"#f2c200\" stroke=\"#5a4a00\" "
          "stroke-width=\"1.5\"/></g>",
          x, y, turn, -across / 2, across);
    case Mark::Target:
      return fmt::format(
          "<circle cx=\"{0:.1f}\" cy=\"{1:.1f}\" r=\"9\" fill=\"#d62728\" stroke=\"#5a0000\" "
          "stroke-width=\"1.5\"/><circle cx=\"{0:.1f}\" cy=\"{1:.1f}\" r=\"5\" fill=\"#ffffff\"/>"
          "<circle cx=\"{0:.1f}\" cy=\"{1:.1f}\" r=\"2.5\" fill=\"#d62728\"/>",
          x, y);
    case Mark::PickUp:
      return fmt::format(
          "<path d=\"M {0:.1f} {1:.1f} l 10 17 l -20 0 Z\" fill=\"#1f77b4\" stroke=\"#0b2e4a\" "
          "stroke-width=\"1.5\"/>",
          x, y - 11);
    case Mark::Drop:
      return fmt::format(
          "<path d=\"M {0:.1f} {1:.1f} l 10 -17 l -20 0 Z\" fill=\"#9467bd\" stroke=\"#3a2250\" "
          "stroke-width=\"1.5\"/>",
          x, y + 11);
    case Mark::Landing:
      return fmt::format(
          "<g transform=\"translate({:.1f} {:.1f}) rotate({:.1f})\"><rect x=\"{:.1f}\" "
          "y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"#2ca02c\" fill-opacity=\"0.35\" "
          "stroke=\"#145214\" stroke-width=\"2\" stroke-dasharray=\"5 3\"/></g>",
          x, y, turn, -across / 2, -along / 2, across, along);
    case Mark::Finish:
      return fmt::format(
          "<circle cx=\"{0:.1f}\" cy=\"{1:.1f}\" r=\"11\" fill=\"none\" stroke=\"#1a7f1a\" "
          "stroke-width=\"4\"/><circle cx=\"{0:.1f}\" cy=\"{1:.1f}\" r=\"4\" fill=\"#1a7f1a\"/>",
          x, y);
    case Mark::Other:
      break;
  }
  return fmt::format(
      "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"14\" height=\"14\" fill=\"#bbbbbb\" "
      "stroke=\"#404040\" stroke-width=\"1.5\"/>",
      x - 7, y - 7);
}

std::string startSvg(double x, double y, double heading) {
  return fmt::format(
      "<g id=\"start\" transform=\"translate({:.1f} {:.1f}) rotate({:.1f})\">"
      "<path d=\"M 0 -14 L 9 10 L 0 5 L -9 10 Z\" fill=\"#ffffff\" stroke=\"#000000\" "
      "stroke-width=\"2\"/></g>\n",
      x, y, heading);
}

const char* const kHalo =
    "stroke=\"#ffffff\" stroke-width=\"3.5\" stroke-linejoin=\"round\" paint-order=\"stroke\"";

std::string mapSvg(const content::LevelData& level, const WorldMap& world) {
  const Start start = startOf(level);
  TopView::Extent extent;
  extent.take(start.position.x, start.position.z);
  for (const content::CheckpointData& c : level.checkpoints)
    extent.take(c.position.x, c.position.z);
  for (const content::ZoneData& z : level.zones)
    extent.take(z.position.x, z.position.z);
  const TopView view(extent, kMargin, kWidth, 0, kHeader);
  const double height = kHeader + kWidth + kLegend;

  std::string svg = fmt::format(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0:.0f}\" height=\"{1:.0f}\" "
      "viewBox=\"0 0 {0:.0f} {1:.0f}\" font-family=\"DejaVu Sans, sans-serif\" "
      "font-size=\"14\">\n"
      "<rect width=\"{0:.0f}\" height=\"{1:.0f}\" fill=\"#ffffff\"/>\n",
      kWidth, height);
  std::string reward =
      level.mission < game::MissionData::kMissionCount
          ? fmt::format("reward {}",
                        game::MissionData::MissionReward[static_cast<size_t>(level.mission)])
          : std::string("no reward: the controls lesson");
  svg += fmt::format(
      "<text x=\"16\" y=\"32\" font-size=\"24\" font-weight=\"bold\">{}</text>\n"
      "<text x=\"16\" y=\"58\" fill=\"#404040\">{}; starts on runway {}, {:g} m from its "
      "{}, heading {}°; {} checkpoints, {:.1f} km</text>\n",
      TopView::escaped(title(level.mission)), reward, TopView::escaped(level.runway),
      level.startDistance, startEnd(level), compass(start.heading), level.checkpoints.size(),
      routeLength(level) / 1000);

  view.begin(svg);
  view.drawWorld(svg, world);
  view.drawRunways(svg);
  for (size_t i = 0; i < level.zones.size(); ++i) {
    const content::ZoneData& z = level.zones[i];
    svg += fmt::format(
        "<rect class=\"zone\" data-tag=\"{}\" x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" "
        "height=\"{:.1f}\" fill=\"#7fb2ff\" fill-opacity=\"0.3\" stroke=\"#1f4f99\" "
        "stroke-width=\"{:.2f}\" stroke-dasharray=\"{:.2f}\"/>\n",
        TopView::escaped(z.tag), z.position.x - z.size.x / 2, z.position.z - z.size.z / 2, z.size.x,
        z.size.z, 1.5 / view.scale(), 4 / view.scale());
  }
  if (level.addon) {
    const content::AddonData& a = *level.addon;
    double side = std::max<double>(std::max(a.size.x, a.size.z), 6 / view.scale());
    svg += fmt::format(
        "<rect class=\"addon\" x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" "
        "fill=\"#8c564b\" stroke=\"#000000\" stroke-width=\"{:.2f}\"/>\n",
        a.position.x - side / 2, a.position.z - side / 2, side, side, 1 / view.scale());
  }
  view.end(svg);
  // The marks, their numbers and heights, the start, the north arrow and the scale bar stay
  // readable: the places are named beside them.
  std::vector<TopView::Box> marks{
      {kWidth - 60, kHeader, kWidth, kHeader + 50},
      {0, kHeader + kWidth - 50, 200, kHeader + kWidth},
      {view.pixelX(start.position.x) - 14, view.pixelY(start.position.z) - 16,
       view.pixelX(start.position.x) + 14, view.pixelY(start.position.z) + 14}};
  for (const content::CheckpointData& c : level.checkpoints) {
    double x = view.pixelX(c.position.x), y = view.pixelY(c.position.z);
    marks.push_back({x - 14, y - 14, x + 14, y + 14});
    marks.push_back({x + 10, y - 22, x + 52, y + 10});
  }
  view.drawLabels(svg, world, marks);

  // The way from the start through each checkpoint in turn, then the marks over it.
  svg += fmt::format(
      "<polyline id=\"route\" fill=\"none\" stroke=\"#202020\" stroke-width=\"2.5\" "
      "stroke-dasharray=\"9 5\" stroke-linejoin=\"round\" points=\"{:.1f},{:.1f}",
      view.pixelX(start.position.x), view.pixelY(start.position.z));
  for (const content::CheckpointData& c : level.checkpoints)
    svg += fmt::format(" {:.1f},{:.1f}", view.pixelX(c.position.x), view.pixelY(c.position.z));
  svg += "\"/>\n";
  svg += startSvg(view.pixelX(start.position.x), view.pixelY(start.position.z), start.heading);
  svg += "<g id=\"checkpoints\">\n";
  for (size_t i = 0; i < level.checkpoints.size(); ++i) {
    const content::CheckpointData& c = level.checkpoints[i];
    double x = view.pixelX(c.position.x), y = view.pixelY(c.position.z);
    Mark mark = markOf(c.tag);
    double across = std::max(c.size.x * view.scale(), 16.0);
    double along = std::max(c.size.z * view.scale(), 24.0);
    svg += fmt::format("<g class=\"checkpoint\" data-index=\"{}\" data-tag=\"{}\">{}", i,
                       TopView::escaped(c.tag), markSvg(mark, x, y, c.heading, across, along));
    svg += fmt::format(
        "<text x=\"{:.1f}\" y=\"{:.1f}\" font-size=\"15\" font-weight=\"bold\" {}>{}</text>"
        "<text x=\"{:.1f}\" y=\"{:.1f}\" font-size=\"11\" fill=\"#404040\" {}>{:.0f} m</text>"
        "</g>\n",
        x + 13, y - 8, kHalo, i + 1, x + 13, y + 7, kHalo, c.position.y);
  }
  svg += "</g>\n";
  view.drawScaleAndNorth(svg);

  // The legend: every mark, the start and the route.
  double y = kHeader + kWidth + kLegend / 2;
  svg += fmt::format(
      "<g id=\"legend\" font-size=\"13\">\n<rect x=\"0\" y=\"{:.1f}\" width=\"{:.0f}\" "
      "height=\"{:.0f}\" fill=\"#f4f4f4\"/>\n",
      kHeader + kWidth, kWidth, kLegend);
  double x = 24;
  svg += startSvg(x, y, 0);
  svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\">start</text>\n", x + 16, y + 5);
  x += 80;
  svg += fmt::format(
      "<line x1=\"{:.1f}\" y1=\"{:.1f}\" x2=\"{:.1f}\" y2=\"{:.1f}\" stroke=\"#202020\" "
      "stroke-width=\"2.5\" stroke-dasharray=\"9 5\"/>\n<text x=\"{:.1f}\" y=\"{:.1f}\">route"
      "</text>\n",
      x - 10, y, x + 30, y, x + 38, y + 5);
  x += 110;
  for (Mark mark :
       {Mark::Gate, Mark::Target, Mark::PickUp, Mark::Drop, Mark::Landing, Mark::Finish}) {
    svg += markSvg(mark, x, y, 0, 22, 28);
    svg +=
        fmt::format("\n<text x=\"{:.1f}\" y=\"{:.1f}\">{}</text>\n", x + 18, y + 5, markName(mark));
    x += 30 + 8.0 * static_cast<double>(markName(mark).size());
  }
  svg += "</g>\n</svg>\n";
  return svg;
}

// The catalogue's briefing as a quotation, a line of the text to a line of the quote.
std::string quoted(std::string_view text) {
  std::string out = "> ";
  for (char c : text) {
    if (c == '\r' || c == '\n') {
      out += "\n> ";
    } else {
      out += c;
    }
  }
  return out + "\n";
}

// Markdown table cells hold no bars or line breaks.
std::string cell(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '|') {
      out += "\\|";
    } else if (c == '\r' || c == '\n') {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

std::string page(const std::vector<const content::LevelData*>& levels) {
  std::string md = fmt::format(
      "# Mission designs\n\n"
      "How each mission of Fernhollow Flight is laid out: where it starts, the way it goes and "
      "what the player does there. Every flight is flown in the same world; the maps show it "
      "from above, north up, with the start runway, the checkpoints in flying order and the "
      "places around them.\n\n"
      "This folder is made from `data/levels.json` and the world by `{}`. Do not edit it by "
      "hand: a test compares it with what the data gives.\n\n"
      "| Mission | Start | Checkpoints | Route | Reward |\n|---|---|---|---|---|\n",
      MissionDesigns::kRemake);
  for (const content::LevelData* level : levels) {
    // The anchor a Markdown viewer gives the mission's heading.
    std::string anchor;
    for (char c : title(level->mission)) {
      if (c == ' ') {
        anchor += '-';
      } else if (std::isalnum(static_cast<unsigned char>(c))) {
        anchor += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      }
    }
    md += fmt::format(
        "| [{}](#{}) | {}{}, {:g} m | {} | {:.1f} km | {} |\n", title(level->mission), anchor,
        level->runway, level->reverse ? " far end" : "", level->startDistance,
        level->checkpoints.size(), routeLength(*level) / 1000,
        level->mission < game::MissionData::kMissionCount
            ? std::to_string(game::MissionData::MissionReward[static_cast<size_t>(level->mission)])
            : std::string("none"));
  }
  md += fmt::format(
      "\nOn the maps: {} the start, facing the way of the take-off run; a yellow bar a gate "
      "(a ring to fly through), a red bullseye a target to break, a blue triangle a pick-up, a "
      "purple one a drop, a dashed green box a landing zone, a green ring the finish; each is "
      "numbered in flying order with its height above the ground.\n",
      "a white arrow is");

  for (const content::LevelData* level : levels) {
    const content::LevelData& l = *level;
    const Start start = startOf(l);
    md += fmt::format("\n## {}\n\n", title(l.mission));
    if (l.mission < game::MissionData::kMissionCount) {
      md += quoted(game::MissionData::MissionInfo[static_cast<size_t>(l.mission)]);
      md += fmt::format("\nReward: {}.",
                        game::MissionData::MissionReward[static_cast<size_t>(l.mission)]);
    } else {
      md += "The controls lesson, outside the catalogue: no briefing and no reward.";
    }
    md += fmt::format(
        " Start: runway {}, {:g} m from its {}, heading {}°. Route: {} checkpoints, "
        "{:.1f} km.\n\n",
        l.runway, l.startDistance, startEnd(l), compass(start.heading), l.checkpoints.size(),
        routeLength(l) / 1000);
    md += l.design.empty() ? std::string("_No design paragraph yet._\n") : l.design + "\n";
    md +=
        fmt::format("\n![Map of {}]({})\n\n", title(l.mission), MissionDesigns::mapName(l.mission));
    md +=
        "| # | Kind | Tag | Position (x, z) | Height | Instruction |\n|---|---|---|---|---|---|\n";
    for (size_t i = 0; i < l.checkpoints.size(); ++i) {
      const content::CheckpointData& c = l.checkpoints[i];
      md += fmt::format("| {} | {} | {} | {:.0f}, {:.0f} | {:.0f} m | {} |\n", i + 1,
                        markName(markOf(c.tag)), c.tag, c.position.x, c.position.z, c.position.y,
                        cell(c.instruction));
    }
    for (const content::ZoneData& z : l.zones) {
      md += fmt::format("| | zone | {} | {:.0f}, {:.0f} | {:.0f} m | (on for the whole flight) |\n",
                        z.tag, z.position.x, z.position.z, z.position.y);
    }
  }
  return md;
}

}  // namespace

std::string MissionDesigns::mapName(int mission) {
  if (mission == game::MissionData::kTutorialMission) return "tutorial.svg";
  return fmt::format("mission-{:02}.svg", mission + 1);
}

std::vector<MissionDesigns::File> MissionDesigns::write(
    const std::vector<content::LevelData>& levels, const WorldMap& world) {
  std::vector<const content::LevelData*> ordered;
  for (const content::LevelData& level : levels)
    ordered.push_back(&level);
  std::sort(ordered.begin(), ordered.end(),
            [](const auto* a, const auto* b) { return a->mission < b->mission; });
  std::vector<File> files{{"README.md", page(ordered)}};
  for (const content::LevelData* level : ordered)
    files.push_back({mapName(level->mission), mapSvg(*level, world)});
  return files;
}

}  // namespace app
