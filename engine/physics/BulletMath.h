/*
 * Carries vectors, rotations and poses across in both directions, with axes, units and component
 * order unchanged.
 */
#pragma once

// Conversions between the engine's math types and Bullet's. Internal to engine/physics.

#include <btBulletDynamicsCommon.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ShapeQueries.h"

namespace engine::detail {

inline btVector3 bt(Vector3 v) {
  return {v.x, v.y, v.z};
}
inline btQuaternion bt(Quaternion q) {
  return {q.x, q.y, q.z, q.w};
}
inline btTransform bt(const Pose& p) {
  return btTransform(bt(p.rotation), bt(p.position));
}
inline Vector3 ours(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline Quaternion ours(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}
// Bullet keeps the rotation as a matrix, so the quaternion read back may have the opposite sign,
// which means the same rotation.
inline Pose ours(const btTransform& t) {
  return {ours(t.getOrigin()), ours(t.getRotation())};
}

}  // namespace engine::detail
