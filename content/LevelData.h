#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"

namespace content {

/// How a checkpoint of the path is drawn, besides its zone: the game's hoops and boxes by its
/// tag, or a thing of the mission's story that the zone stands in.
enum class CheckpointLook {
  Standard,  // a hoop for the zones flown through, a box with corner poles for the rest
  Gate,      // a race gate: two pylons with a banner across their tops
  Iceberg,   // a floe of ice standing out of the sea, which breaks when flown through
};

/// One trigger of a mission's path, in flying order. World units are metres; the world's ground
/// lies at height 0.
struct CheckpointData {
  std::string tag;                   // a level's tag in `game::TriggerRule`'s table
  engine::Vector3 position;          // centre of the trigger zone, world coordinates
  engine::Vector3 size{60, 50, 20};  // extent of the zone across, up and along the way, > 0
  /// Degrees clockwise from +z, seen from above; when the file gives none, the way from the
  /// previous checkpoint (for the first, from the main airport at the origin) to this one.
  float heading = 0;
  std::string instruction;  // shown on the HUD when this checkpoint opens; not empty
  CheckpointLook look = CheckpointLook::Standard;
};

/// A trigger zone that is on as long as its level is, outside the checkpoint path: the
/// tutorial's readiness zones.
struct ZoneData {
  std::string tag;  // a level's tag in `game::TriggerRule`'s table
  engine::Vector3 position;
  engine::Vector3 size{60, 50, 20};
};

/// An object a level switches on when its cargo is delivered: a box standing on the ground.
struct AddonData {
  engine::Vector3 position;
  engine::Vector3 size{10, 10, 10};
};

/// What a designer lays out per mission: where the aircraft starts, its checkpoint path and the
/// add-on. Read from data/levels.json, whose top level is {"levels": [entry, ...]}; each entry
/// names its mission index, and a mission has at most one entry.
///
///   {"mission": 0, "start": {"runway": "Main", "distance": 30},
///    "checkpoints": [{"tag": "Checkpoint", "position": [0, 50, 900], "instruction": "..."}]}
///
/// Optional per checkpoint: "size" (three positive numbers), "heading" (degrees) and "look"
/// ("gate" or "iceberg"); in "start", "reverse" (true to take off from the runway's far end, the
/// other way along it); per level: "addon" ({"position": [...], "size": [...]}), "zones"
/// ([{"tag", "position", "size"}, ...]) and "design" (the designer's paragraph on what the flight
/// asks of the player, for the mission design document; never shown in the game). Unknown fields
/// are refused.
struct LevelData {
  int mission = 0;           // 0 to 15 index the catalogue, 16 is the controls tutorial
  std::string runway;        // the runway the flight starts on, one of `game::RunwayNames`
  float startDistance = 30;  // from the runway's threshold along it, metres, >= 0
  bool reverse = false;      // from the far end instead, `startDistance` in from it
  std::vector<CheckpointData> checkpoints;
  std::vector<ZoneData> zones;
  std::optional<AddonData> addon;
  std::string design;  // the designer's paragraph; empty when the entry has none

  /// The outcome of reading a level file: the entries in file order, or one error line naming
  /// the file, the entry and the field ("levels.json: level 4, checkpoint 2: tag: unknown tag
  /// \"Chekpoint\" (expected one of: Checkpoint, Target, ...)"), with `levels` empty.
  struct Load {
    std::vector<LevelData> levels;
    std::string error;
    bool ok() const { return error.empty(); }
    /// The level of `mission`, or null when the file has none.
    const LevelData* find(int mission) const;
  };

  /// Reads and checks `file`. Besides the shape of each field, a level must have at least one
  /// checkpoint and a way to end: a completing trigger, or in a counting mission exactly
  /// `game::MissionData::kCountedTargets` "Target" checkpoints. The tutorial flight needs no end
  /// of its own.
  static Load load(const std::filesystem::path& file);
  /// Checks `text` as the contents of a file called `fileName` (used in messages only).
  static Load parse(std::string_view text, std::string_view fileName);

  /// levels.json in the folder named by FERNFLIGHT_DATA when it is set and not empty, else in
  /// the data folder the build was made with.
  static std::filesystem::path defaultFile();
};

}  // namespace content
