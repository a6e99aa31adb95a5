#pragma once

// Rays on a bare Bullet world cast the way our engine casts them: Bullet's broadphase walks its
// bounding-volume tree for the objects whose bounds the ray crosses, and each candidate's shapes
// are tested exactly with the same geometry our engine uses. Bullet's own rayTest tests the same
// candidates with its general convex casts, which are cheaper against boxes and less exact; a
// baseline built on it would flatter Bullet.
//
// Objects are registered with their shapes in the object's own frame. Static objects' shapes are
// placed once; others are placed from their world transform at each test. Objects without
// contact response (triggers) are never hit.

#include <btBulletDynamicsCommon.h>

#include <utility>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ShapeQueries.h"

namespace bench {

class ExactRays {
 public:
  using Shape = engine::detail::WorldShape;

  /// Registers `object` (already in its world) with its shapes in its own frame; uses the
  /// object's user index. A height field's grid must outlive this.
  void add(btCollisionObject& object, std::vector<Shape> local) {
    object.setUserIndex(static_cast<int>(entries_.size()));
    Entry entry{&object, std::move(local), {}};
    if (object.isStaticObject()) entry.placed = placed(entry, poseOf(object));
    entries_.push_back(std::move(entry));
  }

  /// Registers a static `object` whose shapes are given already placed in the world (a height
  /// field, whose Bullet frame sits at the middle of its bounds, not at its first sample).
  void addPlaced(btCollisionObject& object, std::vector<Shape> world) {
    object.setUserIndex(static_cast<int>(entries_.size()));
    entries_.push_back({&object, {}, std::move(world)});
  }

  /// The nearest solid hit along `from` + t·`direction` (unit), t <= `maxDistance`, skipping
  /// `ignore`; false when nothing is hit.
  bool cast(btBroadphaseInterface& broadphase, engine::Vector3 from, engine::Vector3 direction,
            float maxDistance, const btCollisionObject* ignore,
            engine::detail::RayResult& out) const {
    Candidates candidates;
    candidates.rays = this;
    candidates.ignore = ignore;
    candidates.origin = from;
    candidates.direction = direction;
    candidates.best = maxDistance;
    btVector3 dir(direction.x, direction.y, direction.z);
    float reach = std::min(maxDistance, kFarRay);
    btVector3 start(from.x, from.y, from.z);
    btVector3 end = start + dir * reach;
    candidates.m_rayDirectionInverse.setValue(
        dir.x() == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir.x(),
        dir.y() == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir.y(),
        dir.z() == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir.z());
    for (int i = 0; i < 3; ++i)
      candidates.m_signs[i] = candidates.m_rayDirectionInverse[i] < 0;
    candidates.m_lambda_max = reach;
    broadphase.rayTest(start, end, candidates);
    if (!candidates.found) return false;
    out = candidates.result;
    return true;
  }

  static engine::detail::Pose poseOf(const btCollisionObject& object) {
    const btTransform& t = object.getWorldTransform();
    btQuaternion q = t.getRotation();
    return {{t.getOrigin().x(), t.getOrigin().y(), t.getOrigin().z()},
            {q.x(), q.y(), q.z(), q.w()}};
  }

 private:
  // Far enough for any flight range; the broadphase needs a finite ray.
  static constexpr float kFarRay = 1e6f;

  struct Entry {
    const btCollisionObject* object = nullptr;
    std::vector<Shape> local;
    std::vector<Shape> placed;  // statics only
  };

  static Shape place(const Shape& local, const engine::detail::Pose& pose) {
    Shape shape = local;
    shape.pose = engine::detail::compose(pose, local.pose);
    if (shape.kind == engine::ColliderShape::Sphere ||
        shape.kind == engine::ColliderShape::Capsule) {
      shape.a = engine::detail::apply(shape.pose, local.a);
      shape.b = engine::detail::apply(shape.pose, local.b);
    }
    return shape;
  }

  static std::vector<Shape> placed(const Entry& entry, const engine::detail::Pose& pose) {
    std::vector<Shape> shapes;
    for (const Shape& s : entry.local)
      shapes.push_back(place(s, pose));
    return shapes;
  }

  struct Candidates final : btBroadphaseRayCallback {
    const ExactRays* rays = nullptr;
    const btCollisionObject* ignore = nullptr;
    engine::Vector3 origin, direction;
    float best = 0;
    bool found = false;
    engine::detail::RayResult result;

    void test(const Shape& shape) {
      engine::detail::RayResult r;
      if (engine::detail::raycast(shape, origin, direction, best, r) &&
          (!found || r.distance < best)) {
        best = r.distance;
        found = true;
        result = r;
      }
    }

    bool process(const btBroadphaseProxy* proxy) override {
      auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (object == ignore ||
          (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
        return true;
      int index = object->getUserIndex();
      if (index < 0 || index >= static_cast<int>(rays->entries_.size())) return true;
      const Entry& entry = rays->entries_[index];
      if (entry.object != object) return true;
      if (object->isStaticObject()) {
        for (const Shape& s : entry.placed)
          test(s);
      } else {
        engine::detail::Pose pose = poseOf(*object);
        for (const Shape& s : entry.local)
          test(place(s, pose));
      }
      return true;
    }
  };

  std::vector<Entry> entries_;
};

/// A box of half extents `half` centred at `at` in its object's frame.
inline engine::detail::WorldShape boxShape(engine::Vector3 half, engine::Vector3 at = {}) {
  engine::detail::WorldShape s;
  s.kind = engine::ColliderShape::Box;
  s.pose = {at, engine::Quaternion::identity()};
  s.half = half;
  return s;
}

inline engine::detail::WorldShape sphereShape(float radius, engine::Vector3 at = {}) {
  engine::detail::WorldShape s;
  s.kind = engine::ColliderShape::Sphere;
  s.pose = {at, engine::Quaternion::identity()};
  s.a = s.b = {};
  s.radius = radius;
  return s;
}

/// The plane through the object's origin facing its up axis.
inline engine::detail::WorldShape planeShape() {
  engine::detail::WorldShape s;
  s.kind = engine::ColliderShape::Plane;
  s.pose = {{}, engine::Quaternion::identity()};
  return s;
}

}  // namespace bench
