#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "SaveFixture.h"

using nlohmann::json;
using testing_support::ProgramRun;
using testing_support::SaveFixture;

namespace {

// Every line of `text` as JSON; a line that is not whole JSON fails the test and is skipped.
std::vector<json> jsonLines(const std::string& text, const char* what) {
  std::vector<json> parsed;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    json value = json::parse(line, nullptr, false);
    EXPECT_FALSE(value.is_discarded()) << what << " has a broken line: " << line;
    if (!value.is_discarded()) parsed.push_back(value);
  }
  EXPECT_TRUE(text.empty() || text.back() == '\n') << what << " ends mid-line";
  return parsed;
}

class FlyStop : public SaveFixture {
 protected:
  std::string events = (folder.path() / "events.jsonl").string();

  ProgramRun fly(std::optional<std::chrono::microseconds> stopAfter) {
    std::filesystem::remove(save);
    std::filesystem::remove(save + "-wal");
    std::filesystem::remove(events);
    std::vector<std::string> args = {"fly",     "--mission", "all",      "--json",
                                     "--prefs", save,        "--events", events};
    return testing_support::runProgram(FERNFLIGHT_BINARY, args, {}, [&](int pid) {
      if (!stopAfter) return;
      // The game catches the signal before it makes the events file: the delay counts from there.
      for (int i = 0; i < 20000 && !std::filesystem::exists(events); ++i)
        std::this_thread::sleep_for(std::chrono::microseconds(500));
      std::this_thread::sleep_for(*stopAfter);
      kill(pid, SIGINT);
    });
  }

  // The save is whole and holds `cash` (a save with no cash yet holds 0).
  void expectSaveHolds(long long cash) {
    EXPECT_EQ(testing_support::runSqlite(save, "PRAGMA integrity_check;"), "ok\n");
    EXPECT_EQ(testing_support::runSqlite(
                  save, "SELECT coalesce((SELECT value FROM prefs WHERE key = 'TotalCash'), 0);"),
              std::to_string(cash) + "\n");
  }
};

TEST_F(FlyStop, AnInterruptAtAnyMomentLeavesWholeEventLinesAndAConsistentSave) {
  auto began = std::chrono::steady_clock::now();
  ProgramRun whole = fly(std::nullopt);
  auto took = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - began);
  ASSERT_EQ(whole.status, 0) << whole.err;
  ASSERT_FALSE(jsonLines(whole.out, "standard output").empty());

  // Moments spread over the whole run (at most its first 1.5 s, on a slow build).
  std::mt19937 random(20261225);
  std::uniform_int_distribution<long long> moment(0, std::min<long long>(took.count(), 1'500'000));
  int stopped = 0;
  for (int run = 0; run < 50; ++run) {
    std::chrono::microseconds delay(moment(random));
    SCOPED_TRACE("SIGINT after " + std::to_string(delay.count()) + " us");
    ProgramRun r = fly(delay);
    std::vector<json> flights = jsonLines(r.out, "standard output");
    for (const json& line : jsonLines(testing_support::SaveFixture::bytes(events), "events")) {
      EXPECT_TRUE(line.contains("time") && line["time"].is_number()) << line;
      EXPECT_TRUE(line.contains("mission") && line["mission"].is_number_integer()) << line;
    }
    if (r.status == 0) {
      // The signal came after the run had ended.
      ASSERT_FALSE(flights.empty());
      expectSaveHolds(flights.back()["cash_after"].get<long long>());
      continue;
    }
    ASSERT_EQ(r.status, 130) << r.err;
    ++stopped;
    // The last line says what the save holds; it holds no less than the last flight reported.
    std::vector<std::string> err = r.errLines();
    ASSERT_FALSE(err.empty());
    const std::string prefix = "fernflight fly: stopped by signal 2, cash ";
    ASSERT_EQ(err.back().rfind(prefix, 0), 0u) << err.back();
    long long cash = std::stoll(err.back().substr(prefix.size()));
    if (!flights.empty()) {
      EXPECT_GE(cash, flights.back()["cash_after"].get<long long>());
    }
    expectSaveHolds(cash);
  }
  EXPECT_GT(stopped, 25) << "most moments fall inside the run";
}

}  // namespace
