/*
 * Runs the lab command, which flies an aircraft round a circuit without the game, and checks its
 * JSON report, CSV telemetry, plain text and exit status. The tests expect 0 for a completed
 * circuit, 1 for a flight that did not complete it and 2 for bad arguments or data. To try other
 * aircraft data they write a changed copy of the game's file into the test's folder and point
 * FERNFLIGHT_DATA at it, so the real file is never touched.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "SaveFixture.h"

using nlohmann::json;
using testing_support::SaveFixture;

namespace {

class LabCommand : public SaveFixture {
 protected:
  /// A data folder holding `aircraft` as its aircraft.json.
  std::string dataFolder(const json& aircraft) {
    // The stream is a temporary, destroyed at the end of this statement, so the file is complete
    // and closed before a program reads it. A second call replaces the file.
    std::ofstream(folder.path() / "aircraft.json") << aircraft.dump(2);
    return folder.path().string();
  }
  /// The game's own aircraft file.
  static json gameAircraft() {
    std::ifstream in(std::string(FERNFLIGHT_DATA_DIR) + "/aircraft.json");
    return json::parse(in);
  }
};

// A newline at the end of the text gives no extra part, which the count of seven lines below
// relies on.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, separator);)
    parts.push_back(part);
  return parts;
}

TEST_F(LabCommand, TheTrainerFliesTheCircuitAndStops) {
  std::string csv = (folder.path() / "telemetry.csv").string();
  auto run = fernflight({"lab", "--json", "--csv", csv});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(run.err, "");

  json report = json::parse(run.out);  // one object, nothing else
  EXPECT_EQ(report["crashed"], false);
  EXPECT_EQ(report["completed"], true);
  EXPECT_GE(report["max_altitude"].get<double>(), 90);
  EXPECT_GE(report["heading_change"].get<double>(), 330) << "a full turn, in degrees";
  EXPECT_GE(report["max_roll"].get<double>(), 20);
  EXPECT_LE(report["final_speed"].get<double>(), 1);
  // Below zero, so that takeoff may start at time 0 and still pass the strict comparison.
  double last = -1;
  for (const char* phase : {"takeoff", "climb", "turn", "approach", "landing", "stopped"}) {
    // Checked first because operator[] would quietly add a missing phase as null to the report.
    ASSERT_TRUE(report["phases"].contains(phase)) << phase;
    double start = report["phases"][phase].get<double>();
    EXPECT_GT(start, last) << phase << " comes after the phase before it";
    last = start;
  }

  std::ifstream in(csv);
  std::string header;
  std::getline(in, header);
  EXPECT_EQ(header,
            "time,x,y,z,ForwardSpeed,Altitude,RollAngle,PitchAngle,Throttle,EnginePower,phase");
  double turnRoll = 0, time = -1;
  std::string phase;
  size_t rows = 0;
  for (std::string line; std::getline(in, line); ++rows) {
    auto cells = split(line, ',');
    ASSERT_EQ(cells.size(), 11u) << line;
    double t = std::stod(cells[0]);
    EXPECT_GT(t, time) << line;
    time = t;
    phase = cells[10];
    // Cell 6 is RollAngle. The absolute value makes a left and a right bank count alike, and rows
    // from other phases are left out so that a bank elsewhere cannot satisfy the check.
    if (phase == "turn") turnRoll = std::max(turnRoll, std::abs(std::stod(cells[6])));
  }
  EXPECT_GT(rows, 1000u);
  // After the loop, phase still holds the value from the last row.
  EXPECT_EQ(phase, "stopped");
  // 20 degrees is about 0.349 radians, so a turn banked to 0.4 passes at about 22.9 degrees.
  EXPECT_GE(turnRoll * 180 / M_PI, 20)
      << "the bank comes in the turn (the CSV's angles are radians)";
}

TEST_F(LabCommand, PrintsALinePerPhase) {
  auto run = fernflight({"lab"});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  auto lines = split(run.out, '\n');
  // Six phases and the closing summary. The ASSERT guards the indexing below.
  ASSERT_EQ(lines.size(), 7u) << run.out;
  const char* phases[] = {"takeoff", "climb", "turn", "approach", "landing", "stopped"};
  for (size_t i = 0; i < std::size(phases); ++i)
    EXPECT_NE(lines[i].find(std::string(" s  ") + phases[i]), std::string::npos) << lines[i];
  // rfind with position 0 can match only at the start of the line, so a result of 0 means the line
  // begins with this text.
  EXPECT_EQ(lines[6].rfind("circuit completed in ", 0), 0u) << lines[6];
}

TEST_F(LabCommand, BadUsageOrBadDataExitsTwoWithOneLineNamingIt) {
  json spoilt = gameAircraft();
  // Just one field of aircraft 0 is removed, so the error has to name both the aircraft and
  // body.mass.
  spoilt["aircraft"][0]["body"].erase("mass");
  std::string empty = (folder.path() / "empty").string();
  // A folder of its own below the test's folder: dataFolder puts an aircraft.json in the parent,
  // and this case needs a place without one.
  std::filesystem::create_directory(empty);
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> env;
    std::vector<std::string> named;  // what the line must mention
  };
  const std::string gameFile = std::string(FERNFLIGHT_DATA_DIR) + "/aircraft.json";
  // The first two cases sit outside the range on either side: 11 is one past the last aircraft,
  // 10, and -3 is below 0. An empty env list leaves the command on its usual data.
  const Case cases[] = {
      {{"lab", "--aircraft", "11"}, {}, {"--aircraft 11", gameFile, "aircraft 0 to 10"}},
      {{"lab", "--aircraft", "-3"}, {}, {"--aircraft", "\"-3\" is not a whole number from 0"}},
      {{"lab", "--aircraft", ""}, {}, {"--aircraft", "\"\" is not a whole number"}},
      {{"lab", "--aircraft", "first"}, {}, {"--aircraft"}},
      {{"lab", "--speed", "2"}, {}, {"--speed"}},
      {{"lab", "--csv", (folder.path() / "no" / "such.csv").string()}, {}, {"--csv", "such.csv"}},
      {{"lab"},
       {"FERNFLIGHT_DATA=" + dataFolder(spoilt)},
       {"aircraft.json", "aircraft 0", "body.mass", "missing"}},
      {{"lab"}, {"FERNFLIGHT_DATA=" + empty}, {"empty/aircraft.json", "cannot be read"}},
  };
  for (const Case& c : cases) {
    auto run = fernflight(c.args, c.env);
    std::string shown;
    for (const auto& a : c.args)
      shown += a + " ";
    EXPECT_EQ(run.status, 2) << shown << run.err;
    ASSERT_EQ(run.errLines().size(), 1u) << shown << run.err;
    for (const std::string& part : c.named)
      EXPECT_NE(run.err.find(part), std::string::npos)
          << shown << ": " << part << " in " << run.err;
    // Standard output stays empty, so a script that reads the report gets nothing it could take
    // for a result.
    EXPECT_EQ(run.out, "") << shown;
  }
}

TEST_F(LabCommand, AnAircraftThatCannotCompleteTheCircuitExitsOne) {
  // Without an engine it never leaves the runway, and the lab gives up.
  json grounded = gameAircraft();
  grounded["aircraft"][0]["flight"]["m_MaxEnginePower"] = 0;
  auto run = fernflight({"lab", "--json"}, {"FERNFLIGHT_DATA=" + dataFolder(grounded)});
  EXPECT_EQ(run.status, 1) << run.err;
  json report = json::parse(run.out);
  EXPECT_EQ(report["completed"], false);
  EXPECT_EQ(report["crashed"], false);
  // Not zero, because the altitude of an aircraft standing on the runway need not be exactly 0.
  EXPECT_LT(report["max_altitude"].get<double>(), 2);

  auto text = fernflight({"lab"}, {"FERNFLIGHT_DATA=" + dataFolder(grounded)});
  EXPECT_EQ(text.status, 1);
  EXPECT_NE(text.out.find("did not leave the runway"), std::string::npos) << text.out;
}

}  // namespace
