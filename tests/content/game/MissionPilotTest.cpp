/*
 * Checks which runway the autopilot picks for a landing zone, and that the shipped levels give it
 * zones it can land on. The fixture's tests set the pilot's runways by hand and ask for a choice;
 * the last test uses no pilot, only geometry on the level file and the world's runways.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/LevelData.h"
#include "content/game/GameWorld.h"
#include "content/game/MissionPilot.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "game/missions/RunwayNames.h"
#include "game/missions/TriggerRule.h"
#include "support/TestEngine.h"

namespace {

using engine::Vector3;

bool sameRunway(const game::Runway& a, const game::Runway& b) {
  return engine::distance(a.threshold, b.threshold) < 1e-3f &&
         engine::distance(a.end, b.end) < 1e-3f;
}

struct PilotFixture : ::testing::Test {
  testing_support::TestEngine t;
  // Needs the engine above it, so the order of these two members matters.
  content::MissionPilot& pilot =
      t.engine.createObject("Pilot").addComponent<content::MissionPilot>();
};

TEST_F(PilotFixture, ALandingZoneIsLandedOnTheRunwayBeneathIt) {
  pilot.runway = content::GameWorld::runway(game::RunwayNames::kMain);
  pilot.runways = content::GameWorld::runways();
  struct Case {
    Vector3 zone;
    std::string_view runway;
  } cases[] = {
      {{0, 5, 0}, game::RunwayNames::kMain},
      {{0, 5, 480}, game::RunwayNames::kMain},  // near the far end, still the main runway
      {{-2600, 5, 3400}, game::RunwayNames::kOld},
      {{-2880, 5, 3410}, game::RunwayNames::kOld},
      {{4200, 22, 1500}, game::RunwayNames::kCarrier},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.runway));
    EXPECT_TRUE(sameRunway(pilot.runwayUnder(c.zone), content::GameWorld::runway(c.runway)));
  }
}

TEST_F(PilotFixture, WithoutTheWorldsRunwaysItLandsWhereItTookOff) {
  pilot.runway = content::GameWorld::runway(game::RunwayNames::kOld);
  EXPECT_TRUE(sameRunway(pilot.runwayUnder({4200, 22, 1500}), pilot.runway));
}

// A landing zone off every runway, or across one, would send the pilot to land beside it: each
// zone of the shipped levels lies along a runway, within its width and pointing its way.
TEST(ShippedLandings, EveryLandingZoneLiesAlongARunway) {
  content::LevelData::Load load =
      content::LevelData::load(std::string(FERNFLIGHT_DATA_DIR) + "/levels.json");
  ASSERT_TRUE(load.ok()) << load.error;
  int zones = 0;
  for (const content::LevelData& level : load.levels) {
    for (const content::CheckpointData& c : level.checkpoints) {
      if (c.tag != game::TriggerRule::kLanding) continue;
      ++zones;
      SCOPED_TRACE("mission " + std::to_string(level.mission));
      bool along = false;
      for (const game::Runway& r : content::GameWorld::runways()) {
        Vector3 way = r.end - r.threshold;
        float length = way.magnitude();
        Vector3 d = way / length;
        Vector3 offset = c.position - r.threshold;
        float ahead = dot(Vector3{offset.x, 0, offset.z}, d);
        // The length of the sideways part of the offset, without its sign, so either side of the
        // centre line counts alike.
        float across = std::abs(offset.x * d.z - offset.z * d.x);
        float heading = std::atan2(d.x, d.z) * engine::kRadToDeg;
        // Landing from either end is fine, so half turns are removed: 200 against 20 gives 0. Just
        // short of a half turn is close too: 179.5 counts as 0.5, hence the smaller of turn and
        // 180 - turn.
        float turn = std::fmod(std::abs(c.heading - heading), 180.f);
        if (ahead > 0 && ahead < length && across < r.width / 2 && std::min(turn, 180 - turn) < 1 &&
            c.size.z <= length + 1) {
          along = true;
        }
      }
      EXPECT_TRUE(along) << "zone at " << c.position.x << ", " << c.position.z;
    }
  }
  // Without a single landing zone the loops would pass having checked nothing.
  EXPECT_GT(zones, 0);
}

}  // namespace
