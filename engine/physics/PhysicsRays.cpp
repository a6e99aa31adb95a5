// Ray casts against the world's solid colliders, tested exactly against each shape: Bullet's
// own ray tests are off against large or thin boxes. Candidates come from trees of bounds (the
// static solids' tree, the static groups' compounds, the bodies' tree), never from a walk over
// every collider; the nearest hit wins, and at equal distances a static collider wins over a
// body, a lower collider slot over a higher one, and a lower body slot over a higher one.

#include <algorithm>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorldState.h"

namespace engine {

using detail::bt;
using detail::Pose;

namespace {

// Far enough for any flight range; the trees need a finite ray.
constexpr float kFarRay = 1e6f;

// The nearest static hit so far.
struct StaticHit {
  const PhysicsWorld::State* state = nullptr;
  Vector3 origin, direction;
  uint32_t mask = 0;
  float best = 0;
  ColliderSlot slot;
  detail::RayResult result;

  void test(const PhysicsWorld::State::ColliderRecord& record, ColliderSlot candidate) {
    if (!(mask & (1u << record.component->layer()))) return;
    detail::RayResult r;
    if (!detail::raycast(state->staticShape(record), origin, direction, best, r)) return;
    if (slot.taken() &&
        !(r.distance < best || (r.distance == best && candidate.index < slot.index)))
      return;
    best = r.distance;
    slot = candidate;
    result = r;
  }
};

bool rayMeetsBox(Vector3 origin, Vector3 direction, float maxDistance, const detail::Aabb& box) {
  float tNear = 0, tFar = maxDistance;
  for (int i = 0; i < 3; ++i) {
    float o = i == 0 ? origin.x : (i == 1 ? origin.y : origin.z);
    float d = i == 0 ? direction.x : (i == 1 ? direction.y : direction.z);
    float lo = i == 0 ? box.min.x : (i == 1 ? box.min.y : box.min.z);
    float hi = i == 0 ? box.max.x : (i == 1 ? box.max.y : box.max.z);
    if (d == 0) {
      if (o < lo || o > hi) return false;
      continue;
    }
    float t1 = (lo - o) / d, t2 = (hi - o) / d;
    if (t1 > t2) std::swap(t1, t2);
    tNear = std::max(tNear, t1);
    tFar = std::min(tFar, t2);
    if (tNear > tFar) return false;
  }
  return true;
}

}  // namespace

bool PhysicsWorld::State::castRay(Vector3 origin, Vector3 direction, float maxDistance,
                                  uint32_t layerMask, BodySlot ignoreBody, RaycastHit& hit) {
  flush();
  float length = direction.magnitude();
  if (!(length > 0) || !(maxDistance >= 0)) return false;
  Vector3 d = direction / length;
  detail::TreeRay ray(origin, d, std::min(maxDistance, kFarRay));

  staticCandidates.clear();
  staticSolidTree.alongRay(
      ray, [&](int index) { staticCandidates.push_back(static_cast<uint32_t>(index)); });
  for (const StaticGroup& g : groups) {
    if (!g.inWorld) continue;
    detail::BoundsTree::alongRay(
        *g.compound->getDynamicAabbTree(), groupStack, ray, [&](int child) {
          staticCandidates.push_back(g.children[static_cast<size_t>(child)].index);
        });
  }
  // Bodies move every step; their bounds are taken as they are now, and visited in slot order.
  refreshBodyTree();
  bodyCandidates.clear();
  bodyTree.alongRay(ray,
                    [&](int index) { bodyCandidates.push_back(static_cast<uint32_t>(index)); });
  std::sort(bodyCandidates.begin(), bodyCandidates.end());
  return nearestHit(origin, d, maxDistance, layerMask, ignoreBody, hit);
}

void PhysicsWorld::State::gatherCandidates(const detail::Aabb& box) {
  staticCandidates.clear();
  staticSolidTree.overlapping(
      box, [&](int index) { staticCandidates.push_back(static_cast<uint32_t>(index)); });
  for (const StaticGroup& g : groups) {
    if (!g.inWorld) continue;
    detail::BoundsTree::overlapping(
        *g.compound->getDynamicAabbTree(), groupStack, box, [&](int child) {
          staticCandidates.push_back(g.children[static_cast<size_t>(child)].index);
        });
  }
  refreshBodyTree();
  bodyCandidates.clear();
  bodyTree.overlapping(box,
                       [&](int index) { bodyCandidates.push_back(static_cast<uint32_t>(index)); });
  std::sort(bodyCandidates.begin(), bodyCandidates.end());
}

detail::Aabb PhysicsWorld::State::rayBounds(Vector3 origin, Vector3 unitDirection,
                                            float maxDistance) {
  Vector3 end = origin + unitDirection * std::min(maxDistance, kFarRay);
  return {{std::min(origin.x, end.x), std::min(origin.y, end.y), std::min(origin.z, end.z)},
          {std::max(origin.x, end.x), std::max(origin.y, end.y), std::max(origin.z, end.z)}};
}

bool PhysicsWorld::State::nearestHit(Vector3 origin, Vector3 d, float maxDistance,
                                     uint32_t layerMask, BodySlot ignoreBody, RaycastHit& hit) {
  StaticHit statics;
  statics.state = this;
  statics.origin = origin;
  statics.direction = d;
  statics.mask = layerMask;
  statics.best = maxDistance;
  for (uint32_t index : staticCandidates) {
    ColliderSlot slot = colliders.slotAt(index);
    const ColliderRecord* record = colliders.find(slot);
    if (record && record->component) statics.test(*record, slot);
  }

  float best = statics.slot.taken() ? statics.best : maxDistance;
  ColliderSlot bestCollider = statics.slot;
  const BodyRecord* bestBody = nullptr;
  detail::RayResult result = statics.result;

  for (uint32_t i : bodyCandidates) {
    const BodyRecord& record = bodies.at(i);
    if (!record.component || !record.inWorld || record.solids.empty() ||
        bodies.slotAt(i) == ignoreBody)
      continue;
    if (!rayMeetsBox(origin, d, std::min(best, kFarRay), record.bounds)) continue;
    Pose pose = bodyPose(record);
    for (ColliderSlot slot : record.solids) {
      const ColliderRecord& c = colliders[slot];
      if (!(layerMask & (1u << c.component->layer()))) continue;
      detail::RayResult r;
      if (detail::raycast(worldShape(c, &pose), origin, d, best, r) &&
          (!bestCollider.taken() || r.distance < best)) {
        best = r.distance;
        bestCollider = slot;
        bestBody = &record;
        result = r;
      }
    }
  }
  if (!bestCollider.taken()) return false;
  const ColliderRecord& c = colliders[bestCollider];
  hit.point = origin + d * result.distance;
  hit.normal = result.normal;
  hit.distance = result.distance;
  hit.collider = c.component;
  hit.object = &c.component->object();
  hit.body = bestBody ? bestBody->component : nullptr;
  return true;
}

}  // namespace engine
