#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "SaveFixture.h"

using nlohmann::json;
using testing_support::SaveFixture;

namespace {

// Every aircraft of the hangar, by index in data/aircraft.json.
constexpr int kAircraftCount = 11;
constexpr int kRaceGates = 1;

class EveryAircraft : public SaveFixture, public ::testing::WithParamInterface<int> {
 protected:
  std::string aircraft() const { return std::to_string(GetParam()); }
};

TEST(EveryAircraftList, TheHangarHoldsElevenNamedAircraft) {
  std::ifstream in(std::string(FERNFLIGHT_DATA_DIR) + "/aircraft.json");
  json list = json::parse(in)["aircraft"];
  ASSERT_EQ(list.size(), static_cast<size_t>(kAircraftCount));
  for (size_t i = 0; i < list.size(); ++i) {
    for (size_t j = 0; j < i; ++j)
      EXPECT_NE(list[i]["name"], list[j]["name"]) << "aircraft " << i << " and " << j;
  }
}

TEST_P(EveryAircraft, FliesTheRaceGatesUnderTheAutopilot) {
  // A player who has passed the takeoff class, so the race is open to them.
  writeSave("('Mission_1', 'int', 1)");
  auto run = fernflight({"fly", "--mission", std::to_string(kRaceGates), "--aircraft", aircraft(),
                         "--json", "--prefs", save});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  json report = json::parse(run.out);
  EXPECT_EQ(report["mission"], kRaceGates);
  EXPECT_EQ(report["title"], "Race Gates");
  EXPECT_EQ(report["outcome"], "completed") << run.out;
}

TEST_P(EveryAircraft, FliesTheTestCircuitAndStopsOnTheRunway) {
  auto run = fernflight({"lab", "--aircraft", aircraft(), "--json"});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  json report = json::parse(run.out);
  EXPECT_EQ(report["aircraft"], GetParam());
  EXPECT_EQ(report["completed"], true) << run.out;
  EXPECT_EQ(report["crashed"], false) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Hangar, EveryAircraft, ::testing::Range(0, kAircraftCount),
                         [](const ::testing::TestParamInfo<int>& param) {
                           return "Aircraft" + std::to_string(param.param);
                         });

}  // namespace
