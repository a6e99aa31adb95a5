/*
 * Checks that the world values a Transform keeps between reads equal those worked out from
 * scratch, whatever was written above or below it. A Rig holds a small hierarchy; each Edit
 * changes it, read() collects the world values of an object, and fresh() rebuilds the same chain
 * in a new engine from the local values alone to supply the expected ones. The last test checks
 * the composition itself against numbers worked out by hand, since the comparison would not notice
 * an error common to both sides.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "support/TestEngine.h"

using engine::Quaternion;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;
using testing_support::TestEngine;

namespace {

// Bit for bit: the kept values must be exactly what a fresh walk gives, or replayed flights
// drift apart.
template <class T>
bool sameBits(const T& a, const T& b) {
  // Stricter than ==: 0 and -0 differ here, and a NaN matches itself when its bits are the same.
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

struct World {
  Vector3 position, scale, forward, right, up, point, back;
  Quaternion rotation;
  float heading;
};

World read(const Transform& t) {
  // The values fill World by position, so their order has to follow its declaration: several
  // neighbours are Vector3 and a swap would still compile.
  return {t.position(),
          t.lossyScale(),
          t.forward(),
          t.right(),
          t.up(),
          t.transformPoint({1, 2, 3}),
          t.inverseTransformPoint({4, 5, 6}),
          t.rotation(),
          t.heading()};
}

std::string describe(const World& w) {
  auto v = [](Vector3 a) {
    return "(" + std::to_string(a.x) + ", " + std::to_string(a.y) + ", " + std::to_string(a.z) +
           ")";
  };
  return "position " + v(w.position) + " scale " + v(w.scale) + " forward " + v(w.forward);
}

// Root / Mid / Leaf / Tip, a second root Other, and Side beside Mid: every level posed,
// rotated and scaled unevenly, so that any slip in order or any stale value shows in the bits.
struct Rig {
  TestEngine t;
  SceneObject& root = t.engine.createObject("Root");
  SceneObject& mid = root.createChild("Mid");
  SceneObject& leaf = mid.createChild("Leaf");
  SceneObject& tip = leaf.createChild("Tip");
  SceneObject& side = root.createChild("Side");
  SceneObject& other = t.engine.createObject("Other");

  Rig() {
    // k grows by 0.61 from object to object, so no two share the same local values. The root, with
    // 0.37, gets an x scale of 1.67, and the middle, with 0.98, gets 2.28.
    float k = 0.37f;
    for (SceneObject* o : all()) {
      o->transform().setLocalPosition({3.1f * k, -1.7f + k, 12.9f * k});
      o->transform().setLocalRotation(Quaternion::euler(17 + 40 * k, -33 * k, 71 * k));
      o->transform().setLocalScale({1.3f + k, 0.7f, 1.1f - k * 0.5f});
      k += 0.61f;
    }
  }
  std::vector<SceneObject*> all() { return {&root, &mid, &leaf, &tip, &side, &other}; }
  void readAll() {
    for (SceneObject* o : all())
      read(o->transform());
  }
};

// What the same local values give when nothing was ever kept: a twin hierarchy, made fresh.
World fresh(const SceneObject& object) {
  TestEngine t;
  std::vector<const SceneObject*> chain;
  // Walks up through the present parents and puts each one in front, so the chain runs from root
  // to object. A leaf that was moved is thus rebuilt under its new parent.
  for (const SceneObject* o = &object; o; o = o->parent())
    chain.insert(chain.begin(), o);
  SceneObject* twin = nullptr;
  for (const SceneObject* o : chain) {
    // The first link becomes a root object, and each later one a child of the twin before it. Only
    // local values are copied, so nothing kept by the original can reach the result.
    twin = twin ? &twin->createChild(o->name()) : &t.engine.createObject(o->name());
    twin->transform().setLocalPosition(o->transform().localPosition());
    twin->transform().setLocalRotation(o->transform().localRotation());
    twin->transform().setLocalScale(o->transform().localScale());
  }
  return read(twin->transform());
}

// The name appears in failure messages. The number passed to apply varies from write to write, so
// that a repeated edit really changes something.
struct Edit {
  const char* name;
  std::function<void(Rig&, float)> apply;
};

TEST(Transform, KeptWorldValuesMatchAFreshWalkAfterWritesAtAnyLevel) {
  const std::vector<Edit> edits = {
      {"root moved",
       [](Rig& r, float x) {
         r.root.transform().setLocalPosition({x, 2, -x});
       }},
      {"root turned",
       [](Rig& r, float x) {
         r.root.transform().setLocalRotation(Quaternion::euler(x, 3 * x, 0));
       }},
      {"root scaled",
       [](Rig& r, float x) {
         r.root.transform().setLocalScale({x, 2, 0.5f});
       }},
      {"middle placed in the world",
       [](Rig& r, float x) {
         r.mid.transform().setPosition({x, -x, 7});
       }},
      {"middle turned in the world",
       [](Rig& r, float x) { r.mid.transform().setRotation(Quaternion::euler(0, x, 2 * x)); }},
      {"leaf moved",
       [](Rig& r, float x) {
         r.leaf.transform().setLocalPosition({0, x, 1});
       }},
      {"tip scaled",
       [](Rig& r, float x) {
         r.tip.transform().setLocalScale({x, x, 3});
       }},
      {"leaf moved to another root keeping its pose",
       [](Rig& r, float x) {
         // The two writes of a round share the same whole part: 1.5 and 1.75 both give 1 and
         // choose other, then 2.5 and 2.75 give 2 and choose side. The parent therefore changes
         // between rounds, while the root moves at each write.
         r.leaf.setParent(static_cast<int>(x) % 2 ? &r.other : &r.side);
         r.root.transform().setLocalPosition({x, 0, 0});
       }},
      {"leaf moved to another root as it stands",
       [](Rig& r, float x) {
         // Passing false leaves the local values as they are, so the world pose jumps with the new
         // parent; nullptr makes the leaf a root of its own.
         r.leaf.setParent(static_cast<int>(x) % 2 ? &r.other : nullptr, false);
         r.other.transform().setLocalRotation(Quaternion::euler(x, 0, 0));
       }},
      {"middle switched off while the root moves",
       [](Rig& r, float x) {
         // The middle is off in rounds 0, 2 and 4 and on in 1 and 3. Objects beneath a
         // switched-off one must still follow the root.
         r.mid.setActive(static_cast<int>(x) % 2 == 0);
         r.root.transform().setLocalPosition({0, x, 0});
       }},
  };
  for (const Edit& edit : edits) {
    Rig r;
    // Reading everything first fills the kept values. Without this, the first edit would have
    // nothing stale to expose.
    r.readAll();
    // Each round reads one value of the tip between two writes: a value refreshed below an
    // ancestor that stayed stale would be skipped by the second write.
    const std::vector<std::function<void(const Transform&)>> partial = {
        [](const Transform& t) { t.position(); }, [](const Transform& t) { t.lossyScale(); },
        [](const Transform& t) { t.up(); }, [](const Transform& t) { t.rotation(); },
        [](const Transform& t) { t.heading(); }};
    for (size_t round = 0; round < partial.size(); ++round) {
      float x = 1.5f + static_cast<float>(round);
      edit.apply(r, x);
      partial[round](r.tip.transform());
      // The second write differs from the first by 0.25, so in round 0 x goes from 1.5 to 1.75 and
      // a value kept from the partial read in between would show.
      edit.apply(r, x + 0.25f);
      // The whole rig is compared, not just the tip, so that objects beside or above the edited
      // one are checked as well.
      for (SceneObject* o : r.all()) {
        World kept = read(o->transform());
        World expected = fresh(*o);
        EXPECT_TRUE(
            sameBits(kept.position, expected.position) &&
            sameBits(kept.rotation, expected.rotation) && sameBits(kept.scale, expected.scale) &&
            sameBits(kept.forward, expected.forward) && sameBits(kept.right, expected.right) &&
            sameBits(kept.up, expected.up) && sameBits(kept.point, expected.point) &&
            sameBits(kept.back, expected.back) && sameBits(kept.heading, expected.heading) &&
            sameBits(kept.heading, std::atan2(kept.forward.x, kept.forward.z)))
            << edit.name << ", round " << round << ", " << o->path() << ": kept " << describe(kept)
            << ", fresh " << describe(expected);
      }
    }
  }
}

TEST(Transform, ComposesParentAndChildAsAPointThroughTheParentsFrame) {
  TestEngine t;
  auto& parent = t.engine.createObject("Parent");
  parent.transform().setLocalPosition({10, 0, 0});
  parent.transform().setLocalRotation(Quaternion::euler(0, 90, 0));  // forward turns to +x
  parent.transform().setLocalScale({2, 2, 2});
  auto& child = parent.createChild("Child");
  child.transform().setLocalPosition({0, 0, 1});
  child.transform().setLocalRotation(Quaternion::euler(0, 90, 0));
  // The child's (0, 0, 1) is scaled by 2 to (0, 0, 2), turned by 90 degrees to (2, 0, 0) and moved
  // by the parent's 10, which gives x = 12 and z = 0.
  Vector3 p = child.transform().position();
  EXPECT_NEAR(p.x, 12, 1e-5f);
  EXPECT_NEAR(p.z, 0, 1e-5f);
  Vector3 f = child.transform().forward();  // turned twice: backwards
  EXPECT_NEAR(f.z, -1, 1e-5f);
  EXPECT_NEAR(child.transform().lossyScale().x, 2, 0);

  // Placing the child in the world writes the local values that give that place.
  child.transform().setPosition({10, 4, 0});
  Vector3 local = child.transform().localPosition();
  // The world height of 4 lies 4 above the parent, and dividing by the parent's scale of 2 gives a
  // local height of 2.
  EXPECT_NEAR(local.y, 2, 1e-5f);
  EXPECT_NEAR(child.transform().position().y, 4, 1e-5f);
}

}  // namespace
