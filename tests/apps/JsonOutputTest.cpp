/*
 * Parses what the status and fly commands print with --json and checks it against the schemas that
 * readSchema loads. The status test also breaks a good document in small ways, to prove that
 * schemaFaults notices and does not pass everything. The fly test splits the output into lines
 * first, since each flight is a JSON document of its own.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "JsonSchema.h"
#include "SaveFixture.h"

using nlohmann::json;
using testing_support::readSchema;
using testing_support::SaveFixture;
using testing_support::schemaFaults;

namespace {

class JsonOutput : public SaveFixture {};

// Comparing this text with "" makes a failing test print the faults themselves, where a check on
// the count would show a number.
std::string joined(const std::vector<std::string>& faults) {
  std::string text;
  for (const std::string& fault : faults)
    text += fault + "\n";
  return text;
}

TEST_F(JsonOutput, StatusFitsItsSchemaOnAFreshSaveAndAPlayedOne) {
  json schema = readSchema("status.json");
  json fresh = json::parse(fernflight({"status", "--json", "--prefs", save}).out);
  EXPECT_EQ(joined(schemaFaults(schema, fresh)), "");

  // writeSave creates the table, which sqlite3 refuses when it exists, so this step also relies on
  // the first status run having left no such table in the save.
  writeSave(
      "('TotalCash', 'int', 12345), ('Mission_3', 'int', 1), ('Aircraft_4', 'int', 1), "
      "('DefaultVibration', 'string', 'NO'), ('MasterVolume', 'int', 7), "
      "('FacebookLiked', 'string', 'true'), ('DefaultQuality', 'int', 9)");
  json played = json::parse(fernflight({"status", "--json", "--prefs", save}).out);
  EXPECT_EQ(joined(schemaFaults(schema, played)), "");

  // The checker finds each kind of fault the schema is there for, and says where it is.
  struct Case {
    // A JSON Patch, applied to the fresh status.
    const char* patch;
    // The start of the expected fault line.
    const char* fault;
  };
  const Case cases[] = {
      {R"([{"op": "replace", "path": "/settings/sound", "value": 1}])",
       "/settings/sound: 1 is not of type \"boolean\""},
      {R"([{"op": "remove", "path": "/cash"}])", "/: cash is missing"},
      {R"([{"op": "add", "path": "/extra", "value": 1}])", "/: extra is not in the schema"},
      {R"([{"op": "replace", "path": "/missions/3/index", "value": 16}])",
       "/missions/3/index: 16 is above 15"},
      {R"([{"op": "replace", "path": "/daily_reward/claimed_at", "value": "2020-10-13 15:48:33"}])",
       "/daily_reward/claimed_at: \"2020-10-13 15:48:33\" does not match"},
      {R"([{"op": "remove", "path": "/missions/15"}])", "/missions: fewer than 16 items"},
  };
  for (const Case& c : cases) {
    // patch returns a changed copy and leaves fresh as it was, so the cases do not build on one
    // another. Removing /missions/15 from 16 missions leaves 15, one below the schema's minimum.
    std::vector<std::string> faults = schemaFaults(schema, fresh.patch(json::parse(c.patch)));
    // Exactly one fault: a patch that set off a second one would show the checker reporting a
    // single mistake twice.
    ASSERT_EQ(faults.size(), 1u) << c.patch << "\n" << joined(faults);
    // Compares the beginning alone, so a case can leave out the pattern that ends a "does not
    // match" line.
    EXPECT_EQ(faults[0].substr(0, std::string(c.fault).size()), c.fault);
  }
}

TEST_F(JsonOutput, EveryFlightLineOfFlyFitsItsSchema) {
  json schema = readSchema("fly.json");
  writeSave("('TotalCash', 'int', 5000), ('TutorialLevel_01', 'int', 0)");
  // The tutorial at touch to start (no garage), then a mission with an aircraft bought.
  auto run = fernflight({"fly", "--mission", "1", "--developer", "--buy", "1", "--json", "--prefs",
                         save, "--ads", "nofill"});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  std::istringstream lines(run.out);
  std::vector<json> flights;
  for (std::string line; std::getline(lines, line);)
    flights.push_back(json::parse(line));
  // The tutorial and the mission each print a line, in that order, which the two lookups below
  // depend on.
  ASSERT_EQ(flights.size(), 2u) << run.out;
  for (const json& flight : flights)
    EXPECT_EQ(joined(schemaFaults(schema, flight)), "") << flight;
  EXPECT_EQ(flights[0]["aircraft"], nullptr);
  EXPECT_EQ(flights[1]["aircraft"]["garage"], "bought");
}

}  // namespace
