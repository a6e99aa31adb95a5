/*
 * Checks that Rotate turns an object about the vertical at a fixed rate in game time, from level
 * and tilted starts alike, and stops while the time scale is 0.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "game/missions/Rotate.h"
#include "support/TestEngine.h"

using engine::Quaternion;
using testing_support::TestEngine;

namespace {

TEST(Rotate, TurnsAHundredDegreesPerGameSecondAboutTheVerticalWhateverItsStart) {
  for (engine::Vector3 start : {engine::Vector3{0, 0, 0}, {30, 45, 0}, {0, 200, 60}}) {
    SCOPED_TRACE(testing::Message() << start.x << ", " << start.y << ", " << start.z);
    TestEngine t;
    auto& o = t.engine.createObject("Windmill");
    o.transform().setEulerAngles(start);
    o.addComponent<game::Rotate>();
    // A frame of zero length, so the start runs without adding any turn.
    t.run(1, 0);  // the start
    t.runFor(0.5);
    // Half a second at 100 degrees per second adds 50 to y alone: a start of (0, 200, 60) ends at
    // (0, 250, 60).
    Quaternion expected = Quaternion::euler(start.x, start.y + 50, start.z);
    EXPECT_LT(engine::angle(o.transform().rotation(), expected), 0.05f);

    // Paused, it holds still.
    t.engine.time().setTimeScale(0);
    t.runFor(1);
    EXPECT_LT(engine::angle(o.transform().rotation(), expected), 0.05f);
  }
}

}  // namespace
