/*
 * Checks the exact geometry behind physics queries: whether two placed shapes overlap, and whether
 * a ray that passes beside a shape reports no hit. Small builders fill a WorldShape with the
 * fields its kind needs, and each test loops over a table of such shapes, printing the row's label
 * when an expectation fails. No scene or stepping is involved.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/physics/ShapeQueries.h"

using engine::ColliderShape;
using engine::Quaternion;
using engine::Vector3;
using engine::detail::overlap;
using engine::detail::WorldShape;

namespace {

// Takes half extents, so {1, 1, 1} is a cube 2 units wide and two unturned ones touch with centres
// 2 apart.
WorldShape box(Vector3 at, Vector3 half, Quaternion q = Quaternion::identity()) {
  WorldShape s;
  s.kind = ColliderShape::Box;
  s.pose = {at, q};
  s.half = half;
  return s;
}

// Equal end points give a sphere, so a row that wants one passes its centre twice.
WorldShape capsule(Vector3 a, Vector3 b, float radius) {
  WorldShape s;
  s.kind = a == b ? ColliderShape::Sphere : ColliderShape::Capsule;
  s.a = a;
  s.b = b;
  s.radius = radius;
  return s;
}

// Has no size, only a pose; unturned, its surface faces +y.
WorldShape plane(Vector3 at, Quaternion q = Quaternion::identity()) {
  WorldShape s;
  s.kind = ColliderShape::Plane;
  s.pose = {at, q};
  return s;
}

TEST(ShapeQueries, OverlapIsExactNearTheBoundary) {
  // Pairs just apart and just touching, where bounding boxes or loose tests would be wrong.
  Quaternion diamond = Quaternion::euler(0, 0, 45);
  struct Case {
    const char* what;
    WorldShape s, t;
    bool overlaps;
  };
  // The gaps are small on purpose. A cube turned 45° reaches √2 ≈ 1.414 along x, so a box face at
  // 2.42 - 1 = 1.42 is clear and one at 1.40 is not. The sphere centred at 1.6, 1.6 is 0.6·√2 ≈
  // 0.849 from the box edge, beyond its radius of 0.8. Over the tilted plane the height is 1.2·cos
  // 30° ≈ 1.04, just above radius 1.
  const Case cases[] = {
      {"boxes face to face, 1 mm apart", box({0, 0, 0}, {1, 1, 1}), box({2.001f, 0, 0}, {1, 1, 1}),
       false},
      {"boxes face to face, touching", box({0, 0, 0}, {1, 1, 1}), box({1.999f, 0, 0}, {1, 1, 1}),
       true},
      {"diamond corner short of a box", box({0, 0, 0}, {1, 1, 1}, diamond),
       box({2.42f, 0, 0}, {1, 1, 1}), false},
      {"diamond corner into a box", box({0, 0, 0}, {1, 1, 1}, diamond),
       box({2.40f, 0, 0}, {1, 1, 1}), true},
      // An edge along z over an edge along x, 2√2 apart at touching: only the
      // axis across both edges separates them.
      {"crossed edges apart", box({0, 0, 0}, {1, 1, 1}, diamond),
       box({0, 2.85f, 0}, {1, 1, 1}, Quaternion::euler(45, 0, 0)), false},
      {"crossed edges touching", box({0, 0, 0}, {1, 1, 1}, diamond),
       box({0, 2.8f, 0}, {1, 1, 1}, Quaternion::euler(45, 0, 0)), true},
      {"sphere off a box corner", box({0, 0, 0}, {1, 1, 1}),
       capsule({1.6f, 1.6f, 0}, {1.6f, 1.6f, 0}, 0.8f), false},
      {"sphere at a box corner", box({0, 0, 0}, {1, 1, 1}),
       capsule({1.5f, 1.5f, 0}, {1.5f, 1.5f, 0}, 0.75f), true},
      {"capsule passing a box edge", box({0, 0, 0}, {1, 1, 1}),
       capsule({1.4f, 1.4f, -5}, {1.4f, 1.4f, 5}, 0.5f), false},
      {"capsule grazing a box edge", box({0, 0, 0}, {1, 1, 1}),
       capsule({1.3f, 1.3f, -5}, {1.3f, 1.3f, 5}, 0.5f), true},
      {"capsule ends beside a box", box({0, 0, 0}, {1, 1, 1}),
       capsule({3, 0, 0}, {1.6f, 0, 0}, 0.5f), false},
      {"crossed capsules apart", capsule({-5, 0, 0}, {5, 0, 0}, 0.5f),
       capsule({0, 1.01f, -5}, {0, 1.01f, 5}, 0.5f), false},
      {"crossed capsules touching", capsule({-5, 0, 0}, {5, 0, 0}, 0.5f),
       capsule({0, 0.99f, -5}, {0, 0.99f, 5}, 0.5f), true},
      {"box above a plane", plane({0, 0, 0}), box({0, 1.01f, 0}, {1, 1, 1}), false},
      {"box dipping into a plane", plane({0, 0, 0}), box({0, 0.99f, 0}, {1, 1, 1}), true},
      {"turned box reaching a plane", plane({0, 0, 0}), box({0, 1.4f, 0}, {1, 1, 1}, diamond),
       true},
      {"sphere over a tilted plane", plane({0, 0, 0}, Quaternion::euler(0, 0, 30)),
       capsule({0, 1.2f, 0}, {0, 1.2f, 0}, 1), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(overlap(c.s, c.t), c.overlaps) << c.what;
    // The answer must not depend on argument order, also when the two kinds differ.
    EXPECT_EQ(overlap(c.t, c.s), c.overlaps) << c.what << " (swapped)";
  }
}

TEST(ShapeQueries, RaysThatMissFindNothingHoweverFarTheyReach) {
  // Each ray passes beside its shape (through the corner of a round shape's bounds).
  struct Case {
    const char* what;
    WorldShape shape;
    Vector3 origin, direction;
  };
  // The sphere's ray runs 0.9·√2 ≈ 1.27 from the centre, outside radius 1 but inside the bounds of
  // ±1.
  const Case cases[] = {
      {"box", box({0, 0, 0}, {1, 1, 1}), {1.5f, 5, 0}, {0, -1, 0}},
      {"sphere", capsule({0, 0, 0}, {0, 0, 0}, 1), {0.9f, 5, 0.9f}, {0, -1, 0}},
      {"capsule", capsule({0, -2, 0}, {0, 2, 0}, 1), {0.9f, 2.8f, -5}, {0, 0, 1}},
      {"plane, parallel", plane({0, 0, 0}), {0, 1, 0}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    // Infinity matters for the parallel ray: a division by zero could give an infinite distance,
    // which a plain "distance <= reach" would accept.
    for (float reach : {std::numeric_limits<float>::infinity(), 1e6f, 50.f}) {
      engine::detail::RayResult r;
      EXPECT_FALSE(engine::detail::raycast(c.shape, c.origin, c.direction, reach, r))
          << c.what << " within " << reach << ": hit at " << r.distance;
    }
  }
}

}  // namespace
