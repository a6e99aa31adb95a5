/*
 * Pins down the rotation conventions: the sign and order of Euler turns, look rotations,
 * interpolation and vector normalising. Geometric results are compared within a tolerance, the
 * Euler and axis-angle constructions bit by bit.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

void expectNear(Vector3 a, Vector3 b, float eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Quaternion, EulerAnglesFollowTheWorldsSigns) {
  // Positive pitch puts the nose down, positive yaw turns it right, positive roll lifts the
  // right wing.
  expectNear(Quaternion::euler(90, 0, 0).forward(), {0, -1, 0});
  expectNear(Quaternion::euler(0, 90, 0).forward(), {1, 0, 0});
  expectNear(Quaternion::euler(0, 0, 90).right(), {0, 1, 0});
  // Roll first, then pitch, then yaw.
  expectNear(Quaternion::euler(30, 45, 60) * Vector3{1, 2, 3},
             Quaternion::euler(0, 45, 0) *
                 (Quaternion::euler(30, 0, 0) * (Quaternion::euler(0, 0, 60) * Vector3{1, 2, 3})));
}

TEST(Quaternion, EulerAnglesRoundTrip) {
  for (Vector3 angles : {Vector3{10, 20, 30}, Vector3{350, 100, 5}, Vector3{0, 270, 180}}) {
    // Several angle triples can describe one rotation, so the angles read back are turned into a
    // quaternion again and the rotations are compared, not the triples.
    Vector3 back = Quaternion::euler(angles).eulerAngles();
    EXPECT_LT(engine::angle(Quaternion::euler(back), Quaternion::euler(angles)), 0.01f)
        << angles.x << "," << angles.y << "," << angles.z;
  }
}

TEST(Quaternion, EulerIsBitForBitTheProductOfItsThreeTurns) {
  // Replayed flights depend on it: the turns worked out in full, with the sine and cosine of
  // every angle (zero or not, of either sign) and normalised axes.
  auto turn = [](float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    float half = degrees * engine::kDegToRad * 0.5f;
    float s = std::sin(half);
    return Quaternion{n.x * s, n.y * s, n.z * s, std::cos(half)};
  };
  // Comparing bits tells -0 from 0 and catches a last-digit change that a tolerance would accept.
  auto bits = [](Quaternion q) {
    std::array<uint32_t, 4> out;
    std::memcpy(out.data(), &q, sizeof out);
    return out;
  };
  for (Vector3 a :
       {Vector3{0, 0, 0}, Vector3{-0.f, 0, -0.f}, Vector3{0, -135.5f, 0}, Vector3{0, 0, 271.25f},
        Vector3{-0.f, 33, 0}, Vector3{12, -7, 1e-30f}, Vector3{-80, 359.9f, -0.f}}) {
    // Float products round at each step, so the order and grouping here are part of what is pinned
    // down.
    Quaternion full =
        turn(a.y, Vector3::up()) * turn(a.x, Vector3::right()) * turn(a.z, Vector3::forward());
    EXPECT_EQ(bits(Quaternion::euler(a)), bits(full)) << a.x << "," << a.y << "," << a.z;
    for (float degrees : {a.x, a.y, a.z}) {
      // Axes of length 2 and √2 show that the axis is normalised before use.
      EXPECT_EQ(bits(Quaternion::angleAxis(degrees, {0, 2, 0})), bits(turn(degrees, {0, 2, 0})));
      EXPECT_EQ(bits(Quaternion::angleAxis(degrees, {-1, 0, 1})), bits(turn(degrees, {-1, 0, 1})));
    }
  }
}

TEST(Quaternion, LookRotationPointsForwardAndKeepsUpClose) {
  Quaternion q = Quaternion::lookRotation({1, 1, 0}, {0, 1, 0});
  expectNear(q.forward(), Vector3{1, 1, 0}.normalized());
  // Right stays perpendicular to the requested up, while the resulting up tilts with forward and
  // only has to point upwards.
  EXPECT_NEAR(engine::dot(q.right(), {0, 1, 0}), 0.f, 1e-5f);
  EXPECT_GT(q.up().y, 0.f);
  // A zero direction falls back to identity; one parallel to up leaves right undetermined but must
  // still get its forward.
  EXPECT_EQ(Quaternion::lookRotation({0, 0, 0}), Quaternion::identity());
  expectNear(Quaternion::lookRotation({0, 1, 0}, {0, 1, 0}).forward(), {0, 1, 0});
}

TEST(Quaternion, SlerpClampsAndTakesTheShortArc) {
  Quaternion a = Quaternion::identity();
  Quaternion b = Quaternion::euler(0, 90, 0);
  EXPECT_NEAR(engine::angle(engine::slerp(a, b, 0.5f), Quaternion::euler(0, 45, 0)), 0.f, 0.01f);
  // 2 is clamped to 1, so this ends at b.
  EXPECT_NEAR(engine::angle(engine::slerp(a, b, 2.f), b), 0.f, 0.01f);
  // Negating all four parts gives the same rotation. Without a sign flip the halfway point would
  // lie on the long arc, at a yaw of -135 instead of 45.
  Quaternion negB{-b.x, -b.y, -b.z, -b.w};
  EXPECT_NEAR(engine::angle(engine::slerp(a, negB, 0.5f), Quaternion::euler(0, 45, 0)), 0.f, 0.01f);
}

TEST(Vector3, NormalisingATinyVectorGivesZero) {
  // A length of 1e-6 counts as zero, so no direction is made out of it.
  EXPECT_EQ((Vector3{1e-6f, 0, 0}).normalized(), Vector3::zero());
  expectNear((Vector3{0, 3, 4}).normalized(), {0, 0.6f, 0.8f});
}

}  // namespace
