/*
 * Checks how level text turns into levels or into one error, then checks the shipped level file
 * itself. Several tests start from one small valid file built in memory, change a single thing in
 * it and send it through the parser as text, so whatever differs in the result comes from that
 * change. The others load from disk, and compare the shipped levels with each other. A failed load
 * carries an error and no levels, so the tests look at the load's success before they look up a
 * level.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "content/LevelData.h"
#include "content/game/GameWorld.h"
#include "game/missions/MissionData.h"
#include "game/missions/RunwayNames.h"
#include "game/missions/TriggerRule.h"

namespace {

using content::LevelData;
using nlohmann::json;

// A valid file of two levels: a checkpoint path ending at a destination, and a counting mission
// with its five targets.
json validFile() {
  // The gates stand 800 apart, straight ahead: i = 0 gives z = 1000 and i = 4 gives z = 4200. The
  // HUD of mission 1 counts five targets, so the loop's bound can't change alone: with four of
  // them the parser refuses the file.
  json targets = json::array();
  for (int i = 0; i < 5; ++i) {
    targets.push_back({{"tag", "Target"},
                       {"position", {0, 50, 1000 + 800 * i}},
                       {"instruction", "Gate " + std::to_string(i + 1)}});
  }
  // A braced list becomes a JSON object only when each of its elements is a pair that starts with
  // a string; otherwise it becomes an array. That is why the single zone has one more pair of
  // braces than the addon: the zone is an object within an array, the addon a bare object.
  // Dropping a pair changes the shape of the file and can still compile.
  return {{"levels",
           {{{"mission", 0},
             {"start", {{"runway", "Main"}, {"distance", 30}}},
             {"checkpoints",
              {{{"tag", "Checkpoint"},
                {"position", {300, 60, 1000}},
                {"instruction", "Fly through the ring"}},
               {{"tag", "Destination"},
                {"position", {300, 80, 2000}},
                {"size", {70, 60, 30}},
                {"heading", 45},
                {"instruction", "Finish"}}}},
             {"zones", {{{"tag", "ReadyToTakeOff"}, {"position", {0, 3, -400}}}}},
             {"addon", {{"position", {5, 0, 5}}}},
             {"design", "A first flight in a straight line."}},
            {{"mission", 1},
             {"start", {{"runway", "Old"}, {"distance", 0}}},
             {"checkpoints", targets}}}}};
}

// Goes through text instead of handing over the JSON tree, so the parser meets what it would read
// from a file. No file is opened under the name given here; error messages begin with it.
LevelData::Load parsed(const json& file) {
  return LevelData::parse(file.dump(), "levels.json");
}

TEST(LevelData, ReadsEveryFieldOfAValidFile) {
  LevelData::Load load = parsed(validFile());
  ASSERT_TRUE(load.ok()) << load.error;
  ASSERT_EQ(load.levels.size(), 2u);
  // Levels are looked up by mission number, not by place in the list. The result is a pointer that
  // is null for an unknown mission, so it is dereferenced only after the two fatal checks above.
  const LevelData& first = *load.find(0);
  EXPECT_EQ(first.runway, "Main");
  EXPECT_FLOAT_EQ(first.startDistance, 30);
  ASSERT_EQ(first.checkpoints.size(), 2u);
  EXPECT_EQ(first.checkpoints[0].tag, "Checkpoint");
  EXPECT_EQ(first.checkpoints[0].position, (engine::Vector3{300, 60, 1000}));
  EXPECT_EQ(first.checkpoints[0].instruction, "Fly through the ring");
  // Without a heading, a zone faces the way from the start towards it: here north-east.
  EXPECT_NEAR(first.checkpoints[0].heading, 16.7, 0.1);
  // A heading in the file wins over the derived one. The derived one above is the angle from +z
  // towards +x: 300 across and 1000 ahead give atan(0.3), about 16.7 degrees.
  EXPECT_FLOAT_EQ(first.checkpoints[1].heading, 45);
  EXPECT_EQ(first.checkpoints[1].size, (engine::Vector3{70, 60, 30}));
  ASSERT_EQ(first.zones.size(), 1u);
  EXPECT_EQ(first.zones[0].tag, "ReadyToTakeOff");
  EXPECT_EQ(first.zones[0].position, (engine::Vector3{0, 3, -400}));
  ASSERT_TRUE(first.addon.has_value());
  EXPECT_EQ(first.addon->position, (engine::Vector3{5, 0, 5}));
  EXPECT_EQ(first.design, "A first flight in a straight line.");
  EXPECT_EQ(load.find(1)->runway, "Old");
  // The second level has no design, which the parser accepts: the field stays empty. A design that
  // is present but empty is refused, as a case of the next test shows.
  EXPECT_EQ(load.find(1)->design, "");
  EXPECT_EQ(load.find(2), nullptr);
}

// Each case spoils one field of a fresh valid file and expects an error that leads to it: the
// file, then the level, then the checkpoint or zone by its index from 0, then the field.
TEST(LevelData, NamesTheFileTheEntryAndTheFieldOfEachFault) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas in the table can't capture anything; each works on
    // the file it is handed.
    void (*spoil)(json&);
    // Compared as a prefix of the message. The first case, for instance, stops after two of the
    // expected tags, so a longer list of tags doesn't break it.
    std::string error;
  };
  // Messages say "level" with the mission number once that number is usable, and "entry" with the
  // place in the list when the mission number itself is at fault: 17 or 1.5 in the second level is
  // reported against entry 1.
  const Case cases[] = {
      {"misspelt tag", [](json& f) { f["levels"][0]["checkpoints"][1]["tag"] = "Chekpoint"; },
       "levels.json: level 0, checkpoint 1: tag: unknown tag \"Chekpoint\" (expected one of: "
       "Checkpoint, Target, "},
      {"tag of the wrong type", [](json& f) { f["levels"][0]["checkpoints"][0]["tag"] = 3; },
       "levels.json: level 0, checkpoint 0: tag: must be a string, got a number"},
      {"short position",
       [](json& f) {
         f["levels"][0]["checkpoints"][0]["position"] = {1, 2};
       },
       "levels.json: level 0, checkpoint 0: position: must be an array of 3 numbers [x, y, z], got "
       "2 values"},
      {"zone under ground",
       [](json& f) {
         f["levels"][0]["checkpoints"][0]["position"] = {0, -5, 0};
       },
       "levels.json: level 0, checkpoint 0: position: the zone lies below the ground"},
      {"flat zone",
       [](json& f) {
         // Only the height is zero, and the message points at it by index: size[1] is the y of x,
         // y, z.
         f["levels"][0]["checkpoints"][1]["size"] = {70, 0, 30};
       },
       "levels.json: level 0, checkpoint 1: size[1]: must be > 0 and <= 1000000, got 0"},
      {"missing instruction",
       [](json& f) { f["levels"][0]["checkpoints"][0].erase("instruction"); },
       "levels.json: level 0, checkpoint 0: instruction: missing"},
      {"empty instruction", [](json& f) { f["levels"][0]["checkpoints"][0]["instruction"] = ""; },
       "levels.json: level 0, checkpoint 0: instruction: must not be empty"},
      {"unknown checkpoint field",
       [](json& f) { f["levels"][0]["checkpoints"][0]["colour"] = "red"; },
       "levels.json: level 0, checkpoint 0: colour: unknown field (expected: tag, position, size, "
       "heading, instruction, look)"},
      {"unknown look", [](json& f) { f["levels"][0]["checkpoints"][0]["look"] = "cloud"; },
       "levels.json: level 0, checkpoint 0: look: unknown look \"cloud\" (expected gate or "
       "iceberg)"},
      {"reverse not a flag", [](json& f) { f["levels"][0]["start"]["reverse"] = "yes"; },
       "levels.json: level 0: start.reverse: must be true or false, got a string"},
      {"unknown runway", [](json& f) { f["levels"][1]["start"]["runway"] = "Moon"; },
       "levels.json: level 1: start.runway: unknown runway \"Moon\" (expected one of: Main, Old, "
       "Carrier)"},
      {"negative start", [](json& f) { f["levels"][0]["start"]["distance"] = -1; },
       "levels.json: level 0: start.distance: must be >= 0 and <= 1000000, got -1"},
      {"mission out of range", [](json& f) { f["levels"][1]["mission"] = 17; },
       "levels.json: entry 1: mission: must be <= 16, got 17"},
      {"fractional mission", [](json& f) { f["levels"][1]["mission"] = 1.5; },
       "levels.json: entry 1: mission: must be a whole number, got 1.5"},
      {"mission twice", [](json& f) { f["levels"][1]["mission"] = 0; }, "levels.json: level 0: "},
      {"no checkpoints", [](json& f) { f["levels"][0]["checkpoints"] = json::array(); },
       "levels.json: level 0: checkpoints: must list at least one checkpoint"},
      {"no way to end", [](json& f) { f["levels"][0]["checkpoints"][1]["tag"] = "Checkpoint"; },
       "levels.json: level 0: checkpoints: no checkpoint ends the mission"},
      {"four targets in a counting mission",
       [](json& f) { f["levels"][1]["checkpoints"][4]["tag"] = "Destination"; },
       "levels.json: level 1: checkpoints: 4 checkpoints are tagged \"Target\"; the HUD "
       "counts 5 in this mission"},
      {"misspelt zone tag", [](json& f) { f["levels"][0]["zones"][0]["tag"] = "ReadyToTakeof"; },
       "levels.json: level 0, zone 0: tag: unknown tag \"ReadyToTakeof\""},
      {"unknown level field", [](json& f) { f["levels"][0]["music"] = 1; },
       "levels.json: level 0: music: unknown field (expected: mission, start, checkpoints, zones, "
       "addon, design)"},
      {"empty design", [](json& f) { f["levels"][0]["design"] = ""; },
       "levels.json: level 0: design: must not be empty"},
      {"design not text",
       [](json& f) {
         f["levels"][0]["design"] = json::array({"a", "b"});
       },
       "levels.json: level 0: design: must be a string, got an array"},
      {"levels not a list", [](json& f) { f["levels"] = 1; },
       "levels.json: top level: levels: must be an array of levels, got a number"},
  };
  for (const Case& c : cases) {
    // Built anew for each case, so that one fault can't hide or add to the next.
    json file = validFile();
    c.spoil(file);
    LevelData::Load load = parsed(file);
    EXPECT_FALSE(load.ok()) << c.what;
    // One bad field drops the whole file: the level that was left intact isn't returned either.
    EXPECT_TRUE(load.levels.empty()) << c.what;
    // Cuts the message to the length of the expected text. A message shorter than that is taken
    // whole and simply compares unequal.
    EXPECT_EQ(load.error.substr(0, c.error.size()), c.error) << c.what << ": " << load.error;
  }
}

TEST(LevelData, AcceptsExactlyTheTagsTheMissionRulesGiveLevels) {
  // Checkpoints and zones are checked against the collision rules' own table: every level tag
  // of it loads, the world's own tags and anything without a row are refused.
  std::vector<std::string> tags;
  for (const game::TriggerRule& row : game::TriggerRule::All())
    tags.emplace_back(row.tag);
  // Three tags beyond the table's rows. The lower-case one matters because tags are matched
  // exactly; whether any of the three is allowed is still decided by the lookup below.
  tags.insert(tags.end(), {"Obstacle", "checkpoint", "WaterFail"});
  for (const std::string& tag : tags) {
    SCOPED_TRACE(tag);
    const game::TriggerRule* row = game::TriggerRule::Find(tag);
    // False both for a tag without a row and for a row that levels may not use; the null check has
    // to come first.
    bool levelTag = row && row->inLevels;
    json checkpoint = validFile();
    // The first checkpoint is changed and not the last, because the last one is the destination
    // that ends the mission. Without it a valid tag could be refused for leaving the mission with
    // no end.
    checkpoint["levels"][0]["checkpoints"][0]["tag"] = tag;
    json zone = validFile();
    zone["levels"][0]["zones"][0]["tag"] = tag;
    for (const json& file : {checkpoint, zone}) {
      LevelData::Load load = parsed(file);
      EXPECT_EQ(load.ok(), levelTag) << load.error;
      if (!levelTag) {
        // The refusal must be about the tag, or another fault in the file could make this test
        // pass.
        EXPECT_NE(load.error.find("unknown tag"), std::string::npos) << load.error;
      }
    }
  }
}

// Ties the list of runway names to both of its users: the parser must accept each name, and the
// world must give it a runway whose two ends lie apart.
TEST(LevelData, EveryRunwayALevelMayStartOnLiesInTheWorld) {
  for (std::string_view name : game::RunwayNames::kAll) {
    SCOPED_TRACE(std::string(name));
    json file = validFile();
    file["levels"][0]["start"]["runway"] = name;
    EXPECT_TRUE(parsed(file).ok());
    game::Runway runway = content::GameWorld::runway(name);
    EXPECT_GT(engine::distance(runway.threshold, runway.end), 0);
  }
}

TEST(LevelData, RefusesTextThatIsNotJsonAndAFileThatIsMissing) {
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // "begins with". The detail that follows the prefix is left unchecked.
  EXPECT_EQ(LevelData::parse("{\"levels\": [", "levels.json")
                .error.rfind("levels.json: not valid "
                             "JSON",
                             0),
            0u);
  // A file that can't be read is reported through the same error field as bad content, with the
  // path as it was given.
  LevelData::Load missing = LevelData::load("/nonexistent/levels.json");
  EXPECT_NE(missing.error.find("/nonexistent/levels.json: cannot be read"), std::string::npos)
      << missing.error;
}

TEST(LevelData, TheGamesOwnFileLoads) {
  LevelData::Load load = LevelData::load(std::string(FERNFLIGHT_DATA_DIR) + "/levels.json");
  ASSERT_TRUE(load.ok()) << load.error;
  ASSERT_NE(load.find(0), nullptr);
  ASSERT_NE(load.find(1), nullptr);
}

// Two levels fly the same flight when they start at the same place of the same runway and go
// through checkpoints at the same places, in the same order: a copy with its texts changed.
// Positions count as the same within a zone's size.
bool sameFlight(const LevelData& a, const LevelData& b) {
  // Both limits are inclusive: starts exactly 50 apart still count as the same, as do checkpoints
  // exactly 60 apart.
  constexpr float kStartTolerance = 50, kCheckpointTolerance = 60;
  // The count of checkpoints is compared here so that the loop below can index both lists safely.
  if (a.runway != b.runway || a.reverse != b.reverse ||
      std::abs(a.startDistance - b.startDistance) > kStartTolerance ||
      a.checkpoints.size() != b.checkpoints.size())
    return false;
  for (size_t i = 0; i < a.checkpoints.size(); ++i) {
    // Straight-line distance in all three axes. Tags, sizes and headings play no part, so changing
    // only those doesn't make a new flight.
    if (engine::distance(a.checkpoints[i].position, b.checkpoints[i].position) >
        kCheckpointTolerance)
      return false;
  }
  return true;
}

TEST(LevelData, ACopiedFlightIsKnownWhateverItsTexts) {
  struct Case {
    const char* what;
    void (*change)(json&);
    bool same;
  };
  const Case cases[] = {
      {"the same level", [](json&) {}, true},
      {"new instructions and design",
       [](json& l) {
         l["checkpoints"][0]["instruction"] = "Another text";
         l["design"] = "Another paragraph";
       },
       true},
      {"a checkpoint nudged within its zone",
       [](json& l) {
         // Moves the zone by 20, 10 and 30, which is sqrt(1400), about 37: inside the limit of 60.
         l["checkpoints"][1]["position"] = {320, 90, 2030};
       },
       true},
      {"a checkpoint moved elsewhere",
       [](json& l) {
         // Mirrors the zone to the other side, 600 away and far beyond the limit.
         l["checkpoints"][1]["position"] = {-300, 80, 2000};
       },
       false},
      {"another runway", [](json& l) { l["start"]["runway"] = "Old"; }, false},
      {"further along the runway", [](json& l) { l["start"]["distance"] = 400; }, false},
      {"from the runway's far end", [](json& l) { l["start"]["reverse"] = true; }, false},
      {"a checkpoint fewer", [](json& l) { l["checkpoints"].erase(0); }, false},
  };
  const json original = validFile()["levels"][0];
  for (const Case& c : cases) {
    json copy = original;
    // A file may not hold two levels for one mission, so the copy needs a number other than the
    // original's 0.
    copy["mission"] = 3;
    c.change(copy);
    LevelData::Load load = parsed({{"levels", {original, copy}}});
    ASSERT_TRUE(load.ok()) << c.what << ": " << load.error;
    EXPECT_EQ(sameFlight(load.levels[0], load.levels[1]), c.same) << c.what;
  }
}

TEST(LevelData, NoTwoShippedMissionsShareAStartAndARoute) {
  LevelData::Load load = LevelData::load(std::string(FERNFLIGHT_DATA_DIR) + "/levels.json");
  ASSERT_TRUE(load.ok()) << load.error;
  for (size_t i = 0; i < load.levels.size(); ++i) {
    // Starting after i compares each pair once and no level with itself: four levels make six
    // comparisons.
    for (size_t j = i + 1; j < load.levels.size(); ++j) {
      const LevelData& a = load.levels[i];
      const LevelData& b = load.levels[j];
      EXPECT_FALSE(sameFlight(a, b))
          << "levels " << a.mission << " and " << b.mission << " both start " << a.startDistance
          << " m along runway " << a.runway << " and fly the same " << a.checkpoints.size()
          << " checkpoints";
    }
  }
}

TEST(LevelData, EveryShippedLevelSaysWhatItsDesignIsInAParagraphOfItsOwn) {
  LevelData::Load load = LevelData::load(std::string(FERNFLIGHT_DATA_DIR) + "/levels.json");
  ASSERT_TRUE(load.ok()) << load.error;
  // These pointers lead into the loaded list, which must stay unchanged while they are in use.
  std::vector<const LevelData*> described;
  for (int mission = 0; mission < game::MissionData::kLevelCount; ++mission) {
    const LevelData* level = load.find(mission);
    ASSERT_NE(level, nullptr) << "no level for mission " << mission;
    EXPECT_FALSE(level->design.empty()) << "level " << mission << " has no \"design\" paragraph";
    EXPECT_EQ(level->design.find('\n'), std::string::npos)
        << "level " << mission << ": the design is one paragraph";
    for (const LevelData* other : described) {
      // An empty design was already reported above; skipping it here keeps two missing ones from
      // also being reported as shared.
      EXPECT_TRUE(level->design.empty() || level->design != other->design)
          << "levels " << other->mission << " and " << mission << " share their design text";
    }
    described.push_back(level);
  }
}

}  // namespace
