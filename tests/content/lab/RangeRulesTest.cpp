/*
 * Puts the aircraft into one situation per table row, lets the simulation run for three seconds
 * and checks what the crash rules made of it. Each row gets its own engine and range, so no crash
 * carries over to the next. The aircraft data is loaded once and shared by the rows.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/AircraftData.h"
#include "content/lab/FlightRange.h"
#include "content/lab/RangeRules.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Button.h"
#include "game/flight/AeroplaneController.h"
#include "support/TestEngine.h"

namespace {

using engine::Vector3;

// The static is filled on the first call and lives until the program ends, so the returned
// reference stays valid. The lambda returns a value, which rules out ASSERT here.
const content::AircraftData& trainer() {
  static const content::AircraftData data = [] {
    auto load = content::AircraftData::load(content::AircraftData::defaultFile());
    EXPECT_TRUE(load.ok()) << load.error;
    return load.aircraft.front();
  }();
  return data;
}

// One row: setUp changes the loaded range before any time is simulated, and the other fields say
// how it should end.
struct Touch {
  const char* what;
  std::function<void(content::FlightRange&, engine::Engine&)> setUp;
  const char* cause;  // empty: no crash
  bool sinks;
};

TEST(RangeRules, WaterSinksTheRunwayWantsTheGearDownAnythingElseBlowsUp) {
  const Touch cases[] = {
      {"parked on the runway, gear down", [](auto&, auto&) {}, "", false},
      {"parked on the runway, gear raised",
       [](content::FlightRange&, engine::Engine& e) {
         // Raises the gear through the HUD button, the same way a player would, while the aircraft
         // stands on the runway.
         e.find("Canvas/GearButton")->getComponent<engine::Button>()->click();
       },
       "hit Runway/RunwayZone with the gear up", false},
      {"dropped into the lake",
       [](content::FlightRange& r, engine::Engine&) {
         r.aircraftObject->getComponent<engine::RigidBody>()->setPosition({330, 4, 0});
       },
       "sank in Water", true},
      {"on its back onto the grass",
       [](content::FlightRange& r, engine::Engine&) {
         auto& body = *r.aircraftObject->getComponent<engine::RigidBody>();
         body.setPosition({-200, 3, 0});
         // A half turn about the z axis turns the aircraft upside down, so it does not meet the
         // grass with its wheels.
         body.setRotation(engine::Quaternion::euler(0, 0, 180));
       },
       "hit Ground", false},
  };
  for (const Touch& c : cases) {
    testing_support::TestEngine t;
    content::FlightRange range = content::FlightRange::load(t.engine, trainer(), false);
    c.setUp(range, t.engine);
    t.runFor(3);
    const content::RangeRules& rules = *range.rules;
    // Looks at the first character, which is the terminator only when the cause is empty.
    bool shouldCrash = *c.cause != 0;
    EXPECT_EQ(rules.crashed(), shouldCrash) << c.what << ": " << rules.cause();
    // A row without a crash ends here, so its sinks value is never read.
    if (!shouldCrash) continue;
    EXPECT_EQ(rules.cause(), c.cause) << c.what;
    const game::AeroplaneController& plane = *range.aircraft;
    EXPECT_EQ(plane.m_MaxEnginePower, 0) << c.what << ": the engine is cut";
    // Exactly one of the two effects may be active: the lake row expects the splash without the
    // fractured body, the other crashes the reverse.
    EXPECT_EQ(plane.WaterSplash->activeSelf(), c.sinks) << c.what;
    EXPECT_EQ(plane.FracturedBody->activeSelf(), !c.sinks) << c.what;
  }
}

}  // namespace
