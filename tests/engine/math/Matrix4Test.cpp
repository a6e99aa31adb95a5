/*
 * Checks the transform matrices against the same work done with vectors and quaternions, and the
 * order in which a product applies its factors.
 */
#include <gtest/gtest.h>

#include "engine/math/Matrix4.h"

namespace {

using engine::Matrix4;
using engine::Quaternion;
using engine::Vector3;

void expectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(Matrix4, MovesPointsAsScaleThenRotationThenTranslation) {
  const Quaternion turns[] = {Quaternion::identity(), Quaternion::euler(0, 90, 0),
                              Quaternion::euler(30, -45, 10), Quaternion::euler(-80, 170, 200)};
  Vector3 scale{2, 0.5f, 3};
  Vector3 move{10, -4, 7};
  Vector3 point{1, 2, -3};
  for (Quaternion q : turns) {
    Matrix4 m = Matrix4::trs(move, q, scale);
    // For the identity turn, (1, 2, -3) scales to (2, 1, -9) and moves to (12, -3, -2).
    expectNear(m.transformPoint(point), move + q * engine::scale(point, scale));
    // Directions are scaled and turned but not moved.
    expectNear(m.transformDirection(point), q * engine::scale(point, scale));
    // The same as the three matrices one after the other.
    Matrix4 composed = Matrix4::translation(move) * Matrix4::rotation(q) * Matrix4::scaling(scale);
    expectNear(composed.transformPoint(point), m.transformPoint(point));
  }
}

TEST(Matrix4, ProductAppliesTheRightHandSideFirst) {
  // The child origin (0, 0, 1) is doubled to (0, 0, 2), turned to (2, 0, 0) and moved to (2, 0,
  // 100). With the factors swapped it would be (0, 0, 101).
  Matrix4 parent = Matrix4::trs({0, 0, 100}, Quaternion::euler(0, 90, 0), Vector3::one() * 2);
  Matrix4 child = Matrix4::translation({0, 0, 1});
  // The child's origin, one unit ahead of a parent that faces +x at double size.
  expectNear((parent * child).position(), {2, 0, 100});
  EXPECT_EQ(Matrix4::identity() * parent, parent);
}

}  // namespace
