#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "platform/Minimap.h"
#include "support/TestEngine.h"

using engine::Vector3;
using platform::Minimap;
using testing_support::TestEngine;

namespace {

// Moves its object every frame, as the flight model moves the aircraft.
struct Mover : engine::Component {
  Vector3 step{1, 0, 2};
  void onFrame() override { transform().setPosition(transform().position() + step); }
};

struct MinimapTest : ::testing::Test {
  TestEngine t;
  engine::SceneObject& aircraft = t.engine.createObject("Aircraft");
  Minimap& map = t.engine.createObject("Map").addComponent<Minimap>();
};

TEST_F(MinimapTest, FollowsItsTargetAfterItMovedInTheFrame) {
  aircraft.setActive(false);  // the chosen aircraft is still off when the map gets it
  aircraft.transform().setPosition({100, 50, -20});
  map.setTarget(aircraft);
  EXPECT_EQ(map.center(), (Vector3{100, 50, -20}));

  aircraft.setActive(true);
  aircraft.addComponent<Mover>();
  t.run(3);
  EXPECT_EQ(map.center(), (Vector3{103, 50, -14}));

  // A target that goes leaves the map where it was last seen, at the end of the frame.
  t.engine.destroy(aircraft);
  t.run(3);
  EXPECT_EQ(map.center(), (Vector3{104, 50, -12}));
}

TEST_F(MinimapTest, PlacesWorldPointsRelativeToTheTargetsHeading) {
  map.range = 100;
  aircraft.transform().setPosition({10, 0, 10});
  aircraft.transform().setEulerAngles({0, 90, 0});  // facing world +x
  map.setTarget(aircraft);
  EXPECT_NEAR(map.heading(), 90, 1e-4);

  platform::MinimapPoint ahead = map.toMap({60, 0, 10});
  EXPECT_NEAR(ahead.x, 0, 1e-5);
  EXPECT_NEAR(ahead.y, 0.5, 1e-5);
  platform::MinimapPoint right = map.toMap({10, 0, -15});  // world -z is the aircraft's right
  EXPECT_NEAR(right.x, 0.25, 1e-5);
  EXPECT_NEAR(right.y, 0, 1e-5);

  map.rotateWithTarget = false;
  platform::MinimapPoint north = map.toMap({10, 0, 110});
  EXPECT_NEAR(north.x, 0, 1e-5);
  EXPECT_NEAR(north.y, 1, 1e-5);
}

}  // namespace
