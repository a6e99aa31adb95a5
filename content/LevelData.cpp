#include "content/LevelData.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <set>
#include <span>
#include <sstream>

#include "content/DataFile.h"
#include "engine/math/Mathf.h"
#include "game/missions/MissionData.h"
#include "game/missions/RunwayNames.h"
#include "game/missions/TriggerRule.h"

namespace content {
namespace {

using nlohmann::json;

// Thrown inside the reader only; `parse` turns it into the error line.
struct BadData {
  std::string message;
};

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

const char* typeName(const json& value) {
  return value.type_name();
}

// Where in the file a value sits, for messages: "level 4, checkpoint 2".
struct Place {
  std::string text;
  [[noreturn]] void fail(const std::string& what) const { throw BadData{text + ": " + what}; }
};

void refuseUnknown(const json& object, std::initializer_list<std::string_view> known,
                   const Place& place) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (std::find(known.begin(), known.end(), it.key()) == known.end())
      place.fail(fmt::format("unknown field \"{}\"", it.key()));
  }
}

const json& required(const json& object, const char* field, const Place& place) {
  auto it = object.find(field);
  if (it == object.end()) place.fail(fmt::format("field {} is missing", field));
  return *it;
}

const json& objectAt(const json& value, const std::string& field, const Place& place) {
  if (!value.is_object())
    place.fail(fmt::format("field {}: must be an object, got {}", field, typeName(value)));
  return value;
}

float number(const json& value, const std::string& field, const Place& place) {
  if (!value.is_number())
    place.fail(fmt::format("field {}: must be a number, got {}", field, typeName(value)));
  auto v = value.get<double>();
  if (!std::isfinite(v) || std::abs(v) > 1e6)
    place.fail(fmt::format("field {}: {} is out of range", field, v));
  return static_cast<float>(v);
}

std::string text(const json& value, const std::string& field, const Place& place) {
  if (!value.is_string())
    place.fail(fmt::format("field {}: must be a string, got {}", field, typeName(value)));
  return value.get<std::string>();
}

engine::Vector3 vector(const json& value, const std::string& field, const Place& place,
                       bool positive = false) {
  if (!value.is_array() || value.size() != 3)
    place.fail(fmt::format("field {}: must be an array of three numbers", field));
  engine::Vector3 v{number(value[0], field, place), number(value[1], field, place),
                    number(value[2], field, place)};
  if (positive && (v.x <= 0 || v.y <= 0 || v.z <= 0))
    place.fail(fmt::format("field {}: every extent must be above 0", field));
  return v;
}

std::string knownTag(const json& entry, const Place& place) {
  std::string tag = text(required(entry, "tag", place), "tag", place);
  if (!game::TriggerRule::LevelTag(tag)) {
    place.fail(fmt::format("unknown tag \"{}\" (expected one of: {})", tag,
                           ruleTags([](const game::TriggerRule& r) { return r.inLevels; })));
  }
  return tag;
}

ZoneData readZone(const json& entry, const Place& place) {
  objectAt(entry, "zone", place);
  refuseUnknown(entry, {"tag", "position", "size"}, place);
  ZoneData z;
  z.tag = knownTag(entry, place);
  z.position = vector(required(entry, "position", place), "position", place);
  if (auto it = entry.find("size"); it != entry.end()) z.size = vector(*it, "size", place, true);
  return z;
}

CheckpointData readCheckpoint(const json& entry, const Place& place, engine::Vector3 previous) {
  objectAt(entry, "checkpoint", place);
  refuseUnknown(entry, {"tag", "position", "size", "heading", "instruction"}, place);
  CheckpointData c;
  c.tag = knownTag(entry, place);
  c.position = vector(required(entry, "position", place), "position", place);
  if (c.position.y < 0) place.fail("field position: the zone lies below the ground (height < 0)");
  if (auto it = entry.find("size"); it != entry.end()) c.size = vector(*it, "size", place, true);
  if (auto it = entry.find("heading"); it != entry.end()) {
    c.heading = number(*it, "heading", place);
  } else {
    engine::Vector3 way = c.position - previous;
    c.heading = (way.x == 0 && way.z == 0) ? 0 : std::atan2(way.x, way.z) * engine::kRadToDeg;
  }
  c.instruction = text(required(entry, "instruction", place), "instruction", place);
  if (c.instruction.empty()) place.fail("field instruction: must not be empty");
  return c;
}

LevelData readLevel(const json& entry, size_t position) {
  Place place{fmt::format("entry {}", position)};
  objectAt(entry, "level", place);
  const json& mission = required(entry, "mission", place);
  if (!mission.is_number_integer())
    place.fail(fmt::format("field mission: must be an integer, got {}", typeName(mission)));
  LevelData level;
  auto index = mission.get<int64_t>();
  if (index < 0 || index >= game::MissionData::kLevelCount)
    place.fail(fmt::format("field mission: {} is not a mission index (0 to {})", index,
                           game::MissionData::kLevelCount - 1));
  level.mission = static_cast<int>(index);
  place.text = fmt::format("level {}", level.mission);
  refuseUnknown(entry, {"mission", "start", "checkpoints", "zones", "addon"}, place);

  const json& start = objectAt(required(entry, "start", place), "start", place);
  Place startPlace{place.text + ", start"};
  refuseUnknown(start, {"runway", "distance"}, startPlace);
  level.runway = text(required(start, "runway", startPlace), "runway", startPlace);
  const auto& runways = game::RunwayNames::kAll;
  if (std::find(runways.begin(), runways.end(), level.runway) == runways.end()) {
    startPlace.fail(
        fmt::format("unknown runway \"{}\" (expected one of: {})", level.runway, joined(runways)));
  }
  level.startDistance = number(required(start, "distance", startPlace), "distance", startPlace);
  if (level.startDistance < 0) startPlace.fail("field distance: must be 0 or more");

  const json& checkpoints = required(entry, "checkpoints", place);
  if (!checkpoints.is_array() || checkpoints.empty())
    place.fail("field checkpoints: must be an array of at least one checkpoint");
  // The way to the first checkpoint starts on the runway; its exact place does not matter for
  // the heading of a far zone.
  engine::Vector3 previous{};
  for (size_t i = 0; i < checkpoints.size(); ++i) {
    Place checkpointPlace{fmt::format("{}, checkpoint {}", place.text, i)};
    level.checkpoints.push_back(readCheckpoint(checkpoints[i], checkpointPlace, previous));
    previous = level.checkpoints.back().position;
  }

  if (auto it = entry.find("zones"); it != entry.end()) {
    if (!it->is_array()) place.fail("field zones: must be an array");
    for (size_t i = 0; i < it->size(); ++i)
      level.zones.push_back(readZone((*it)[i], Place{fmt::format("{}, zone {}", place.text, i)}));
  }

  if (auto it = entry.find("addon"); it != entry.end()) {
    Place addonPlace{place.text + ", addon"};
    objectAt(*it, "addon", addonPlace);
    refuseUnknown(*it, {"position", "size"}, addonPlace);
    AddonData addon;
    addon.position = vector(required(*it, "position", addonPlace), "position", addonPlace);
    if (auto size = it->find("size"); size != it->end())
      addon.size = vector(*size, "size", addonPlace, true);
    level.addon = addon;
  }

  auto targets =
      std::count_if(level.checkpoints.begin(), level.checkpoints.end(),
                    [](const CheckpointData& c) { return c.tag == game::TriggerRule::kTarget; });
  if (game::MissionData::CountsTargets(level.mission)) {
    if (targets != game::MissionData::kCountedTargets) {
      place.fail(fmt::format(
          "field checkpoints: {} checkpoints are tagged \"{}\"; the HUD counts {} in this "
          "mission",
          targets, game::TriggerRule::kTarget, game::MissionData::kCountedTargets));
    }
  } else if (level.mission != game::MissionData::kTutorialMission &&
             std::none_of(level.checkpoints.begin(), level.checkpoints.end(),
                          [](const CheckpointData& c) {
                            return game::TriggerRule::Find(c.tag)->completes;
                          })) {
    place.fail(
        fmt::format("field checkpoints: no checkpoint ends the mission (give one of the "
                    "tags {})",
                    ruleTags([](const game::TriggerRule& r) { return r.completes; })));
  }
  return level;
}

}  // namespace

const LevelData* LevelData::Load::find(int mission) const {
  for (const LevelData& level : levels) {
    if (level.mission == mission) return &level;
  }
  return nullptr;
}

LevelData::Load LevelData::parse(std::string_view contents, std::string_view fileName) {
  Load out;
  try {
    json document;
    try {
      document = json::parse(contents);
    } catch (const json::parse_error& error) {
      throw BadData{fmt::format("not valid JSON ({})", error.what())};
    }
    Place top{"top level"};
    if (!document.is_object()) top.fail("must be an object with the field levels");
    refuseUnknown(document, {"levels"}, top);
    const json& levels = required(document, "levels", top);
    if (!levels.is_array()) top.fail("field levels: must be an array");
    std::set<int> seen;
    for (size_t i = 0; i < levels.size(); ++i) {
      LevelData level = readLevel(levels[i], i);
      if (!seen.insert(level.mission).second) {
        throw BadData{fmt::format("level {}: mission {} already has a level earlier in the file",
                                  level.mission, level.mission)};
      }
      out.levels.push_back(std::move(level));
    }
  } catch (const BadData& bad) {
    out.levels.clear();
    out.error = fmt::format("{}: {}", fileName, bad.message);
  }
  return out;
}

LevelData::Load LevelData::load(const std::filesystem::path& file) {
  return loadDataFile<Load>(file, &LevelData::parse);
}

std::filesystem::path LevelData::defaultFile() {
  return dataFile("levels.json");
}

}  // namespace content
