#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "SaveFixture.h"

using nlohmann::json;
using testing_support::SaveFixture;

namespace {

// Every aircraft of the hangar, by index in data/aircraft.json.
constexpr int kAircraftCount = 11;

// The missions every aircraft must be able to fly: the race's gates, the carrier's fuel run and
// the landing class, whose rings lead down to a runway away from the start.
struct Flight {
  int mission;
  const char* title;
};
constexpr Flight kFlights[] = {{1, "Race Gates"}, {8, "Airforce"}, {15, "Landing Class"}};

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

TEST_P(EveryAircraft, FliesTheRaceTheFuelRunAndTheLandingClassUnderTheAutopilot) {
  for (const Flight& flight : kFlights) {
    SCOPED_TRACE(flight.title);
    // A fresh save each time; the developer controls open the mission and give the aircraft.
    std::filesystem::remove(save);
    auto run = fernflight({"fly", "--mission", std::to_string(flight.mission), "--aircraft",
                           aircraft(), "--developer", "--json", "--prefs", save});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    json report = json::parse(run.out);
    EXPECT_EQ(report["mission"], flight.mission);
    EXPECT_EQ(report["title"], flight.title);
    EXPECT_EQ(report["outcome"], "completed") << run.out;
    EXPECT_EQ(report["aircraft"]["index"], GetParam()) << run.out;
  }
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
