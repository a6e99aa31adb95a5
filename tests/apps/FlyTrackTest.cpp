/*
 * Runs the command line's fly command with --track and --plot and reads back the two files it
 * writes. The first test takes a CSV and an SVG from a single flight of mission 0 and holds them
 * against the level data and the world's half size, so the expected counts come from the game's
 * own content. The second test gives the options a path whose folder does not exist and checks the
 * exit status and the error line.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "SaveFixture.h"
#include "content/LevelData.h"
#include "content/game/GameWorld.h"

using testing_support::SaveFixture;

namespace {

// A closing separator adds no empty part, because std::getline stops at the end of the text:
// "a\nb\n" gives two rows. Two separators in a row do give an empty part between them.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, separator);)
    parts.push_back(part);
  return parts;
}

class FlyTrack : public SaveFixture {
 protected:
  std::string track = (folder.path() / "track.csv").string();
  std::string plot = (folder.path() / "plot.svg").string();
};

TEST_F(FlyTrack, TheTrackAndThePlotFollowTheFlightInsideTheWorld) {
  auto run =
      fernflight({"fly", "--mission", "0", "--prefs", save, "--track", track, "--plot", plot});
  ASSERT_EQ(run.status, 0) << run.err;
  auto levels = content::LevelData::load(std::string(FERNFLIGHT_DATA_DIR) + "/levels.json");
  ASSERT_TRUE(levels.error.empty()) << levels.error;
  const size_t checkpoints = levels.find(0)->checkpoints.size();

  // The CSV: the lab's columns, the mission and the checkpoint; the checkpoint only moves on.
  std::vector<std::string> rows = split(bytes(track), '\n');
  // An ASSERT, since the next check reads rows[0] and the loop below means little on a short file.
  ASSERT_GT(rows.size(), 100u);
  EXPECT_EQ(rows[0],
            "time,x,y,z,ForwardSpeed,Altitude,RollAngle,PitchAngle,Throttle,EnginePower,mission,"
            "checkpoint");
  int lastCheckpoint = 0;
  // Starting at -1 lets a first row at time 0 pass the strict comparison in the loop.
  double lastTime = -1, topAltitude = 0;
  for (size_t i = 1; i < rows.size(); ++i) {
    std::vector<std::string> f = split(rows[i], ',');
    ASSERT_EQ(f.size(), 12u) << rows[i];
    EXPECT_EQ(f[10], "0") << rows[i];
    int checkpoint = std::stoi(f[11]);
    // Neighbouring rows may share a checkpoint, so equality passes here, while the time must rise
    // from row to row.
    EXPECT_GE(checkpoint, lastCheckpoint) << rows[i];
    lastCheckpoint = checkpoint;
    EXPECT_GT(std::stod(f[0]), lastTime) << rows[i];
    lastTime = std::stod(f[0]);
    topAltitude = std::max(topAltitude, std::stod(f[5]));
  }
  // The column counts checkpoints from 0: with five of them the last row has to say 4.
  EXPECT_EQ(lastCheckpoint, static_cast<int>(checkpoints) - 1);
  EXPECT_GT(topAltitude, 30) << "the flight climbed";

  // The SVG: the route in world metres inside the world, the mission's checkpoints, the world's
  // objects and both charts.
  pugi::xml_document svg;
  pugi::xml_parse_result parsed = svg.load_file(plot.c_str());
  ASSERT_TRUE(parsed) << parsed.description();
  pugi::xml_node root = svg.child("svg");
  ASSERT_TRUE(root);
  pugi::xml_node top = root.find_child_by_attribute("g", "id", "top-view");
  ASSERT_TRUE(top);
  pugi::xml_node route = top.find_child_by_attribute("polyline", "class", "route");
  ASSERT_TRUE(route);
  const double half = content::GameWorld::kHalfSize;
  size_t points = 0;
  for (const std::string& point : split(route.attribute("points").value(), ' ')) {
    // A leading or doubled space in the points attribute gives an empty part, which is no point.
    if (point.empty()) continue;
    std::vector<std::string> xz = split(point, ',');
    ASSERT_EQ(xz.size(), 2u) << point;
    double x = std::stod(xz[0]), z = std::stod(xz[1]);
    // The world is centred on the origin, so a coordinate may run from -half to half.
    EXPECT_TRUE(std::abs(x) <= half && std::abs(z) <= half) << point;
    ++points;
  }
  EXPECT_GT(points, 20u);
  size_t circles = 0, objects = 0;
  for (pugi::xml_node n : top.children("circle"))
    circles += std::string(n.attribute("class").value()) == "checkpoint";
  for (pugi::xml_node n : top.find_child_by_attribute("g", "id", "world-objects").children("rect"))
    objects += std::string(n.attribute("class").value()) == "object";
  EXPECT_EQ(circles, checkpoints);
  EXPECT_GT(objects, 0u);
  // pugixml answers a failed lookup with a null node, whose children are null too, so a missing
  // group and a group without a polyline both fail here without a crash.
  for (const char* chart : {"altitude", "speed"})
    EXPECT_TRUE(root.find_child_by_attribute("g", "id", chart).child("polyline")) << chart;
}

TEST_F(FlyTrack, AFileThatCannotBeWrittenIsOneLineAndExitStatusTwo) {
  // The parent folder is missing, so opening the file fails whatever rights the user running the
  // test has.
  std::string nowhere = (folder.path() / "no-such-folder" / "file").string();
  for (const char* option : {"--track", "--plot"}) {
    auto run = fernflight({"fly", "--prefs", save, option, nowhere});
    EXPECT_EQ(run.status, 2) << option;
    ASSERT_EQ(run.errLines().size(), 1u) << run.err;
    EXPECT_NE(run.err.find(option), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(nowhere), std::string::npos) << run.err;
  }
}

}  // namespace
