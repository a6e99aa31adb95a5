/*
 * Tests the `designs` command, which writes a README page and one SVG map per level and can
 * compare its result with an existing folder. The fixture writes a small `levels.json` and points
 * the program to it through `FERNFLIGHT_DATA`, so the tests don't depend on the game's real
 * levels. They cover the content and repeatability of the files, the report of differences (exit
 * status 1) and levels that fail to load (exit status 2).
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "SaveFixture.h"

using testing_support::SaveFixture;

namespace {

namespace fs = std::filesystem;

// A data folder of two levels: a lift from the main runway to a drop beyond a gate, with its
// design paragraph, and the tutorial with a zone of its own and no paragraph.
constexpr const char* kLevels = R"({"levels": [
  {"mission": 16, "start": {"runway": "Main", "distance": 30},
   "checkpoints": [{"tag": "TutorialCheckpoint", "position": [0, 60, 1500], "instruction": "Up"}],
   "zones": [{"tag": "ReadyToTakeOff", "position": [0, 3, 400]}]},
  {"mission": 4, "start": {"runway": "Old", "distance": 50},
   "checkpoints": [
     {"tag": "Humvee", "position": [-2000, 8, 3000], "instruction": "Hook the vehicle"},
     {"tag": "Checkpoint", "position": [-800, 90, 2000], "instruction": "Over the <ring>"},
     {"tag": "HumveeDrop", "position": [600, 10, 1400], "instruction": "Set it down"}],
   "design": "A lift & carry across the farmland."}]})";

class DesignsCommand : public SaveFixture {
 protected:
  void SetUp() override {
    fs::create_directories(data);
    std::ofstream(data / "levels.json") << kLevels;
  }
  testing_support::ProgramRun designs(std::vector<std::string> args) {
    return fernflight(args, {"FERNFLIGHT_DATA=" + data.string()});
  }
  // `folder` belongs to the base class, which is constructed first, so these initialisers can use
  // it.
  fs::path data = folder.path() / "data";
  // Only a path: the fixture doesn't create the folder, so the command has to.
  fs::path out = folder.path() / "out";
};

TEST_F(DesignsCommand, WritesAPageAndAMapPerLevelTheSameEachTime) {
  auto run = designs({"designs", "--out", out.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(out))
    names.push_back(entry.path().filename().string());
  // `directory_iterator` gives entries in no particular order, so they are sorted before
  // comparing.
  std::sort(names.begin(), names.end());
  // File names count missions from one, so mission 4 gives `mission-05.svg`, while mission 16 is
  // the tutorial and has a name of its own. Comparing the whole list also rules out extra files.
  EXPECT_EQ(names, (std::vector<std::string>{"README.md", "mission-05.svg", "tutorial.svg"}));

  // The page: the catalogue's title, briefing and reward, the paragraph, the checkpoints in
  // flying order, and a word where a level has no paragraph yet.
  std::string page = bytes((out / "README.md").string());
  for (const char* text :
       {"## Mission 05: Transport", "> The marines need an external lift", "Reward: 2500.",
        "Start: runway Old, 50 m from its threshold, heading 90°",
        "A lift & carry across the farmland.", "| 1 | pick-up | Humvee |", "| 2 | gate |",
        "| 3 | drop | HumveeDrop |", "## Tutorial flight", "_No design paragraph yet._",
        "| | zone | ReadyToTakeOff |", "(mission-05.svg)"})
    EXPECT_NE(page.find(text), std::string::npos) << text;
  // `levels.json` lists mission 16 before mission 4, so keeping the order of the input would fail
  // here.
  EXPECT_LT(page.find("Mission 05"), page.find("Tutorial flight")) << "in mission order";

  // The map: well-formed with the level's own texts in it, a mark per checkpoint in order, the
  // start, and the places of the world around.
  pugi::xml_document map;
  // Parsing would fail if the `<ring>` of an instruction reached the map unescaped, as it would
  // open an element that is never closed.
  ASSERT_TRUE(map.load_file((out / "mission-05.svg").c_str()));
  pugi::xml_node svg = map.child("svg");
  std::vector<std::string> tags;
  // A missing group gives a null node without children, so `tags` stays empty and the comparison
  // below fails cleanly.
  for (pugi::xml_node mark : svg.find_child_by_attribute("g", "id", "checkpoints").children("g"))
    tags.emplace_back(mark.attribute("data-tag").value());
  EXPECT_EQ(tags, (std::vector<std::string>{"Humvee", "Checkpoint", "HumveeDrop"}));
  EXPECT_TRUE(svg.find_child_by_attribute("g", "id", "start"));
  EXPECT_TRUE(svg.find_child_by_attribute("g", "id", "scale-bar"));
  EXPECT_TRUE(svg.find_child_by_attribute("g", "id", "north"));
  std::string places;
  for (pugi::xml_node name : svg.find_child_by_attribute("g", "id", "place-names").children())
    places += std::string(name.text().get()) + ";";
  for (const char* place : {"Old airport;", "Main airport;"})
    EXPECT_NE(places.find(place), std::string::npos) << places;

  // The second run writes to a folder of another name, so equal bytes also show that the output
  // path doesn't get into the files.
  fs::path again = folder.path() / "again";
  ASSERT_EQ(designs({"designs", "--out", again.string()}).status, 0);
  for (const std::string& name : names)
    EXPECT_EQ(bytes((again / name).string()), bytes((out / name).string())) << name;
}

TEST_F(DesignsCommand, ComparingNamesEachFileThatDiffersAndHowToRemakeIt) {
  ASSERT_EQ(designs({"designs", "--out", out.string()}).status, 0);
  // The new files go to `a` and are compared with those in `out`; no difference means status 0 and
  // silence.
  auto same =
      designs({"designs", "--out", (folder.path() / "a").string(), "--compare", out.string()});
  EXPECT_EQ(same.status, 0) << same.err;
  EXPECT_EQ(same.err, "");

  // An XML comment leaves the map's meaning as it was, so this shows that a mere difference in
  // text counts.
  std::ofstream(out / "mission-05.svg", std::ios::app) << "<!-- touched -->\n";
  fs::remove(out / "tutorial.svg");
  // This name has the form of a map, but no level here is mission 09, so it must be reported as
  // left over.
  std::ofstream(out / "mission-09.svg") << "<svg/>\n";
  // A file whose name doesn't fit the document is ignored: four files were touched, yet only three
  // lines are expected below.
  std::ofstream(out / "notes.txt") << "not part of the document\n";
  auto run =
      designs({"designs", "--out", (folder.path() / "b").string(), "--compare", out.string()});
  EXPECT_EQ(run.status, 1);
  std::vector<std::string> lines = run.errLines();
  ASSERT_EQ(lines.size(), 3u) << run.err;
  // Each text starts with a file name, so joining it to `out` gives the full path followed by the
  // message, as it stands in the error line.
  for (const char* file : {"mission-05.svg: differs", "tutorial.svg: missing",
                           "mission-09.svg: no level gives this file any more"})
    EXPECT_NE(run.err.find((out / file).string()), std::string::npos) << file << "\n" << run.err;
  for (const std::string& line : lines) {
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(line.rfind("fernflight designs: ", 0), 0u) << line;
    EXPECT_NE(line.find("cmake --build build/check --target mission-designs"), std::string::npos)
        << line;
  }
}

TEST_F(DesignsCommand, LevelsThatDoNotLoadAreOneLineAndExitStatusTwo) {
  // Replaces the levels that `SetUp` wrote with one that has neither start nor checkpoints and an
  // empty design.
  std::ofstream(data / "levels.json") << R"({"levels": [{"mission": 4, "design": ""}]})";
  auto run = designs({"designs", "--out", out.string()});
  EXPECT_EQ(run.status, 2);
  ASSERT_EQ(run.errLines().size(), 1u) << run.err;
  EXPECT_NE(run.err.find("levels.json"), std::string::npos) << run.err;
  // The levels must be loaded before the output folder is made, so a failure leaves nothing
  // behind.
  EXPECT_FALSE(fs::exists(out));
}

}  // namespace
