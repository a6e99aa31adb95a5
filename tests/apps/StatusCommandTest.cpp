/*
 * Runs the command-line program on a prepared save and checks the exit status, the output and the
 * error text of its status command. Most tests follow one path: writeSave stores rows of key, type
 * and value, fernflight runs the program with that save, and the JSON output is parsed and
 * compared field by field. Missing and unusable saves are covered as well, with checks that the
 * run leaves the folder as it found it.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "SaveFixture.h"

using nlohmann::json;
using testing_support::SaveFixture;

namespace {

// Adds nothing of its own: it gives the tests their suite name, and members such as save and
// folder come from the fixture.
class StatusCommand : public SaveFixture {};

// No writeSave call comes first, so the program is given a path where no file exists.
TEST_F(StatusCommand, JsonOnAMissingSaveShowsTheDefaultsAndCreatesNothing) {
  auto run = fernflight({"status", "--json", "--prefs", save});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // The streamed text is evaluated only when the check fails, so front() is not reached on an
  // empty list.
  EXPECT_TRUE(folder.entries().empty()) << "status made " << folder.entries().front();

  json status = json::parse(run.out);  // exactly one JSON value, nothing after it
  // On a json that is not const, operator[] adds a null for a key that is absent, so a missing
  // field fails the comparison instead of throwing.
  EXPECT_EQ(status["cash"], 0);

  // An ASSERT, because the loop below indexes 16 elements and must not run past a shorter array.
  ASSERT_EQ(status["missions"].size(), 16u);
  int rewards = 0;
  for (int i = 0; i < 16; ++i) {
    const json& mission = status["missions"][static_cast<size_t>(i)];
    EXPECT_EQ(mission["index"], i);
    // The index counts from 0 and the shown number from 1, padded to two digits: index 0 is
    // "Mission 01" and index 15 is "Mission 16".
    EXPECT_EQ(mission["number"], fmt::format("Mission {:02}", i + 1));
    // The menu opens the first mission on any save.
    EXPECT_EQ(mission["unlocked"], i == 0) << i;
    EXPECT_TRUE(mission["title"].is_string());
    rewards += mission["reward"].get<int>();
  }
  // The sum over the 16 missions catches a changed reward without listing them one by one.
  EXPECT_EQ(rewards, 70500);
  EXPECT_EQ(status["missions"][0]["title"], "Takeoff Class");

  ASSERT_EQ(status["aircraft"].size(), 11u);
  for (int i = 0; i < 11; ++i) {
    const json& aircraft = status["aircraft"][static_cast<size_t>(i)];
    EXPECT_EQ(aircraft["index"], i);
    EXPECT_TRUE(aircraft["name"].is_string());
    EXPECT_TRUE(aircraft["price"].is_number_integer());
    EXPECT_EQ(aircraft["owned"], i == 0) << "the garage gives the first aircraft";
  }
  EXPECT_EQ(status["aircraft"][0]["price"], 0);

  // Compares the whole object, so an extra or a missing setting fails as well as a wrong value.
  // Key order does not matter.
  EXPECT_EQ(status["settings"], (json{{"sound", true},
                                      {"vibration", true},
                                      {"units", 0},
                                      {"controls", 1},
                                      {"layout", 0},
                                      {"quality", 0},
                                      {"control_type", 0}}));
}

TEST_F(StatusCommand, ReportsWhatTheSaveHoldsWithoutChangingIt) {
  writeSave(
      "('TotalCash', 'int', 12345), ('Mission_0', 'int', 1), ('Mission_3', 'int', 1), "
      "('Mission_5', 'int', 2), ('Aircraft_4', 'int', 1), ('DefaultUnits', 'int', 2), "
      "('DefaultVibration', 'string', 'NO'), ('DefaultControls', 'int', 2), "
      "('MasterVolume', 'int', 0)");
  // Taken before the program runs, to be compared with the rows after it.
  std::string before = rows();

  auto run = fernflight({"status", "--json", "--prefs", save});
  ASSERT_EQ(run.status, 0) << run.err;
  json status = json::parse(run.out);
  EXPECT_EQ(status["cash"], 12345);
  for (int i = 0; i < 16; ++i) {
    // Only 1 counts as unlocked; mission 5 holds 2.
    EXPECT_EQ(status["missions"][static_cast<size_t>(i)]["unlocked"], i == 0 || i == 3) << i;
  }
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(status["aircraft"][static_cast<size_t>(i)]["owned"], i == 0 || i == 4) << i;
  }
  EXPECT_EQ(status["settings"]["units"], 2);
  EXPECT_EQ(status["settings"]["vibration"], false);
  EXPECT_EQ(status["settings"]["controls"], 2);
  // The save has no row named for sound: the stored MasterVolume of 0 is what turns it off.
  EXPECT_EQ(status["settings"]["sound"], false);

  EXPECT_EQ(rows(), before);
}

TEST_F(StatusCommand, ReportsTheDailyRewardAndTheEarnScreen) {
  // A claim one hour ago, packed as local time (bit 63 set over the UTC ticks).
  int64_t utcTicks =
      621'355'968'000'000'000 + (static_cast<int64_t>(std::time(nullptr)) - 3600) * 10'000'000;
  // The OR is done on an unsigned value. Bit 63 is the sign bit of the signed result, so the
  // number goes into the save as negative text, like the one stored further down.
  auto packed = static_cast<int64_t>(static_cast<uint64_t>(utcTicks) | (1ull << 63));
  writeSave("('Timestamp', 'string', '" + std::to_string(packed) +
            "'), ('FacebookLiked', 'string', 'true'), ('TwitterFollow', 'string', 'True')");

  // The claim is only an hour old, so the next reward is not available yet.
  json status = json::parse(fernflight({"status", "--json", "--prefs", save}).out);
  EXPECT_EQ(status["daily_reward"]["available"], false);
  EXPECT_EQ(status["earn"], (json{{"FacebookLiked", true},
                                  {"TwitterFollow", false},  // only exactly "true" counts
                                  {"YoutubeSubscribe", false},
                                  {"LinkedInFollow", false},
                                  {"InstagramFollow", false}}));

  // Clearing bit 63 of this value leaves 637382009130113690 ticks. Less the epoch offset used
  // above, and divided by 10,000,000, that is 1602604113 seconds after 1970, which is 15:48:33 UTC
  // on 13 October 2020.
  testing_support::runSqlite(
      save, "UPDATE prefs SET value = '-8585990027724662118' WHERE key = 'Timestamp';");
  status = json::parse(fernflight({"status", "--json", "--prefs", save}, {"TZ=UTC"}).out);
  EXPECT_EQ(status["daily_reward"]["available"], true);
  EXPECT_EQ(status["daily_reward"]["claimed_at"], "2020-10-13T15:48:33+00:00")
      << "the default claim, read on a clock that runs on UTC";
  // A POSIX zone string counts westward, so CET-1 is one hour ahead of UTC. Summer time lasts
  // until the last Sunday of October, which puts 13 October at +02:00 and the same claim at
  // 17:48:33.
  status = json::parse(
      fernflight({"status", "--json", "--prefs", save}, {"TZ=CET-1CEST,M3.5.0,M10.5.0/3"}).out);
  EXPECT_EQ(status["daily_reward"]["claimed_at"], "2020-10-13T17:48:33+02:00")
      << "the same moment in summer time east of Greenwich";
}

TEST_F(StatusCommand, TextNamesEverythingInWords) {
  // Keys count from 0 while the text counts missions from 1, so Mission_3 must come out as
  // "Mission 04" with "--mission 3". Aircraft_7 is the one priced 15,000.
  writeSave(
      "('TotalCash', 'int', 1234567), ('Mission_3', 'int', 1), ('Aircraft_0', 'int', 1), "
      "('Aircraft_7', 'int', 1), ('DefaultUnits', 'int', 2), ('DefaultVibration', 'string', "
      "'yes'), ('DefaultLayout', 'int', 1), ('DefaultQuality', 'int', 2)");
  auto run = fernflight({"status", "--prefs", save});
  ASSERT_EQ(run.status, 0) << run.err;
  // Each part is searched for on its own, so their order in the output is not checked. The padding
  // inside a part is, because the spaces must match exactly.
  for (const char* part :
       {"Cash: 1,234,567\n", "Mission 01  Takeoff Class  reward  1,000  unlocked  --mission 0\n",
        "Mission 04  City Tour      reward  2,000  unlocked  --mission 3\n",
        "Mission 16  Landing Class  reward 10,000  locked    --mission 15\n", "   0  Trainer ",
        "price       0  owned\n", "price  15,000  owned\n", "price   1,500  not owned\n",
        "Sound: on\n",
        // only exactly "YES" is on
        "Vibration: off\n", "Speed unit: knots\n", "Controls: on-screen buttons\n",
        "Control layout: right-hand\n", "Graphics quality: low\n", "Control type: type 1\n",
        "Earn screen: Facebook like not paid yet, Twitter follow not paid yet"}) {
    EXPECT_NE(run.out.find(part), std::string::npos) << part << "\nin:\n" << run.out;
  }
}

TEST_F(StatusCommand, FindsTheSaveThroughTheEnvironment) {
  writeSave("('TotalCash', 'int', 77)");
  // There is no --prefs here, so the path can reach the program only through the variable.
  auto run = fernflight({"status", "--json"}, {"FERNFLIGHT_PREFS=" + save});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(json::parse(run.out)["cash"], 77);
}

TEST_F(StatusCommand, AValueOfTheWrongKindReadsAsItsDefault) {
  // Both rows hold the opposite type to the one their key has in the saves above: text for the
  // cash and a number for the vibration.
  writeSave("('TotalCash', 'string', 'lots'), ('DefaultVibration', 'int', 0)");
  auto run = fernflight({"status", "--json", "--prefs", save});
  ASSERT_EQ(run.status, 0) << run.err;
  json status = json::parse(run.out);
  EXPECT_EQ(status["cash"], 0);
  EXPECT_EQ(status["settings"]["vibration"], true);
  // The run still succeeds with status 0; the ignored row is reported by its key on the error
  // stream.
  EXPECT_NE(run.err.find("TotalCash"), std::string::npos) << run.err;
}

TEST_F(StatusCommand, StatusAndResetRefuseAnUnusableSaveAndLeaveItAsItIs) {
  struct Case {
    const char* name;
    // Builds the bad save when called, not when the table is made, because the folder is emptied
    // before each run.
    std::function<void()> make;
    const char* why;
  };
  const Case cases[] = {
      {"a foreign table",
       [this] {
         testing_support::runSqlite(save, "CREATE TABLE scores (name TEXT, points INTEGER);");
       },
       "no prefs table"},
      {"a damaged page",
       [this] {
         writeBigSave(300);
         damagePage(6);
       },
       "damaged"},
  };
  for (const Case& c : cases) {
    // Taken by value: the elements of an initializer list are const, and the loop body appends
    // arguments to its copy.
    for (std::vector<std::string> command :
         {std::vector<std::string>{"status"}, std::vector<std::string>{"status", "--json"},
          std::vector<std::string>{"reset", "--yes"}}) {
      SCOPED_TRACE(testing::Message() << c.name << ", " << command[0] << " " << command.size());
      // Starts each of the six runs from an empty folder, so nothing left by one command can
      // affect the next.
      std::filesystem::remove_all(folder.path());
      std::filesystem::create_directories(folder.path());
      c.make();
      // The snapshots must come after make() and before the run, or they would not describe the
      // save the program was given.
      const std::string before = bytes(save);
      const std::vector<std::string> entries = folder.entries();
      command.insert(command.end(), {"--prefs", save});

      auto run = fernflight(command);
      EXPECT_EQ(run.status, 2) << run.out;
      EXPECT_EQ(run.out, "");
      ASSERT_EQ(run.errLines().size(), 1u) << run.err;
      EXPECT_NE(run.err.find(save), std::string::npos) << run.err;
      EXPECT_NE(run.err.find(c.why), std::string::npos) << run.err;
      // Compared inside EXPECT_TRUE, so a failure prints the short message and not the raw bytes
      // of two database files.
      EXPECT_TRUE(bytes(save) == before) << "the save was changed";
      EXPECT_EQ(folder.entries(), entries) << "nothing is moved aside or made beside it";
    }
  }
}

}  // namespace
