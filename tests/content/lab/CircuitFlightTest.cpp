/*
 * Runs a full circuit with the first aircraft of the default data file, once under each of the two
 * control schemes. Frames are run until the circuit reports that it has finished, after which the
 * result, the order of the recorded phases and the log are checked.
 */
#include <gtest/gtest.h>

#include "content/AircraftData.h"
#include "content/lab/CircuitFlight.h"
#include "content/lab/FlightRange.h"
#include "content/lab/RangeRules.h"
#include "engine/core/Engine.h"
#include "game/progress/GameData.h"
#include "support/TestEngine.h"

namespace {

using content::CircuitPhase;

TEST(CircuitFlight, IsCompletedUnderTheButtonsAndUnderTheJoystick) {
  auto load = content::AircraftData::load(content::AircraftData::defaultFile());
  ASSERT_TRUE(load.ok()) << load.error;
  for (int scheme : {1, 2}) {
    testing_support::TestEngine t;
    // The scheme is set before the range is loaded, so loading already sees it.
    game::GameData::SetDefaultControls(scheme);
    content::FlightRange range = content::FlightRange::load(t.engine, load.aircraft.front());
    const content::CircuitFlight& circuit = *range.circuit;
    // The 600 limit ends the loop for a flight that never finishes; completed() then tells a good
    // end from a bad one.
    while (!circuit.finished() && circuit.elapsed() < 600)
      t.run(1);
    EXPECT_TRUE(circuit.completed()) << "scheme " << scheme << ": " << range.rules->cause();
    const CircuitPhase order[] = {CircuitPhase::TakeOff, CircuitPhase::Climb,
                                  CircuitPhase::Turn,    CircuitPhase::Approach,
                                  CircuitPhase::Landing, CircuitPhase::Stopped};
    // The sizes must match before the loop below may index phases() by the positions of order.
    ASSERT_EQ(circuit.phases().size(), std::size(order)) << "scheme " << scheme;
    for (size_t i = 0; i < std::size(order); ++i)
      EXPECT_EQ(circuit.phases()[i].phase, order[i]) << "scheme " << scheme << ", phase " << i;
    EXPECT_TRUE(t.logSink->lines().empty())
        << "scheme " << scheme << ": " << t.logSink->lines().front().text;
  }
}

}  // namespace
