#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "game/missions/SelfRotation.h"
#include "support/TestEngine.h"

using engine::Quaternion;
using testing_support::TestEngine;

namespace {

TEST(SelfRotation, TurnsByItsStepEveryFrameAlsoWhilePaused) {
  TestEngine t;
  auto& o = t.engine.createObject("Propeller");
  auto& spin = o.addComponent<game::SelfRotation>();
  spin.RotationSpeedY = 2;
  t.engine.time().setTimeScale(0);
  t.run(30);  // half a second at 60 frames per second, paused
  EXPECT_LT(engine::angle(o.transform().rotation(), Quaternion::euler(0, 60, 0)), 0.05f);
  t.engine.time().setTimeScale(1);
  t.run(30, 0.1);  // slower frames: the same step per frame
  EXPECT_LT(engine::angle(o.transform().rotation(), Quaternion::euler(0, 120, 0)), 0.05f);
}

TEST(SelfRotation, TurnsAboutTheObjectsOwnAxes) {
  TestEngine t;
  auto& o = t.engine.createObject("Rotor");
  // Tipped on its side, a spin about its own y axis is a turn about the world's x axis.
  o.transform().setLocalEulerAngles({0, 0, 90});
  auto& spin = o.addComponent<game::SelfRotation>();
  spin.RotationSpeedY = 3;
  t.run(10);
  Quaternion expected = Quaternion::euler(0, 0, 90) * Quaternion::euler(0, 30, 0);
  EXPECT_LT(engine::angle(o.transform().rotation(), expected), 0.05f);
  EXPECT_GT(engine::angle(o.transform().rotation(), Quaternion::euler(0, 30, 90)), 1.f);
}

}  // namespace
