#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "alloc/AllocationCounter.h"
#include "content/AircraftData.h"
#include "content/lab/FlightRange.h"
#include "content/lab/RangeRules.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "game/flight/AeroplaneController.h"
#include "game/flight/Autopilot.h"

namespace {

using alloc_test::AllocationCounter;
using alloc_test::kCountsAllocations;

// Keeps the compiler from pairing an allocation with its release and dropping both.
void* volatile gKeep = nullptr;

TEST(AllocationCounter, SeesMallocAndNewAlike) {
  if (!kCountsAllocations) GTEST_SKIP() << "AddressSanitizer owns malloc: nothing is counted";
  struct Case {
    const char* what;
    void (*allocate)();
  };
  const Case cases[] = {
      {"malloc",
       [] {
         gKeep = std::malloc(24);
         std::free(gKeep);
       }},
      {"calloc",
       [] {
         gKeep = std::calloc(3, 8);
         std::free(gKeep);
       }},
      {"realloc",
       [] {
         gKeep = std::realloc(nullptr, 40);
         std::free(gKeep);
       }},
      {"aligned_alloc",
       [] {
         gKeep = std::aligned_alloc(64, 128);
         std::free(gKeep);
       }},
      {"new", [] { delete new std::string(64, 'x'); }},
  };
  for (const Case& c : cases) {
    AllocationCounter counter;
    c.allocate();
    // std::string may add its buffer to the object's own allocation.
    EXPECT_GE(counter.count(), 1) << c.what;
    EXPECT_LE(counter.count(), 2) << c.what;
  }
}

// The lab's aircraft at the circuit height and speed, flying straight on under the autopilot.
struct SteadyFlight {
  engine::Engine engine{{.fixedStep = 0.02f}};
  content::FlightRange range;

  explicit SteadyFlight(const content::AircraftData& aircraft) {
    engine.log().setSinks({});
    range = content::FlightRange::load(engine, aircraft, /*circuit=*/false);
    auto& body = *range.aircraftObject->getComponent<engine::RigidBody>();
    body.setPosition({0, 100, -300});
    body.setVelocity({0, 0, 40});
    range.autopilot->flyTo({0, 0, 1e6f}, 100);
  }

  void runSteps(int64_t steps) {
    int64_t until = engine.time().fixedStepCount() + steps;
    while (engine.time().fixedStepCount() < until)
      engine.tick(1.0 / 60);
  }
};

TEST(FlightAllocations, SteadyFlightInTheLabAllocatesNothing) {
  if (!kCountsAllocations)
    GTEST_SKIP() << "AddressSanitizer owns malloc, so heap allocations cannot be counted here";
  auto load = content::AircraftData::load(content::AircraftData::defaultFile());
  ASSERT_TRUE(load.ok()) << load.error;
  SteadyFlight flight(load.aircraft.front());
  // Settling in: the throttle comes up, the gear goes up, every contact pair and buffer is met.
  flight.runSteps(1000);

  int64_t allocations;
  {
    AllocationCounter counter;
    flight.runSteps(1000);
    allocations = counter.count();
  }
  EXPECT_EQ(allocations, 0);

  // It was flight, and steady: nothing crashed, nothing fell.
  const game::AeroplaneController& plane = *flight.range.aircraft;
  EXPECT_FALSE(flight.range.rules->crashed());
  EXPECT_EQ(flight.range.autopilot->phase(), game::AutopilotPhase::Cruise);
  EXPECT_NEAR(plane.Altitude(), 100, 10);
  EXPECT_NEAR(plane.ForwardSpeed(), 40, 3);
}

}  // namespace
