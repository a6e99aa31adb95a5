/*
 * Reads the level file into `LevelData` records and checks the rules that tie fields together,
 * such as a mission having a way to end. `parse` walks the "levels" array and hands each element
 * to `readLevel`, which builds a reader per checkpoint, zone and add-on, each closed by its own
 * `refuseOthers`. The first fault is thrown as a `DataFault` and ends the whole read, so
 * `readJson` returns no levels at all rather than part of them.
 */
#include "content/LevelData.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <span>

#include "content/DataFile.h"
#include "content/JsonReader.h"
#include "engine/math/Mathf.h"
#include "game/missions/MissionData.h"
#include "game/missions/RunwayNames.h"
#include "game/missions/TriggerRule.h"

namespace content {
namespace {

using nlohmann::json;

// Coordinates, sizes and distances of the world, in metres: far beyond any place of it.
constexpr NumberRange kWorld{.min = -1e6, .max = 1e6};
// The lower bound is excluded, so a size of 0 is refused while 1e6 itself is accepted.
constexpr NumberRange kExtent{.min = 0, .minIncluded = false, .max = 1e6};

std::string joined(std::span<const std::string_view> names) {
  std::string out;
  for (std::string_view name : names) {
    if (!out.empty()) out += ", ";
    out += name;
  }
  return out;
}

// The tags of the rule rows that `pick` selects, in the table's order.
template <class Pick>
std::string ruleTags(Pick pick) {
  std::string out;
  for (const game::TriggerRule& rule : game::TriggerRule::All()) {
    if (!pick(rule)) continue;
    if (!out.empty()) out += ", ";
    out += rule.tag;
  }
  return out;
}

std::string knownTag(JsonReader& entry) {
  std::string tag = entry.text("tag");
  // A tag that fails here gets into no level, which is what lets `readLevel` use the result of
  // `TriggerRule::Find` without a null check.
  if (!game::TriggerRule::LevelTag(tag)) {
    entry.fail("tag", fmt::format("unknown tag \"{}\" (expected one of: {})", tag,
                                  ruleTags([](const game::TriggerRule& r) { return r.inLevels; })));
  }
  return tag;
}

// The reader is taken by value, so the fields noted in it are those of this one zone. Without a
// "size" the default from `ZoneData` stays.
ZoneData readZone(JsonReader zone) {
  ZoneData z;
  z.tag = knownTag(zone);
  z.position = zone.vector("position", kWorld);
  if (const json* size = zone.find("size")) z.size = zone.vector(*size, "size", kExtent);
  zone.refuseOthers();
  return z;
}

CheckpointData readCheckpoint(JsonReader checkpoint, engine::Vector3 previous) {
  CheckpointData c;
  c.tag = knownTag(checkpoint);
  c.position = checkpoint.vector("position", kWorld);
  // Only the centre's height is checked: a centre at exactly 0 passes, though the lower half of
  // its zone is then underground.
  if (c.position.y < 0) checkpoint.fail("position", "the zone lies below the ground (height < 0)");
  if (const json* size = checkpoint.find("size"))
    c.size = checkpoint.vector(*size, "size", kExtent);
  if (const json* heading = checkpoint.find("heading")) {
    c.heading = checkpoint.number(*heading, "heading", kWorld);
  } else {
    // With x as the first argument, `atan2` measures clockwise from +z. From (0, 50, 900) to (500,
    // 50, 900) the way is (500, 0, 0), which gives 90 degrees. Height plays no part, and a
    // checkpoint straight above or below the previous one has no direction, so it gets 0.
    engine::Vector3 way = c.position - previous;
    c.heading = (way.x == 0 && way.z == 0) ? 0 : std::atan2(way.x, way.z) * engine::kRadToDeg;
  }
  c.instruction = checkpoint.text("instruction");
  // `find` only asks whether the field is there; without it the look stays `Standard`, which has
  // no spelling of its own in the file.
  if (checkpoint.find("look")) {
    std::string look = checkpoint.text("look");
    if (look == "gate") {
      c.look = CheckpointLook::Gate;
    } else if (look == "iceberg") {
      c.look = CheckpointLook::Iceberg;
    } else {
      checkpoint.fail("look", fmt::format("unknown look \"{}\" (expected gate or iceberg)", look));
    }
  }
  checkpoint.refuseOthers();
  return c;
}

LevelData readLevel(JsonReader entry) {
  LevelData level;
  // The mission is read first because it names the level: a fault in this line is reported under
  // "entry 3", later ones under "level 4".
  level.mission = entry.integer("mission", 0, game::MissionData::kLevelCount - 1);
  const std::string name = fmt::format("level {}", level.mission);
  entry.setEntry(name);

  // `object` copies the entry's name into the new reader, so this has to follow `setEntry`.
  JsonReader start = entry.object("start");
  level.runway = start.text("runway");
  const auto& runways = game::RunwayNames::kAll;
  if (std::find(runways.begin(), runways.end(), level.runway) == runways.end()) {
    start.fail("runway", fmt::format("unknown runway \"{}\" (expected one of: {})", level.runway,
                                     joined(runways)));
  }
  level.startDistance = start.number("distance", {.min = 0, .max = kWorld.max});
  if (const json* reverse = start.find("reverse")) {
    if (!reverse->is_boolean())
      start.fail("reverse",
                 fmt::format("must be true or false, got {}", JsonReader::typeName(*reverse)));
    level.reverse = reverse->get<bool>();
  }
  start.refuseOthers();

  const json& checkpoints = entry.array("checkpoints", "an array of checkpoints");
  if (checkpoints.empty()) entry.fail("checkpoints", "must list at least one checkpoint");
  // The way to the first checkpoint starts on the runway; its exact place does not matter for
  // the heading of a far zone.
  engine::Vector3 previous{};
  // Checkpoints are read in flying order because each one's position is the starting point for the
  // heading of the next.
  for (size_t i = 0; i < checkpoints.size(); ++i) {
    level.checkpoints.push_back(readCheckpoint(
        entry.entry(checkpoints[i], fmt::format("{}, checkpoint {}", name, i)), previous));
    previous = level.checkpoints.back().position;
  }

  // Zones may be missing, so the array is looked up with `find` and its type checked here; `array`
  // would refuse a level without them. An empty list is accepted.
  if (const json* zones = entry.find("zones")) {
    if (!zones->is_array())
      entry.fail("zones",
                 fmt::format("must be an array of zones, got {}", JsonReader::typeName(*zones)));
    for (size_t i = 0; i < zones->size(); ++i)
      level.zones.push_back(
          readZone(entry.entry((*zones)[i], fmt::format("{}, zone {}", name, i))));
  }

  if (const json* addon = entry.find("addon")) {
    // Read as an entry rather than with `object`, so a fault is reported as "level 4, addon:
    // position", like those of checkpoints and zones.
    JsonReader a = entry.entry(*addon, name + ", addon");
    AddonData data;
    data.position = a.vector("position", kWorld);
    if (const json* size = a.find("size")) data.size = a.vector(*size, "size", kExtent);
    a.refuseOthers();
    level.addon = data;
  }
  if (entry.find("design")) level.design = entry.text("design");
  // A new optional field has to be looked up above this line, or a level that uses it is refused.
  entry.refuseOthers();

  auto targets =
      std::count_if(level.checkpoints.begin(), level.checkpoints.end(),
                    [](const CheckpointData& c) { return c.tag == game::TriggerRule::kTarget; });
  // There are three cases: a counting mission needs the exact number of targets, the tutorial
  // needs nothing, and any other mission needs at least one checkpoint whose tag completes it.
  if (game::MissionData::CountsTargets(level.mission)) {
    if (targets != game::MissionData::kCountedTargets) {
      entry.fail(
          "checkpoints",
          fmt::format("{} checkpoints are tagged \"{}\"; the HUD counts {} in this mission",
                      targets, game::TriggerRule::kTarget, game::MissionData::kCountedTargets));
    }
  } else if (level.mission != game::MissionData::kTutorialMission &&
             std::none_of(level.checkpoints.begin(), level.checkpoints.end(),
                          [](const CheckpointData& c) {
                            return game::TriggerRule::Find(c.tag)->completes;
                          })) {
    entry.fail("checkpoints",
               fmt::format("no checkpoint ends the mission (give one of the tags {})",
                           ruleTags([](const game::TriggerRule& r) { return r.completes; })));
  }
  return level;
}

}  // namespace

// `parse` lets each mission in once, so the first match is the only one. The pointer leads into
// `levels` and holds only while that vector is unchanged.
const LevelData* LevelData::Load::find(int mission) const {
  for (const LevelData& level : levels) {
    if (level.mission == mission) return &level;
  }
  return nullptr;
}

LevelData::Load LevelData::parse(std::string_view contents, std::string_view fileName) {
  return readJson<Load>(
      contents, fileName, {.list = "levels", .word = "entry"},
      [&](const json& document, Load& out) {
        JsonReader top(document, std::string(fileName), "top level");
        const json& levels = top.array("levels", "an array of levels");
        // "levels" is the sole field allowed at the top, and this is checked before any level is
        // read, so a stray top-level field is reported ahead of faults inside the levels.
        top.refuseOthers();
        std::set<int> seen;
        for (size_t i = 0; i < levels.size(); ++i) {
          LevelData level = readLevel(top.entry(levels[i], fmt::format("entry {}", i)));
          // `insert` reports false for a mission already in the set. If entries 0 and 3 both give
          // mission 4, the second is refused at "level 4: mission"; letting it in would leave a
          // level that `find` could not reach.
          if (!seen.insert(level.mission).second) {
            top.entry(levels[i], fmt::format("level {}", level.mission))
                .fail("mission", fmt::format("mission {} already has a level earlier in the file",
                                             level.mission));
          }
          out.levels.push_back(std::move(level));
        }
      });
}

LevelData::Load LevelData::load(const std::filesystem::path& file) {
  // `loadDataFile` passes on the file's name without its folder, so faults found by `parse` begin
  // with "levels.json" wherever the file lies.
  return loadDataFile<Load>(file, &LevelData::parse);
}

std::filesystem::path LevelData::defaultFile() {
  return dataFile("levels.json");
}

}  // namespace content
