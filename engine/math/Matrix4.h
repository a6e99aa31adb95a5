#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

/// A 4×4 affine or projective transform of floats, stored column after column (as OpenGL reads
/// it): `m[column * 4 + row]`. Points are columns, so `a * b` applies `b` first.
struct Matrix4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static constexpr Matrix4 identity() { return {}; }
  static constexpr Matrix4 translation(Vector3 t) {
    Matrix4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
  }
  static constexpr Matrix4 scaling(Vector3 s) {
    Matrix4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
  }
  /// The rotation `q` (unit length) as a matrix.
  static constexpr Matrix4 rotation(Quaternion q) { return trs({}, q, Vector3::one()); }
  /// Translation × rotation × scale: scales first, then turns, then moves. `q` is unit length.
  static constexpr Matrix4 trs(Vector3 t, Quaternion q, Vector3 s) {
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4 r;
    r.m[0] = (1 - 2 * (yy + zz)) * s.x;
    r.m[1] = 2 * (xy + wz) * s.x;
    r.m[2] = 2 * (xz - wy) * s.x;
    r.m[4] = 2 * (xy - wz) * s.y;
    r.m[5] = (1 - 2 * (xx + zz)) * s.y;
    r.m[6] = 2 * (yz + wx) * s.y;
    r.m[8] = 2 * (xz + wy) * s.z;
    r.m[9] = 2 * (yz - wx) * s.z;
    r.m[10] = (1 - 2 * (xx + yy)) * s.z;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
  }

  constexpr float operator()(int row, int column) const { return m[column * 4 + row]; }

  constexpr Matrix4 operator*(const Matrix4& b) const {
    Matrix4 r;
    for (int c = 0; c < 4; ++c) {
      for (int row = 0; row < 4; ++row) {
        float sum = 0;
        for (int k = 0; k < 4; ++k)
          sum += m[k * 4 + row] * b.m[c * 4 + k];
        r.m[c * 4 + row] = sum;
      }
    }
    return r;
  }

  /// The point `p` moved by the whole transform (affine matrices only: no division by w).
  constexpr Vector3 transformPoint(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
  }
  /// The direction `d` turned and scaled, not moved.
  constexpr Vector3 transformDirection(Vector3 d) const {
    return {m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
            m[2] * d.x + m[6] * d.y + m[10] * d.z};
  }
  /// Where the origin goes: the translation column.
  constexpr Vector3 position() const { return {m[12], m[13], m[14]}; }
  /// The images of the x, y and z axes (scaled).
  constexpr Vector3 column(int c) const { return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2]}; }

  constexpr bool operator==(const Matrix4&) const = default;
};

}  // namespace engine
