// Ray casts against the world's solid colliders, tested exactly against each shape: Bullet's
// own ray tests are off against large or thin boxes.

#include <algorithm>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorldState.h"

namespace engine {

using detail::bt;
using detail::Pose;

namespace {

// Far enough for any flight range; Bullet's broadphase needs a finite ray.
constexpr float kFarRay = 1e6f;

// Collects the static colliders whose bounds the ray crosses and tests each one exactly.
struct RayCandidates final : btBroadphaseRayCallback {
  PhysicsWorld::State* state = nullptr;
  Vector3 origin, direction;
  uint32_t mask = 0;
  float best = 0;
  ColliderSlot bestSlot;
  detail::RayResult result;

  bool process(const btBroadphaseProxy* proxy) override {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object->getUserIndex2() != static_cast<int>(PhysicsWorld::State::Owner::Static))
      return true;
    ColliderSlot slot{static_cast<uint32_t>(object->getUserIndex()),
                      static_cast<uint32_t>(object->getUserIndex3())};
    const auto* record = state->colliders.find(slot);
    if (!record || !record->component || !(mask & (1u << record->component->layer()))) return true;
    detail::RayResult r;
    if (detail::raycast(state->staticShape(*record), origin, direction, best, r) &&
        (!bestSlot.taken() || r.distance < best)) {
      best = r.distance;
      bestSlot = slot;
      result = r;
    }
    return true;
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

  RayCandidates candidates;
  candidates.state = this;
  candidates.origin = origin;
  candidates.direction = d;
  candidates.mask = layerMask;
  candidates.best = maxDistance;
  float reach = std::min(maxDistance, kFarRay);
  btVector3 from = bt(origin), to = bt(origin + d * reach);
  btVector3 dir = bt(d);
  candidates.m_rayDirectionInverse.setValue(dir.x() == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir.x(),
                                            dir.y() == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir.y(),
                                            dir.z() == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir.z());
  for (int i = 0; i < 3; ++i)
    candidates.m_signs[i] = candidates.m_rayDirectionInverse[i] < 0;
  candidates.m_lambda_max = reach;
  broadphase.rayTest(from, to, candidates);

  float best = candidates.bestSlot.taken() ? candidates.best : maxDistance;
  ColliderSlot bestCollider = candidates.bestSlot;
  const BodyRecord* bestBody = nullptr;
  detail::RayResult result = candidates.result;

  // Bodies are few and move every step; their bounds are taken as they are now rather than
  // from the broadphase, which holds them as of the start of the last step.
  for (size_t i = 0; i < bodies.size(); ++i) {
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
