#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

// Exact geometry behind the physics layer's rays and trigger tests, in world coordinates.
// Internal to engine/physics.

namespace engine::detail {

struct Pose {
  Vector3 position;
  Quaternion rotation;
};

/// A pose applied to a point given in its frame.
inline Vector3 apply(const Pose& pose, Vector3 local) {
  return pose.position + pose.rotation * local;
}
inline Pose compose(const Pose& outer, const Pose& inner) {
  return {apply(outer, inner.position), outer.rotation * inner.rotation};
}

struct Aabb {
  Vector3 min, max;
  bool overlaps(const Aabb& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
           min.z <= o.max.z && o.min.z <= max.z;
  }
};

/// A height grid in its own frame: sample (c, r) at (c × cellX, heights[r × columns + c] ×
/// scaleY, r × cellZ), cells split along the diagonal from (c, r + 1) to (c + 1, r).
struct HeightGrid {
  const float* heights = nullptr;
  int columns = 0;
  int rows = 0;
  float cellX = 1, scaleY = 1, cellZ = 1;
  float height(int c, int r) const { return heights[r * columns + c]; }
};

/// A collider's shape placed in the world. Spheres are capsules with equal ends.
struct WorldShape {
  ColliderShape kind = ColliderShape::Box;
  Pose pose;         // box, plane (up axis is the normal) and height field frame
  Vector3 half;      // box half extents
  Vector3 a, b;      // sphere and capsule core segment
  float radius = 0;  // sphere and capsule
  const HeightGrid* grid = nullptr;
};

struct RayResult {
  float distance = 0;
  Vector3 normal;
};

/// The first entry of the ray `origin` + t·`direction` (unit), 0 <= t <= `maxDistance`, into the
/// shape from outside; false when it misses or starts inside (below, for planes and grids).
bool raycast(const WorldShape& shape, Vector3 origin, Vector3 direction, float maxDistance,
             RayResult& out);

bool rayBox(const Pose& pose, Vector3 half, Vector3 origin, Vector3 direction, float maxDistance,
            RayResult& out);
bool rayCapsule(Vector3 a, Vector3 b, float radius, Vector3 origin, Vector3 direction,
                float maxDistance, RayResult& out);
bool rayPlane(Vector3 point, Vector3 normal, Vector3 origin, Vector3 direction, float maxDistance,
              RayResult& out);
bool rayHeightGrid(const Pose& pose, const HeightGrid& grid, Vector3 origin, Vector3 direction,
                   float maxDistance, RayResult& out);

/// Whether two shapes share a point (touching counts). Height fields overlap nothing here.
bool overlap(const WorldShape& s, const WorldShape& t);

bool overlapBoxBox(const Pose& a, Vector3 halfA, const Pose& b, Vector3 halfB);
bool overlapBoxCapsule(const Pose& box, Vector3 half, Vector3 a, Vector3 b, float radius);
/// Squared distance between the segments [p1, q1] and [p2, q2].
float segmentDistanceSquared(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2);

/// World bounds; planes and height fields get unbounded boxes.
Aabb bounds(const WorldShape& shape);

}  // namespace engine::detail
