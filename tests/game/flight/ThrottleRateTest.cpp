#include <gtest/gtest.h>

#include "game/flight/ThrottleRate.h"

namespace {

TEST(ThrottleRate, EasesInHoldsAndKeepsTheEndsAgainstTheirStops) {
  struct Case {
    float lever, throttle, rate;
  };
  for (auto [lever, throttle, rate] : {
           Case{0.5f, 0.0f, 1},      // far below: full rate
           Case{0.2f, 0.9f, -1},     // far above: full rate down
           Case{0.5f, 0.45f, 0.5f},  // the last tenth is eased into
           Case{0.5f, 0.498f, 0},    // close enough: held
           Case{0.0f, 0.0f, -1},     // closed: kept against the stop
           Case{0.0f, 0.003f, -1},   // the slack does not hold it off the stop
           Case{1.0f, 1.0f, 1},      // full: kept against the stop
           Case{1.0f, 0.998f, 1},
       }) {
    EXPECT_NEAR(game::throttleRate(lever, throttle), rate, 1e-5f)
        << "lever " << lever << ", throttle " << throttle;
  }
}

}  // namespace
