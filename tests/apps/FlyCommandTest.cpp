#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "SaveFixture.h"

using nlohmann::json;
using testing_support::SaveFixture;

namespace {

class FlyCommand : public SaveFixture {
 protected:
  std::vector<json> lines(const std::string& out) {
    std::vector<json> parsed;
    std::stringstream in(out);
    for (std::string line; std::getline(in, line);)
      parsed.push_back(json::parse(line));
    return parsed;
  }
  /// A data folder with the game's own files, but `levels` as its levels.json (when not empty)
  /// and `settings` as its settings.json (when not empty).
  std::string dataFolder(const std::string& levels, const std::string& settings = {}) {
    std::filesystem::path data = folder.path() / "data";
    std::filesystem::create_directories(data);
    for (const char* file : {"aircraft.json", "levels.json", "settings.json"})
      std::filesystem::copy_file(std::string(FERNFLIGHT_DATA_DIR) + "/" + file, data / file);
    if (!levels.empty()) std::ofstream(data / "levels.json", std::ios::trunc) << levels;
    if (!settings.empty()) std::ofstream(data / "settings.json", std::ios::trunc) << settings;
    return data.string();
  }
};

TEST_F(FlyCommand, TheFirstMissionIsFlownToItsRewardOnAFreshSave) {
  std::string events = (folder.path() / "events.jsonl").string();
  auto run = fernflight({"fly", "--mission", "0", "--json", "--prefs", save, "--events", events});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  std::vector<json> report = lines(run.out);
  ASSERT_EQ(report.size(), 1u) << run.out;
  EXPECT_EQ(report[0]["mission"], 0);
  EXPECT_EQ(report[0]["title"], "Takeoff Class");
  EXPECT_EQ(report[0]["outcome"], "completed");
  EXPECT_EQ(report[0]["reward"], 1000);
  EXPECT_EQ(report[0]["bonus"], 0);
  EXPECT_EQ(report[0]["cash_after"], 1000);
  EXPECT_EQ(report[0]["time"].get<std::string>().substr(0, 3), "00:");

  // The save holds what the game paid and unlocked; the analytics saw the mission start and end.
  auto status = fernflight({"status", "--json", "--prefs", save});
  ASSERT_EQ(status.status, 0) << status.err;
  EXPECT_NE(rows().find("Mission_1|int|1"), std::string::npos) << rows();
  std::ifstream in(events);
  std::string record((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(record.find("\"level_start\""), std::string::npos);
  EXPECT_NE(record.find("\"level_complete\""), std::string::npos);
}

TEST_F(FlyCommand, AllFliesEveryMissionThroughTheNextButtonAndTheDoubleRewardPaysAgain) {
  auto run = fernflight({"fly", "--mission", "all", "--json", "--double", "--prefs", save});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  std::vector<json> report = lines(run.out);
  ASSERT_EQ(report.size(), 16u) << run.out;
  int cash = 0;
  for (int m = 0; m < 16; ++m) {
    const json& line = report[static_cast<size_t>(m)];
    EXPECT_EQ(line["mission"], m);
    EXPECT_EQ(line["outcome"], "completed") << m;
    // The double reward shows as a bonus equal to the reward; together they are what was paid.
    EXPECT_EQ(line["bonus"], line["reward"]) << m;
    cash += 2 * line["reward"].get<int>();
    EXPECT_EQ(line["cash_after"], cash) << m;
  }
  EXPECT_EQ(report[1]["title"], "Race Gates");
  EXPECT_EQ(cash, 2 * 70500) << "every catalogue reward, twice";
}

TEST_F(FlyCommand, AllOnAFreshSavePaysEachRewardOnceAndUnlocksTheNextMission) {
  std::string events = (folder.path() / "events.jsonl").string();
  auto run = fernflight({"fly", "--mission", "all", "--json", "--prefs", save, "--events", events});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  std::vector<json> report = lines(run.out);
  ASSERT_EQ(report.size(), 16u) << run.out;
  EXPECT_EQ(report.back()["cash_after"], 70500);
  EXPECT_NE(rows().find("Mission_16|int|1"), std::string::npos) << rows();

  // Every mission flown starts and completes with its one-based number.
  std::vector<int> started, completed;
  std::ifstream in(events);
  for (std::string line; std::getline(in, line);) {
    json record = json::parse(line);
    if (record["event"] == "level_start") started.push_back(record["parameters"]["level_index"]);
    if (record["event"] == "level_complete")
      completed.push_back(record["parameters"]["level_index"]);
  }
  std::vector<int> oneToSixteen;
  for (int i = 1; i <= 16; ++i) oneToSixteen.push_back(i);
  EXPECT_EQ(started, oneToSixteen);
  EXPECT_EQ(completed, oneToSixteen);
}

TEST_F(FlyCommand, TheTutorialFlightCompletesAndIsRemembered) {
  auto run = fernflight({"fly", "--mission", "16", "--json", "--prefs", save});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  std::vector<json> report = lines(run.out);
  ASSERT_EQ(report.size(), 1u) << run.out;
  EXPECT_EQ(report[0]["mission"], 16);
  EXPECT_EQ(report[0]["outcome"], "completed");
  EXPECT_EQ(report[0]["cash_after"], 0) << "the tutorial pays nothing";
  EXPECT_NE(rows().find("TutorialLevel_01|int|1"), std::string::npos) << rows();
}

TEST_F(FlyCommand, ACrashEndsOnTheFailurePanelWithNothingPaid) {
  // A checkpoint at a tower's foot in the city, behind the take-off: flown to at 15 m, the
  // aircraft hits something on the way.
  std::string data = dataFolder(R"({"levels": [{"mission": 0,
      "start": {"runway": "Main", "distance": 30},
      "checkpoints": [{"tag": "Destination", "position": [-1800, 15, -2600],
                       "instruction": "Fly into the city"}]}]})");
  auto run =
      fernflight({"fly", "--mission", "0", "--json", "--prefs", save}, {"FERNFLIGHT_DATA=" + data});
  ASSERT_EQ(run.status, 1) << run.out << run.err;
  std::vector<json> report = lines(run.out);
  ASSERT_EQ(report.size(), 1u) << run.out;
  EXPECT_EQ(report[0]["outcome"], "failed");
  EXPECT_EQ(report[0]["title"], "Takeoff Class");
  EXPECT_EQ(report[0]["reward"], 0);
  EXPECT_EQ(report[0]["cash_after"], 0);
  EXPECT_EQ(rows().find("Mission_1|int|1"), std::string::npos) << rows();
}

TEST_F(FlyCommand, BadUsageAndBadDataStopBeforeTheSaveIsTouched) {
  struct Case {
    std::vector<std::string> args;
    std::string levels;  // empty: the game's own
    std::string error;
    std::string settings = {};  // empty: the game's own
  };
  const Case cases[] = {
      {{"--mission", "17"}, "", "--mission 17: expected a mission index 0 to 15"},
      {{"--mission", "x"}, "", "--mission x: expected a mission index"},
      {{"--aircraft", "99"}, "", "--aircraft 99: aircraft.json has aircraft 0 to"},
      {{},
       R"({"levels": [{"mission": 0, "start": {"runway": "Main", "distance": 30},
               "checkpoints": [{"tag": "Chekpoint", "position": [0, 50, 900],
                                "instruction": "Go"}]}]})",
       "levels.json: level 0, checkpoint 0: unknown tag \"Chekpoint\""},
      {{"--events", "/nonexistent/events.jsonl"},
       "",
       "--events /nonexistent/events.jsonl: cannot be written"},
      {{"--mission", "3"}, R"({"levels": []})", "levels.json: mission 3 has no level yet"},
      {{},
       "",
       "settings.json: ads.units.banner: must not be empty",
       R"({"ads": {"units": {"appOpen": "a", "banner": "", "interstitial": "i", "rewarded": "r",
           "rewardedInterstitial": "ri"}, "requestKeyword": "k",
           "pushApplicationId": "3d7a1f0c-52e4-4b8e-9a61-0c2f5d8e7b93"}})"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"fly", "--prefs", save};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::vector<std::string> env;
    if (!c.levels.empty() || !c.settings.empty())
      env.push_back("FERNFLIGHT_DATA=" + dataFolder(c.levels, c.settings));
    auto run = fernflight(args, env);
    EXPECT_EQ(run.status, 2) << c.error;
    ASSERT_EQ(run.errLines().size(), 1u) << run.err;
    EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(save)) << c.error;
    std::filesystem::remove_all(folder.path() / "data");
  }
  EXPECT_EQ(fernflight({"fly", "--ads", "some", "--prefs", save}).status, 2);

  // A data file that is not there at all.
  std::string data = dataFolder("");
  std::filesystem::remove(std::filesystem::path(data) / "levels.json");
  auto missing = fernflight({"fly", "--prefs", save}, {"FERNFLIGHT_DATA=" + data});
  EXPECT_EQ(missing.status, 2);
  ASSERT_EQ(missing.errLines().size(), 1u) << missing.err;
  EXPECT_NE(missing.err.find("levels.json"), std::string::npos) << missing.err;
  EXPECT_FALSE(std::filesystem::exists(save));
}

}  // namespace
