/*
 * Runs the game's fly command as a separate program and judges it from outside, by its exit
 * status, its printed report, its error text, the rows left in the save and the events file. The
 * statuses expected here are 0 for flights completed, 1 for a flight failed or refused, 2 for bad
 * usage or bad data, and 3 for a flight completed but not saved. The save path is shared by the
 * runs within a test, so a later run continues from what an earlier one stored unless the test
 * removes the save in between. Tests that need other game data build a folder of their own and
 * pass it in FERNFLIGHT_DATA.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "SaveFixture.h"

using nlohmann::json;
using testing_support::SaveFixture;

namespace {

class FlyCommand : public SaveFixture {
 protected:
  // Splits the --json report into one parsed value per printed line. Empty output gives an empty
  // list, so callers assert the size before they index. A line that is not JSON, a blank one
  // included, makes json::parse throw, which fails the test.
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
    // The folder must not hold these files yet: copy_file without options throws when its target
    // exists. A test that calls this more than once therefore removes the folder after each round.
    std::filesystem::path data = folder.path() / "data";
    std::filesystem::create_directories(data);
    for (const char* file : {"aircraft.json", "levels.json", "settings.json"})
      std::filesystem::copy_file(std::string(FERNFLIGHT_DATA_DIR) + "/" + file, data / file);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // game starts. An empty string keeps the copied file, which means an empty levels.json cannot
    // be made through this function.
    if (!levels.empty()) std::ofstream(data / "levels.json", std::ios::trunc) << levels;
    if (!settings.empty()) std::ofstream(data / "settings.json", std::ios::trunc) << settings;
    return data.string();
  }
};

TEST_F(FlyCommand, NeverReportsProgressAsSavedWhenTheSaveCannotBeWritten) {
  namespace fs = std::filesystem;
  // A run as root writes through file modes; a copy of the game without those powers does not.
  std::vector<std::string> withoutOverrides;
  // With both the inheritable and the bounding set emptied, a program that setpriv starts as root
  // gains no capabilities, so file modes bind it as they bind an ordinary user. The game's path
  // stands last in this list because setpriv takes the program to run, and then that program's
  // arguments, after its own options.
  if (getuid() == 0) {
    if (!fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "running as root without setpriv";
    withoutOverrides = {"--inh-caps=-all", "--bounding-set=-all", FERNFLIGHT_BINARY};
  }
  const fs::path dir = fs::path(save).parent_path();
  // One way for the write to fail: `fault` sets it up after a good first flight, and `mend` undoes
  // it so that the save can be read again and the folder removed in the next round.
  struct Case {
    const char* name;
    std::function<void()> fault, mend;
  };
  // The full disk has nothing to do in `fault` and `mend` because its limit belongs to the process
  // and is set further down. The read-only folder keeps its execute bit, without which the save
  // inside could not even be reached. A folder in the place of the -wal blocks a file of that name
  // from being opened there.
  std::vector<Case> cases = {
      {"a full disk", [] {}, [] {}},
      {"a read-only save", [&] { fs::permissions(save, fs::perms::owner_read); },
       [&] { fs::permissions(save, fs::perms::owner_read | fs::perms::owner_write); }},
      {"a read-only folder",
       [&] { fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec); },
       [&] { fs::permissions(dir, fs::perms::owner_all); }},
      {"a -wal that cannot be written", [&] { fs::create_directory(save + "-wal"); },
       [&] { fs::remove(save + "-wal"); }},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    auto first = fernflight({"fly", "--mission", "0", "--json", "--prefs", save});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(lines(first.out).at(0)["saved"], true);
    // The -wal case depends on this too: create_directory throws when a plain file already has
    // that name.
    ASSERT_FALSE(fs::exists(save + "-wal")) << "the game folds its -wal in as it closes";
    // Taken after the first flight, so it holds real progress. Comparing against it later shows
    // both that nothing was added and that nothing already stored was lost.
    const std::string before = rows();

    c.fault();
    // No file may grow past one page, not even the -wal: what a full disk looks like to the
    // game (its report, far smaller, still reaches the capture files).
    rlimit unlimited{};
    // The limit is set on the test process and inherited by the programs it starts. Just the soft
    // limit is lowered, since a process may raise that again up to its hard limit, and the old
    // value is put back after both runs.
    getrlimit(RLIMIT_FSIZE, &unlimited);
    if (std::string_view(c.name) == "a full disk") {
      rlimit full = unlimited;
      full.rlim_cur = 4096;
      setrlimit(RLIMIT_FSIZE, &full);
    }
    // Empty for an ordinary user, so the list is then just the game's arguments. As root it begins
    // with setpriv's options and the game's path, and the game's arguments follow those.
    std::vector<std::string> args = withoutOverrides;
    for (const char* a : {"fly", "--mission", "1", "--json", "--developer", "--prefs"})
      args.emplace_back(a);
    args.push_back(save);
    auto run = withoutOverrides.empty()
                   ? fernflight(std::vector<std::string>(args.begin(), args.end()))
                   : testing_support::runProgram("/usr/bin/setpriv", args);
    // The same flight again under the same fault, now without --json, because the readable report
    // has its own wording for a flight that was not saved.
    auto text =
        withoutOverrides.empty()
            ? fernflight({"fly", "--mission", "1", "--developer", "--prefs", save})
            : testing_support::runProgram(
                  "/usr/bin/setpriv", {"--inh-caps=-all", "--bounding-set=-all", FERNFLIGHT_BINARY,
                                       "fly", "--mission", "1", "--developer", "--prefs", save});
    // The limit and the fault are both undone before the first assertion on these runs. A failed
    // ASSERT leaves the test at once, and would otherwise leave the later tests with the small
    // limit or with a folder that cannot be cleared.
    setrlimit(RLIMIT_FSIZE, &unlimited);
    c.mend();

    // The flight itself succeeded, so the outcome stays "completed" while the status and `saved`
    // tell of the lost progress.
    EXPECT_EQ(run.status, 3) << run.out << run.err;
    std::vector<json> report = lines(run.out);
    ASSERT_EQ(report.size(), 1u) << run.out;
    EXPECT_EQ(report[0]["outcome"], "completed");
    EXPECT_EQ(report[0]["saved"], false);
    EXPECT_NE(run.err.find(save), std::string::npos) << "the error names the save: " << run.err;
    EXPECT_EQ(text.status, 3) << text.out << text.err;
    EXPECT_NE(text.out.find("completed"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find(", not saved\n"), std::string::npos) << text.out;
    EXPECT_EQ(rows(), before) << "nothing of the failed runs reached the save";
  }
}

TEST_F(FlyCommand, TheFirstMissionIsFlownFromTheMenuToItsRewardOnAFreshSave) {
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
  EXPECT_EQ(report[0]["time"].get<std::string>().substr(0, 3), "00:");
  // The menu paid the welcome bonus and the daily reward (500 to 999) before the flight.
  int before = report[0]["cash_before"];
  // The welcome bonus is 500, so the range is 500 + 500 = 1000 up to 500 + 999 = 1499.
  EXPECT_GE(before, 1000);
  EXPECT_LE(before, 1499);
  // cash_before is read after the menu has paid, so the difference is the mission's reward alone,
  // whatever the daily reward came to.
  EXPECT_EQ(report[0]["cash_after"], before + 1000);

  // The save holds what the game paid, unlocked and counted; the analytics saw the garage, the
  // mission start and its end.
  EXPECT_NE(rows().find("Mission_1|int|1"), std::string::npos) << rows();
  EXPECT_NE(rows().find("SessionsCount|int|2"), std::string::npos) << "two menu starts";
  std::vector<std::string> engineEvents;
  std::ifstream in(events);
  for (std::string line; std::getline(in, line);) {
    json record = json::parse(line);
    // The events file mixes several services, the ad events among them. Keeping just the engine's
    // lets the whole list be compared in order, with the second menu_open showing the return to
    // the menu after the flight.
    if (record["service"] == "engine") engineEvents.push_back(record["event"]);
  }
  EXPECT_EQ(engineEvents, (std::vector<std::string>{"menu_open", "flight_start", "level_start",
                                                    "level_complete", "menu_open"}));
}

TEST_F(FlyCommand, AllFliesEveryMissionThroughTheMenuAndTheDoubleRewardPaysAgain) {
  auto run = fernflight({"fly", "--mission", "all", "--json", "--double", "--prefs", save});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  std::vector<json> report = lines(run.out);
  ASSERT_EQ(report.size(), 16u) << run.out;
  int paid = 0;
  for (int m = 0; m < 16; ++m) {
    const json& line = report[static_cast<size_t>(m)];
    EXPECT_EQ(line["mission"], m);
    EXPECT_EQ(line["outcome"], "completed") << m;
    // The double reward shows as a bonus equal to the reward; together they are what was paid.
    EXPECT_EQ(line["bonus"], line["reward"]) << m;
    EXPECT_EQ(line["cash_after"].get<int>() - line["cash_before"].get<int>(),
              2 * line["reward"].get<int>())
        << m;
    if (m > 0) {
      // The balance carries over exactly from one flight to the next, so nothing is paid or spent
      // between two missions of the same run.
      EXPECT_EQ(line["cash_before"], report[static_cast<size_t>(m - 1)]["cash_after"]);
    }
    paid += 2 * line["reward"].get<int>();
  }
  EXPECT_EQ(report[1]["title"], "Race Gates");
  // The rewards add up to 70,500, and with each doubled the run pays 141,000. The sum catches a
  // changed reward that the check of each line, which compares a reward only with itself, would
  // let through.
  EXPECT_EQ(paid, 2 * 70500) << "every catalogue reward, twice";
}

// The game time a report's clock shows ("00:02:17"), in seconds.
int clockSeconds(const json& line) {
  // "00:02:17" gives (0 * 60 + 2) * 60 + 17 = 137. A text without three numbers gives -1, which is
  // below the shortest flight allowed and so fails the range check of the caller.
  const std::string text = line["time"].get<std::string>();
  int h = 0, m = 0, sec = 0;
  if (std::sscanf(text.c_str(), "%d:%d:%d", &h, &m, &sec) != 3) return -1;
  return (h * 60 + m) * 60 + sec;
}

// Every flight, the tutorial's included, keeps the player busy for one to eight minutes of game
// time under the autopilot.
constexpr int kShortestFlight = 60;
// Both limits are inclusive and in seconds, so a clock from 00:01:00 to 00:08:00 passes.
constexpr int kLongestFlight = 8 * 60;

// The mobile analytics events of the ad manager, in order.
std::vector<std::string> adEvents(const std::string& file) {
  std::vector<std::string> names;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    json record = json::parse(line);
    // The order of the tests matters: `contains` comes before the event is read, because
    // get<std::string>() would throw on a record that has none. Searching backwards from position
    // 0 can match only at the very start, which makes it a test for the prefix.
    if (record["service"] == "mobile" && record.contains("event") &&
        record["event"].get<std::string>().rfind("Ad_", 0) == 0)
      names.push_back(record["event"]);
  }
  return names;
}

// Counts exact names only. std::count returns a signed number, and the cast lets it be compared
// with the unsigned literals in the tests.
size_t countOf(const std::vector<std::string>& names, const std::string& name) {
  return static_cast<size_t>(std::count(names.begin(), names.end(), name));
}

TEST_F(FlyCommand, AllOnAFreshSaveCompletesEveryMissionWithAdsAndWithout) {
  for (const char* ads : {"fill", "nofill"}) {
    SCOPED_TRACE(ads);
    // Both rounds begin without a save, so the rewards and the ad counts do not depend on which
    // came first. The events go to a file named after the round.
    std::filesystem::remove(save);
    std::string events = (folder.path() / (std::string(ads) + ".jsonl")).string();
    auto run = fernflight(
        {"fly", "--mission", "all", "--json", "--prefs", save, "--events", events, "--ads", ads});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    std::vector<json> report = lines(run.out);
    ASSERT_EQ(report.size(), 16u) << run.out;
    int paid = 0;
    for (const json& line : report) {
      EXPECT_EQ(line["outcome"], "completed") << line;
      EXPECT_GE(clockSeconds(line), kShortestFlight) << line;
      EXPECT_LE(clockSeconds(line), kLongestFlight) << line;
      // Adds up only what was gained between the start and the end of each flight. The welcome
      // bonus and the daily reward fall outside that, so the same total holds with ads and
      // without, though the daily reward needs a video.
      paid += line["cash_after"].get<int>() - line["cash_before"].get<int>();
    }
    EXPECT_EQ(paid, 70500) << "each catalogue reward once";
    EXPECT_NE(rows().find("Mission_16|int|1"), std::string::npos) << rows();

    // The ad manager asks for one ad of each full-screen format once it is ready, and every
    // interstitial request (the garage's choose, the result panel's home) either shows one,
    // which asks for the next, or finds none and asks for one.
    std::vector<std::string> names = adEvents(events);
    // Bounded by the list's own size, so a run with fewer than four ad events fails the comparison
    // instead of reading past the end.
    std::vector<std::string> start(names.begin(),
                                   names.begin() + std::min<size_t>(4, names.size()));
    EXPECT_EQ(start, (std::vector<std::string>{"Ad_Requested_AppOpen", "Ad_Requested_Interstitial",
                                               "Ad_Requested_Rewarded",
                                               "Ad_Requested_RewardedInterstitial"}));
    bool fill = std::string(ads) == "fill";
    // Sixteen missions with two interstitial moments each make 32. The requests come to 33 either
    // way: the one at the start, plus one after each of the 32, whether an ad was shown or none
    // was found.
    EXPECT_EQ(countOf(names, "Ad_Displayed_Interstitial"), fill ? 32u : 0u);
    EXPECT_EQ(countOf(names, "Ad_Requested_Interstitial"), 33u);
    EXPECT_EQ(countOf(names, "Ad_Displayed_Rewarded"), fill ? 1u : 0u) << "the daily reward";
    EXPECT_EQ(countOf(names, "Ad_Requested_Banner"), 16u) << "one per result panel";
    EXPECT_EQ(countOf(names, "Ad_Displayed_Banner"), fill ? 16u : 0u);
    EXPECT_EQ(countOf(names, "Ad_Failed_Banner"), fill ? 0u : 16u);
    // Each interstitial shown is followed by the request for the next.
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i] == "Ad_Displayed_Interstitial") {
        // An ASSERT, because the next element is read straight after. It also means that the last
        // interstitial shown must have its follow-up request before the run ends.
        ASSERT_LT(i + 1, names.size());
        EXPECT_EQ(names[i + 1], "Ad_Requested_Interstitial") << i;
      }
    }
  }
}

TEST_F(FlyCommand, TheTutorialFlightIsFlownFromTheSettingsOrByTouchToStart) {
  // Replayed from the settings screen.
  auto run = fernflight({"fly", "--mission", "tutorial", "--json", "--prefs", save});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  std::vector<json> report = lines(run.out);
  ASSERT_EQ(report.size(), 1u) << run.out;
  // The catalogue missions have the indexes 0 to 15, and the tutorial reports itself as the one
  // after them.
  EXPECT_EQ(report[0]["mission"], 16);
  EXPECT_EQ(report[0]["name"], "Tutorial flight (--mission tutorial)");
  EXPECT_EQ(report[0]["aircraft"], nullptr) << "the tutorial has no garage";
  EXPECT_EQ(report[0]["outcome"], "completed");
  EXPECT_GE(clockSeconds(report[0]), kShortestFlight) << report[0];
  EXPECT_LE(clockSeconds(report[0]), kLongestFlight) << report[0];
  EXPECT_EQ(report[0]["cash_after"], report[0]["cash_before"]) << "the tutorial pays nothing";
  EXPECT_NE(rows().find("TutorialLevel_01|int|1"), std::string::npos) << rows();

  // A player whose tutorial flag is 0 flies it at touch to start, then the mission chosen.
  std::filesystem::remove(save);
  // Writes the flag before the game first opens the save. On a save with no such row, as in the
  // other tests here, `--mission 0` reports a single flight.
  writeSave("('TutorialLevel_01', 'int', 0)");
  run = fernflight({"fly", "--mission", "0", "--json", "--prefs", save});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  report = lines(run.out);
  // One command, two report lines: the tutorial is reported as a flight of its own, ahead of the
  // mission asked for.
  ASSERT_EQ(report.size(), 2u) << run.out;
  EXPECT_EQ(report[0]["mission"], 16);
  EXPECT_EQ(report[1]["mission"], 0);
  EXPECT_EQ(report[1]["outcome"], "completed");
}

TEST_F(FlyCommand, TheGarageBuysTriesOrRefusesTheAircraftAsked) {
  // Enough cash: bought before the flight, and the purchase is sent.
  std::string events = (folder.path() / "events.jsonl").string();
  // With no ads to fill the daily video, the daily reward is 0 and the balance can be checked to
  // the unit: 5000 + 500 - 3000 = 2500 before the flight.
  writeSave("('TotalCash', 'int', 5000)");
  auto run = fernflight({"fly", "--mission", "0", "--buy", "2", "--json", "--prefs", save,
                         "--events", events, "--ads", "nofill"});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  std::vector<json> report = lines(run.out);
  ASSERT_EQ(report.size(), 1u) << run.out;
  EXPECT_EQ(report[0]["cash_before"], 5000 + 500 - 3000) << "welcome bonus, no daily video";
  EXPECT_EQ(report[0]["menu"], (json{{"welcome_bonus", 500}, {"daily_reward", 0}}));
  EXPECT_EQ(report[0]["aircraft"]["index"], 2);
  EXPECT_EQ(report[0]["aircraft"]["price"], 3000);
  EXPECT_EQ(report[0]["aircraft"]["garage"], "bought");
  EXPECT_NE(rows().find("Aircraft_2|int|1"), std::string::npos) << rows();
  std::ifstream in(events);
  // Read as one text because the search below is for the exact serialized form, with the event and
  // its parameters side by side in a single record.
  std::string record((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(record.find(R"("event":"flight_start","parameters":{"flight_index":3})"),
            std::string::npos)
      << record;

  // Not owned and no trial video to lend it: the run says why and stops.
  std::filesystem::remove(save);
  run =
      fernflight({"fly", "--mission", "0", "--aircraft", "5", "--prefs", save, "--ads", "nofill"});
  // The refusal ends the run with status 1, as a failed flight does, and not with the 2 of bad
  // usage: the aircraft exists, but this save may not fly it.
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("aircraft 5 is locked"), std::string::npos) << run.err;
}

TEST_F(FlyCommand, ALockedMissionIsOpenedOnlyWithTheDeveloperControls) {
  // The menu is reached before the refusal, so this run already pays the welcome bonus and the
  // daily reward into the save that the next run uses.
  auto run = fernflight({"fly", "--mission", "3", "--prefs", save});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(
      run.err.find("fernflight fly: Mission 04 City Tour (--mission 3): it is locked on this save"),
      std::string::npos)
      << run.err;

  // The line names the mission as the game shows it and as --mission takes it, the balance
  // around the flight and the aircraft the garage chose (the menu paid on the first run).
  run = fernflight({"fly", "--mission", "3", "--developer", "--prefs", save});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  std::smatch line;
  // regex_match must cover the whole output, so any further line fails it. Cash before the flight
  // is 1,000 to 1,499, hence the fixed "1," and, with the reward of 2,000, the fixed "3,".
  ASSERT_TRUE(std::regex_match(
      run.out, line,
      std::regex("Mission 04 City Tour \\(--mission 3\\): completed, reward 2,000, bonus 0, time "
                 "[0-9:]+; cash 1,([0-9]{3}) before, 3,([0-9]{3}) after; aircraft 0 Trainer "
                 "\\(owned\\)\n")))
      << run.out;
  // Equal last three digits prove a gain of exactly 2,000, for example 1,234 before and 3,234
  // after, without knowing the daily reward. The matches point into run.out, so `run` must not be
  // assigned again before this line.
  EXPECT_EQ(line[1], line[2]);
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
  // The levels file written above has no title, so the title must come from elsewhere; replacing
  // the level does not rename the mission.
  EXPECT_EQ(report[0]["title"], "Takeoff Class");
  EXPECT_EQ(report[0]["reward"], 0);
  EXPECT_EQ(report[0]["cash_after"], report[0]["cash_before"]);
  // The bar right after the 1 keeps keys such as Mission_10 from matching.
  EXPECT_EQ(rows().find("Mission_1|int|1"), std::string::npos) << rows();
}

TEST_F(FlyCommand, BadUsageAndBadDataStopBeforeTheSaveIsTouched) {
  // `args` follow "fly --prefs <save>", and `error` is a part of the one line expected. `settings`
  // stands last with a default so that most cases can leave it out.
  struct Case {
    std::vector<std::string> args;
    std::string levels;  // empty: the game's own
    std::string error;
    std::string settings = {};  // empty: the game's own
  };
  // The number cases sit at the edges of what is accepted: 18446744073709551616 is one more than
  // the largest unsigned 64-bit value, and the empty string and "7x" must not be read as 0 or 7.
  // The cases without arguments fail on their data alone.
  const Case cases[] = {
      {{"--mission", "17"}, "", "--mission 17: expected a mission index 0 to 15"},
      {{"--mission", "x"}, "", "--mission x: expected a mission index"},
      {{"--aircraft", "99"}, "", "aircraft.json has aircraft 0 to"},
      {{"--buy", "7x"}, "", "--buy: \"7x\" is not a whole number from 0 to 2147483647"},
      {{"--buy", "-1"}, "", "--buy: \"-1\" is not a whole number from 0 to"},
      {{"--buy", ""}, "", "--buy: \"\" is not a whole number"},
      {{"--aircraft", ""}, "", "--aircraft: \"\" is not a whole number"},
      {{"--seed", "-1"}, "", "--seed: \"-1\" is not a whole number from 0 to 18446744073709551615"},
      {{"--seed", "18446744073709551616"}, "", "--seed: \"18446744073709551616\" is not a whole"},
      {{"--seed", ""}, "", "--seed: \"\" is not a whole number"},
      {{},
       R"({"levels": [{"mission": 0, "start": {"runway": "Main", "distance": 30},
               "checkpoints": [{"tag": "Chekpoint", "position": [0, 50, 900],
                                "instruction": "Go"}]}]})",
       "levels.json: level 0, checkpoint 0: tag: unknown tag \"Chekpoint\""},
      {{"--events", "/nonexistent/events.jsonl"},
       "",
       "--events /nonexistent/events.jsonl: cannot be written"},
      {{"--mission", "3"},
       R"({"levels": []})",
       "levels.json: Mission 04 City Tour (--mission 3) has no level yet"},
      {{},
       "",
       "settings.json: ads: units.banner: must not be empty",
       R"({"ads": {"units": {"appOpen": "a", "banner": "", "interstitial": "i", "rewarded": "r",
           "rewardedInterstitial": "ri"}, "requestKeyword": "k",
           "pushApplicationId": "3d7a1f0c-52e4-4b8e-9a61-0c2f5d8e7b93"}})"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"fly", "--prefs", save};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::vector<std::string> env;
    // FERNFLIGHT_DATA is set just for the cases that change a data file; the others run on the
    // data the game finds by itself.
    if (!c.levels.empty() || !c.settings.empty())
      env.push_back("FERNFLIGHT_DATA=" + dataFolder(c.levels, c.settings));
    auto run = fernflight(args, env);
    EXPECT_EQ(run.status, 2) << c.error;
    ASSERT_EQ(run.errLines().size(), 1u) << run.err;
    EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    // The save's absence shows that the check came before the save was opened, since opening it
    // would be enough to create the file.
    EXPECT_FALSE(std::filesystem::exists(save)) << c.error;
    // Clears the way for the next call of dataFolder, which cannot copy over existing files. Where
    // the case made no folder, remove_all does nothing.
    std::filesystem::remove_all(folder.path() / "data");
  }
  EXPECT_EQ(fernflight({"fly", "--ads", "some", "--prefs", save}).status, 2);

  // A data file that is not there at all.
  std::string data = dataFolder("");
  // An empty argument keeps the game's own levels.json, so the file has to be taken out by hand to
  // be missing.
  std::filesystem::remove(std::filesystem::path(data) / "levels.json");
  auto missing = fernflight({"fly", "--prefs", save}, {"FERNFLIGHT_DATA=" + data});
  EXPECT_EQ(missing.status, 2);
  ASSERT_EQ(missing.errLines().size(), 1u) << missing.err;
  EXPECT_NE(missing.err.find("levels.json"), std::string::npos) << missing.err;
  EXPECT_FALSE(std::filesystem::exists(save));
}

TEST_F(FlyCommand, TheEventsFileStartsAfreshWithTheRun) {
  // A run stopped before its end (here by a save that is a folder, found after the events
  // file is opened) leaves no line of an earlier run behind.
  std::filesystem::path events = folder.path() / "events.jsonl";
  std::ofstream(events) << "{\"event\": \"from an earlier run\"}\n";
  auto run = fernflight({"fly", "--prefs", folder.path().string(), "--events", events.string()});
  EXPECT_EQ(run.status, 2) << run.err;
  ASSERT_TRUE(std::filesystem::exists(events));
  // The file exists but is empty: it was emptied when the run opened it, not merely when the first
  // event was written.
  EXPECT_EQ(std::filesystem::file_size(events), 0u);
}

TEST_F(FlyCommand, EveryFaultOfADataFileIsOneLineNamingFileAndFieldAndExitsTwo) {
  // The game's own file with the value at `pointer` written as the bare text `raw`.
  auto withRaw = [](const char* file, const char* pointer, const std::string& raw) {
    std::ifstream in(std::string(FERNFLIGHT_DATA_DIR) + "/" + file);
    json document = json::parse(in);
    document[json::json_pointer(pointer)] = "@@";
    std::string text = document.dump(1);
    text.replace(text.find("\"@@\""), 4, raw);
    return text;
  };
  // What stands in the place of the data file: a text, something that is not a regular file, or a
  // regular file that is too big.
  enum class Kind { Text, Fifo, Folder, Device, Oversized };
  struct Case {
    const char* file;
    Kind kind;
    std::string text;
    std::vector<std::string> named;  // what the line must say
  };
  // The numbers overflow at different points: 1e400 is too large for a double, while 1e39 fits a
  // double but not a float, whose largest value is about 3.4e38. Where the line also carries the
  // aircraft's name, `named` holds the parts on either side of it, so that the name itself is not
  // fixed here.
  const Case cases[] = {
      {"levels.json",
       Kind::Text,
       withRaw("levels.json", "/levels/0/start/distance", "1e400"),
       {"levels.json: entry 0: start.distance: 1e400 is out of range"}},
      {"aircraft.json",
       Kind::Text,
       withRaw("aircraft.json", "/aircraft/2/body/mass", "-1e400"),
       {"aircraft.json: aircraft 2: body.mass: -1e400 is out of range"}},
      {"settings.json",
       Kind::Text,
       withRaw("settings.json", "/ads/requestKeyword", "1e400"),
       {"settings.json: ads: requestKeyword: 1e400 is out of range"}},
      {"aircraft.json",
       Kind::Text,
       withRaw("aircraft.json", "/aircraft/0/flight/m_Lift", "1e39"),
       {"aircraft.json: aircraft 0 (", "): flight.m_Lift: 1e+39 is out of range"}},
      {"levels.json",
       Kind::Text,
       withRaw("levels.json", "/levels/0/mission", "18446744073709551616"),
       {"levels.json: entry 0: mission: must be <= 16"}},
      {"aircraft.json",
       Kind::Text,
       withRaw("aircraft.json", "/aircraft/0/price", "\"free\""),
       {"aircraft.json: aircraft 0 (", "): price: must be a whole number, got a string"}},
      {"settings.json",
       Kind::Text,
       withRaw("settings.json", "/links/store", "5"),
       {"settings.json: links: store: must be an object, got a number"}},
      {"levels.json", Kind::Text, "", {"levels.json: is empty"}},
      {"settings.json", Kind::Text, "{\"ads\": ", {"settings.json: not valid JSON: parse error"}},
      {"levels.json", Kind::Fifo, "", {"levels.json: cannot be read (not a regular file)"}},
      {"aircraft.json", Kind::Device, "", {"aircraft.json: cannot be read (not a regular file)"}},
      {"settings.json", Kind::Folder, "", {"settings.json: cannot be read (not a regular file)"}},
      {"levels.json", Kind::Oversized, "", {"levels.json: cannot be read (larger than"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named.front());
    std::filesystem::path data = dataFolder("");
    std::filesystem::path file = data / c.file;
    // The copied file must go first, since mkfifo, create_directory and create_symlink all fail on
    // a name that is taken.
    std::filesystem::remove(file);
    switch (c.kind) {
      case Kind::Text:
        // With an empty text this still creates the file, which gives the "is empty" case.
        std::ofstream(file) << c.text;
        break;
      case Kind::Fifo:
        // Nothing ever writes to this pipe, so a game that simply opened it for reading would wait
        // forever; it has to look at the kind of file first.
        ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
        break;
      case Kind::Folder:
        std::filesystem::create_directory(file);
        break;
      case Kind::Device:
        // Reading /dev/zero never reaches an end, and it is reached through a link, so the check
        // must look at the link's target.
        std::filesystem::create_symlink("/dev/zero", file);
        break;
      case Kind::Oversized:
        std::ofstream(file) << "{}";
        // Grows the file to 5 * 1,048,576 = 5,242,880 bytes, the added part reading as zeros. The
        // size must be refused before the content is judged, or the error would speak of bad JSON.
        std::filesystem::resize_file(file, 5u << 20);
        break;
    }
    auto run = fernflight({"fly", "--prefs", save}, {"FERNFLIGHT_DATA=" + data.string()});
    EXPECT_EQ(run.status, 2) << run.err;
    ASSERT_EQ(run.errLines().size(), 1u) << run.err;
    for (const std::string& part : c.named)
      EXPECT_NE(run.err.find(part), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(save));
    // Removes the link to the device and not the device, as remove_all does not follow symbolic
    // links.
    std::filesystem::remove_all(data);
  }
}

}  // namespace
