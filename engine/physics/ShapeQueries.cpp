/*
 * Casts rays at, tests overlap between and bounds boxes, spheres, capsules, planes and height
 * grids placed in the world. raycast() and overlap() pick a routine by shape kind; a sphere runs
 * through the capsule code as a segment of zero length. Box and grid rays and the box–capsule test
 * first move into the shape's own frame, and ray normals are turned back to world space. Rays rely
 * on a unit direction, so that the ray parameter is a world distance, and write `out` only on a
 * hit. Nothing is kept between calls.
 */
#include "engine/physics/ShapeQueries.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::detail {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Finite, so adding or subtracting two of them can't give NaN as kInfinity would; squaring one
// does overflow a float.
constexpr float kHuge = 1e30f;

float component(Vector3 v, int i) {
  return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}
// The conditional yields the member itself, so the assignment writes into `v`. An index other than
// 0 or 1 means z.
void setComponent(Vector3& v, int i, float value) {
  (i == 0 ? v.x : (i == 1 ? v.y : v.z)) = value;
}

// Projects `p` on the line through the segment and clamps the parameter to its ends: with a at x =
// 0, b at x = 4 and p at x = 6, t = 1.5 becomes 1 and the result is b.
Vector3 closestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
  Vector3 ab = b - a;
  float length2 = ab.sqrMagnitude();
  // Equal ends (a sphere's core) would divide by zero below.
  if (length2 <= 0) return a;
  float t = std::clamp(dot(p - a, ab) / length2, 0.f, 1.f);
  return a + ab * t;
}

// Squared distance from a point in the box's frame to the box.
float boxDistanceSquared(Vector3 local, Vector3 half) {
  float d2 = 0;
  for (int i = 0; i < 3; ++i) {
    // Only the excess over the half extent counts, so a point inside adds nothing. For half (1, 1,
    // 1) and local (3, 0, 2) the sum is 2² + 0 + 1² = 5.
    float v = std::abs(component(local, i)) - component(half, i);
    if (v > 0) d2 += v * v;
  }
  return d2;
}

// Ray against a sphere from outside: the smaller root of |o + t·d − c|² = r².
bool raySphere(Vector3 center, float radius, Vector3 origin, Vector3 direction, float& t) {
  Vector3 m = origin - center;
  float b = dot(m, direction);
  float c = m.sqrMagnitude() - radius * radius;
  // Outside the sphere and heading away from it.
  if (c > 0 && b > 0) return false;
  float discriminant = b * b - c;
  if (discriminant < 0) return false;
  // With a unit direction the quadratic's leading factor is 1. A centre 5 ahead with radius 1
  // gives b = -5, c = 24, discriminant 1 and t = 4. From inside, this root is negative and the
  // test below reports a miss.
  t = -b - std::sqrt(discriminant);
  return t >= 0;
}

// Möller–Trumbore intersection. The direction need not be unit length, and `normal` comes back
// unnormalized, in the space of the vertices; rayHeightGrid rescales it.
bool rayTriangle(Vector3 origin, Vector3 direction, Vector3 v0, Vector3 v1, Vector3 v2, float maxT,
                 float& t, Vector3& normal) {
  Vector3 e1 = v1 - v0, e2 = v2 - v0;
  Vector3 n = cross(e1, e2);
  if (n.y < 0) n = -n;  // grid triangles face up
  // One-sided: rays that leave the surface from below, or run along it, pass through.
  if (dot(n, direction) >= 0) return false;
  Vector3 p = cross(direction, e2);
  float det = dot(e1, p);
  if (std::abs(det) < 1e-12f) return false;
  float inv = 1.f / det;
  Vector3 s = origin - v0;
  float u = dot(s, p) * inv;
  // u and v are the hit's weights along e1 and e2. The small slack keeps a ray from slipping
  // through the edge shared by two triangles.
  if (u < -1e-6f || u > 1 + 1e-6f) return false;
  Vector3 q = cross(s, e1);
  float v = dot(direction, q) * inv;
  if (v < -1e-6f || u + v > 1 + 1e-6f) return false;
  float hit = dot(e2, q) * inv;
  if (hit < 0 || hit > maxT) return false;
  t = hit;
  normal = n;
  return true;
}

}  // namespace

bool rayBox(const Pose& pose, Vector3 half, Vector3 origin, Vector3 direction, float maxDistance,
            RayResult& out) {
  // In the box's frame the faces are axis-aligned, and rotation keeps lengths, so t is still a
  // world distance.
  Quaternion inverse = pose.rotation.inverse();
  Vector3 o = inverse * (origin - pose.position);
  Vector3 d = inverse * direction;
  float tNear = -kInfinity, tFar = kInfinity;
  int axis = -1;
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    float oi = component(o, i), di = component(d, i), hi = component(half, i);
    if (oi < -hi || oi > hi) inside = false;
    // A ray parallel to this pair of faces never crosses them: it either stays between them for
    // its whole length or misses. Dividing by zero here could give NaN.
    if (di == 0) {
      if (oi < -hi || oi > hi) return false;
      continue;
    }
    float t1 = (-hi - oi) / di, t2 = (hi - oi) / di;
    if (t1 > t2) std::swap(t1, t2);
    // The ray is in the box once it has entered all three slabs, so the latest entry is the hit
    // and its axis names the face. With oi = -5, hi = 1, di = 1 the slab spans t = 4 to 6.
    if (t1 > tNear) {
      tNear = t1;
      axis = i;
    }
    tFar = std::min(tFar, t2);
    if (tNear > tFar) return false;
  }
  // For an origin outside the box, a negative tNear means the box lies behind it.
  if (inside || axis < 0 || tNear < 0 || tNear > maxDistance) return false;
  Vector3 n;
  // The face that was entered looks against the ray's travel along that axis.
  setComponent(n, axis, component(d, axis) > 0 ? -1.f : 1.f);
  out.distance = tNear;
  out.normal = pose.rotation * n;
  return true;
}

bool rayCapsule(Vector3 a, Vector3 b, float radius, Vector3 origin, Vector3 direction,
                float maxDistance, RayResult& out) {
  // Past this check the origin is outside both end spheres too, so the smallest entry found below
  // is the entry into the whole capsule.
  if ((origin - closestOnSegment(a, b, origin)).sqrMagnitude() <= radius * radius) return false;
  float best = kInfinity;
  Vector3 axis = b - a;
  float length = axis.magnitude();
  if (length > 1e-6f) {
    // The side of the cylinder: solve in the plane across the axis.
    Vector3 u = axis / length;
    Vector3 m = origin - a;
    Vector3 dPerp = direction - u * dot(direction, u);
    Vector3 mPerp = m - u * dot(m, u);
    float qa = dPerp.sqrMagnitude();
    float qb = dot(mPerp, dPerp);
    float qc = mPerp.sqrMagnitude() - radius * radius;
    float discriminant = qb * qb - qa * qc;
    // A ray along the axis has almost no part across it, so qa is near zero; the end spheres alone
    // decide that case.
    if (qa > 1e-12f && discriminant >= 0) {
      float t = (-qb - std::sqrt(discriminant)) / qa;
      float along = dot(m + direction * t, u);
      // Beyond the segment's ends the infinite cylinder is not part of the capsule, so only hits
      // between them count.
      if (t >= 0 && along >= 0 && along <= length) best = t;
    }
  }
  float t;
  if (raySphere(a, radius, origin, direction, t)) best = std::min(best, t);
  if (raySphere(b, radius, origin, direction, t)) best = std::min(best, t);
  // A miss leaves `best` infinite, which an unlimited ray would otherwise take for a hit.
  if (best == kInfinity || best > maxDistance) return false;
  Vector3 point = origin + direction * best;
  out.distance = best;
  // Measuring from the nearest core point gives the right normal on the side and on the round ends
  // alike.
  out.normal = (point - closestOnSegment(a, b, point)).normalized();
  return true;
}

bool rayPlane(Vector3 point, Vector3 normal, Vector3 origin, Vector3 direction, float maxDistance,
              RayResult& out) {
  float height = dot(origin - point, normal);
  float approach = dot(direction, normal);
  // Only rays from above or on the plane that head down into it count. At height 3 with approach
  // -0.5, t is 6.
  if (height < 0 || approach >= 0) return false;
  float t = -height / approach;
  if (t > maxDistance) return false;
  out.distance = t;
  out.normal = normal;
  return true;
}

bool rayHeightGrid(const Pose& pose, const HeightGrid& grid, Vector3 origin, Vector3 direction,
                   float maxDistance, RayResult& out) {
  if (!grid.heights || grid.columns < 2 || grid.rows < 2) return false;
  // Work in grid space, where cells are unit squares and heights are raw samples; the ray
  // parameter stays the world distance because the map is affine.
  Quaternion inverse = pose.rotation.inverse();
  Vector3 lo = inverse * (origin - pose.position);
  Vector3 ld = inverse * direction;
  // The cell sizes and scaleY must be nonzero. `d` is no longer unit length after this, which
  // rayTriangle allows. With cellX = 2, a local x of 5 becomes 2.5, in column 2.
  Vector3 o{lo.x / grid.cellX, lo.y / grid.scaleY, lo.z / grid.cellZ};
  Vector3 d{ld.x / grid.cellX, ld.y / grid.scaleY, ld.z / grid.cellZ};
  float maxX = static_cast<float>(grid.columns - 1), maxZ = static_cast<float>(grid.rows - 1);

  // Clip to the grid's footprint.
  float tStart = 0, tEnd = std::min(maxDistance, 1e30f);
  // Only x and z are clipped; heights are compared cell by cell in the walk.
  for (int i : {0, 2}) {
    float oi = component(o, i), di = component(d, i), hi = i == 0 ? maxX : maxZ;
    if (di == 0) {
      if (oi < 0 || oi > hi) return false;
      continue;
    }
    float t1 = (0 - oi) / di, t2 = (hi - oi) / di;
    if (t1 > t2) std::swap(t1, t2);
    tStart = std::max(tStart, t1);
    tEnd = std::min(tEnd, t2);
    if (tStart > tEnd) return false;
  }

  Vector3 p = o + d * tStart;
  // A start on the far edge, or rounding just past an edge, would floor to a cell that doesn't
  // exist: with 5 columns, p.x = 4 belongs to cell 3.
  int c = std::clamp(static_cast<int>(std::floor(p.x)), 0, grid.columns - 2);
  int r = std::clamp(static_cast<int>(std::floor(p.z)), 0, grid.rows - 2);
  int stepC = d.x > 0 ? 1 : -1, stepR = d.z > 0 ? 1 : -1;
  // nextX and nextZ are the ray parameters of the next grid line on each axis, deltaX and deltaZ
  // the step between lines. An infinite value means that axis is never stepped, so a vertical ray
  // tests a single cell.
  float nextX = d.x == 0 ? kInfinity : (static_cast<float>(c + (d.x > 0 ? 1 : 0)) - o.x) / d.x;
  float nextZ = d.z == 0 ? kInfinity : (static_cast<float>(r + (d.z > 0 ? 1 : 0)) - o.z) / d.z;
  float deltaX = d.x == 0 ? kInfinity : std::abs(1.f / d.x);
  float deltaZ = d.z == 0 ? kInfinity : std::abs(1.f / d.z);

  float cellStart = tStart;
  // Crossing the grid takes fewer steps than columns + rows, so the guard ends the loop without
  // cutting a valid walk short.
  for (int guard = grid.columns + grid.rows + 2; guard > 0; --guard) {
    float cellEnd = std::min({nextX, nextZ, tEnd});
    auto vertex = [&](int cc, int rr) {
      return Vector3{static_cast<float>(cc), grid.height(cc, rr), static_cast<float>(rr)};
    };
    Vector3 v00 = vertex(c, r), v10 = vertex(c + 1, r), v01 = vertex(c, r + 1),
            v11 = vertex(c + 1, r + 1);
    float best = kInfinity, t;
    Vector3 bestNormal, n;
    // Most cells are passed high above (or, for rays from under the ground, below).
    float y0 = o.y + d.y * cellStart, y1 = o.y + d.y * cellEnd;
    float low = std::min({v00.y, v10.y, v01.y, v11.y}),
          high = std::max({v00.y, v10.y, v01.y, v11.y});
    bool crosses = std::min(y0, y1) <= high + 1e-4f && std::max(y0, y1) >= low - 1e-4f;
    if (crosses && rayTriangle(o, d, v00, v01, v10, tEnd, t, n) && t < best)
      best = t, bestNormal = n;
    if (crosses && rayTriangle(o, d, v10, v01, v11, tEnd, t, n) && t < best)
      best = t, bestNormal = n;
    // A cell without a hit leaves `best` infinite, which fails here because tEnd, and so cellEnd,
    // is capped at 1e30. The slack keeps hits that rounding puts just past a cell border.
    if (best <= cellEnd + 1e-4f && best >= tStart - 1e-4f) {
      out.distance = std::max(best, 0.f);
      // Normals scale by the inverse of the factors applied to points: grid normal (-1, 1, 0) with
      // cellX = 1 and scaleY = 2 becomes (-1, 0.5, 0), square to a slope rising 2 per metre.
      Vector3 world = pose.rotation * Vector3{bestNormal.x / grid.cellX, bestNormal.y / grid.scaleY,
                                              bestNormal.z / grid.cellZ};
      out.normal = world.normalized();
      return true;
    }
    if (cellEnd >= tEnd) return false;
    cellStart = cellEnd;
    // On a tie z steps first, and the next pass covers a cell of zero length before x steps.
    if (nextX < nextZ) {
      c += stepC;
      nextX += deltaX;
      if (c < 0 || c > grid.columns - 2) return false;
    } else {
      r += stepR;
      nextZ += deltaZ;
      if (r < 0 || r > grid.rows - 2) return false;
    }
  }
  return false;
}

bool raycast(const WorldShape& shape, Vector3 origin, Vector3 direction, float maxDistance,
             RayResult& out) {
  switch (shape.kind) {
    case ColliderShape::Box:
      return rayBox(shape.pose, shape.half, origin, direction, maxDistance, out);
    case ColliderShape::Sphere:
    case ColliderShape::Capsule:
      return rayCapsule(shape.a, shape.b, shape.radius, origin, direction, maxDistance, out);
    case ColliderShape::Plane:
      return rayPlane(shape.pose.position, shape.pose.rotation.up(), origin, direction, maxDistance,
                      out);
    case ColliderShape::HeightField:
      return shape.grid &&
             rayHeightGrid(shape.pose, *shape.grid, origin, direction, maxDistance, out);
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Overlap.

bool overlapBoxBox(const Pose& a, Vector3 halfA, const Pose& b, Vector3 halfB) {
  // Separating axes: the 3 + 3 face normals and the 9 edge cross products.
  Vector3 axesA[3] = {a.rotation.right(), a.rotation.up(), a.rotation.forward()};
  Vector3 axesB[3] = {b.rotation.right(), b.rotation.up(), b.rotation.forward()};
  float ha[3] = {halfA.x, halfA.y, halfA.z}, hb[3] = {halfB.x, halfB.y, halfB.z};
  Vector3 t = b.position - a.position;
  float R[3][3], absR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // R holds b's axes in a's frame, so each test below needs only the half extents, R and `ta`.
      R[i][j] = dot(axesA[i], axesB[j]);
      // The epsilon keeps near-parallel edges from producing a false separating axis.
      absR[i][j] = std::abs(R[i][j]) + 1e-6f;
    }
  float ta[3] = {dot(t, axesA[0]), dot(t, axesA[1]), dot(t, axesA[2])};
  for (int i = 0; i < 3; ++i) {
    float rb = hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2];
    // Strictly greater, so touching boxes overlap.
    if (std::abs(ta[i]) > ha[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j];
    float tb = ta[0] * R[0][j] + ta[1] * R[1][j] + ta[2] * R[2][j];
    if (std::abs(tb) > ra + hb[j]) return false;
  }
  // The axis is axesA[i] × axesB[j], left unnormalized: its length scales both sides of the
  // comparison equally.
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      float ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
      float rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
      float tl = ta[i2] * R[i1][j] - ta[i1] * R[i2][j];
      if (std::abs(tl) > ra + rb) return false;
    }
  }
  return true;
}

bool overlapBoxCapsule(const Pose& box, Vector3 half, Vector3 a, Vector3 b, float radius) {
  Quaternion inverse = box.rotation.inverse();
  Vector3 p = inverse * (a - box.position), q = inverse * (b - box.position);
  float r2 = radius * radius;
  // The squared distance from the segment to the box is convex along the segment: a golden
  // section search finds its minimum to well below a millimetre on any game-sized shape.
  auto f = [&](float t) { return boxDistanceSquared(p + (q - p) * t, half); };
  float lo = 0, hi = 1;
  // The search samples only interior points, so the ends are tested here; a touch exactly at an
  // end could otherwise be missed.
  if (f(lo) <= r2 || f(hi) <= r2) return true;
  constexpr float kRatio = 0.6180339887f;
  float x1 = hi - kRatio * (hi - lo), x2 = lo + kRatio * (hi - lo);
  float f1 = f(x1), f2 = f(x2);
  for (int i = 0; i < 48; ++i) {
    if (std::min(f1, f2) <= r2) return true;
    if (f1 < f2) {
      // The golden ratio lets one sample be reused per step: from [0, 1] with samples 0.382 and
      // 0.618, shrinking to [0, 0.618] makes 0.382 the new x2.
      hi = x2, x2 = x1, f2 = f1;
      x1 = hi - kRatio * (hi - lo), f1 = f(x1);
    } else {
      lo = x1, x1 = x2, f1 = f2;
      x2 = lo + kRatio * (hi - lo), f2 = f(x2);
    }
  }
  return std::min(f1, f2) <= r2;
}

float segmentDistanceSquared(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2) {
  Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = d1.sqrMagnitude(), e = d2.sqrMagnitude(), f = dot(d2, r);
  float s = 0, t = 0;
  constexpr float kEpsilon = 1e-12f;
  if (a <= kEpsilon && e <= kEpsilon) return r.sqrMagnitude();
  if (a <= kEpsilon) {
    t = std::clamp(f / e, 0.f, 1.f);
  } else {
    float c = dot(d1, r);
    if (e <= kEpsilon) {
      s = std::clamp(-c / a, 0.f, 1.f);
    } else {
      float b = dot(d1, d2);
      float denominator = a * e - b * b;
      // Parallel segments have no unique closest pair, so s starts at 0 and t follows from it.
      s = denominator > kEpsilon ? std::clamp((b * f - c * e) / denominator, 0.f, 1.f) : 0.f;
      t = (b * s + f) / e;
      // Once t is clamped to an end of the second segment, s must be solved again for that end.
      // For (0,0,0)–(2,0,0) and (3,1,0)–(3,3,0), t = -0.5 becomes 0, s = 1.5 becomes 1, and the
      // result is 2.
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.f, 1.f);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.f, 1.f);
      }
    }
  }
  return ((p1 + d1 * s) - (p2 + d2 * t)).sqrMagnitude();
}

namespace {

// How far below the plane the shape reaches (> 0 when it crosses into the half space).
float depthBelowPlane(const WorldShape& plane, const WorldShape& s) {
  Vector3 n = plane.pose.rotation.up();
  float offset = dot(plane.pose.position, n);
  switch (s.kind) {
    case ColliderShape::Box: {
      Quaternion q = s.pose.rotation;
      float reach = std::abs(dot(q.right(), n)) * s.half.x + std::abs(dot(q.up(), n)) * s.half.y +
                    std::abs(dot(q.forward(), n)) * s.half.z;
      return offset - (dot(s.pose.position, n) - reach);
    }
    case ColliderShape::Sphere:
    case ColliderShape::Capsule:
      return offset - (std::min(dot(s.a, n), dot(s.b, n)) - s.radius);
    default:
      // Deeply negative, so overlap() reads it as no contact.
      return -kHuge;
  }
}

bool isRound(ColliderShape kind) {
  return kind == ColliderShape::Sphere || kind == ColliderShape::Capsule;
}

}  // namespace

bool overlap(const WorldShape& s, const WorldShape& t) {
  if (s.kind == ColliderShape::HeightField || t.kind == ColliderShape::HeightField) return false;
  if (s.kind == ColliderShape::Plane)
    return t.kind != ColliderShape::Plane && depthBelowPlane(s, t) >= 0;
  if (t.kind == ColliderShape::Plane) return depthBelowPlane(t, s) >= 0;
  if (s.kind == ColliderShape::Box && t.kind == ColliderShape::Box)
    return overlapBoxBox(s.pose, s.half, t.pose, t.half);
  if (s.kind == ColliderShape::Box && isRound(t.kind))
    return overlapBoxCapsule(s.pose, s.half, t.a, t.b, t.radius);
  if (isRound(s.kind) && t.kind == ColliderShape::Box)
    return overlapBoxCapsule(t.pose, t.half, s.a, s.b, s.radius);
  // Both shapes are taken as round from here on. Comparing squares avoids a square root.
  float reach = s.radius + t.radius;
  return segmentDistanceSquared(s.a, s.b, t.a, t.b) <= reach * reach;
}

Aabb bounds(const WorldShape& shape) {
  switch (shape.kind) {
    case ColliderShape::Box: {
      Quaternion q = shape.pose.rotation;
      Vector3 x = q.right() * shape.half.x, y = q.up() * shape.half.y,
              z = q.forward() * shape.half.z;
      // Summing the absolute axis parts gives the tightest box: a cube of half extent 1 turned 45°
      // about y reaches 0.707 + 0.707 = 1.414 in x and z.
      Vector3 extent{std::abs(x.x) + std::abs(y.x) + std::abs(z.x),
                     std::abs(x.y) + std::abs(y.y) + std::abs(z.y),
                     std::abs(x.z) + std::abs(y.z) + std::abs(z.z)};
      return {shape.pose.position - extent, shape.pose.position + extent};
    }
    case ColliderShape::Sphere:
    case ColliderShape::Capsule: {
      Vector3 r{shape.radius, shape.radius, shape.radius};
      Vector3 lo{std::min(shape.a.x, shape.b.x), std::min(shape.a.y, shape.b.y),
                 std::min(shape.a.z, shape.b.z)};
      Vector3 hi{std::max(shape.a.x, shape.b.x), std::max(shape.a.y, shape.b.y),
                 std::max(shape.a.z, shape.b.z)};
      return {lo - r, hi + r};
    }
    default:
      return {{-kHuge, -kHuge, -kHuge}, {kHuge, kHuge, kHuge}};
  }
}

}  // namespace engine::detail
