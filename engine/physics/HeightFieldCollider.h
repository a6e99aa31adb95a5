#pragma once

#include <span>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

/// Terrain: a grid of heights, solid only (a trigger height field is treated as solid, with an
/// error in the log). Sample (column c, row r) lies at the local point
/// (c × cellSize, heights[r × columns + c], r × cellSize) offset by `center`: columns run along
/// the object's x axis and rows along its z axis, from the object's origin. Each cell is two
/// triangles split along the diagonal from (c, r + 1) to (c + 1, r). The ground is one-sided:
/// nothing below the surface is hit by rays. It belongs on a static object.
class HeightFieldCollider final : public Collider {
 public:
  HeightFieldCollider() : Collider(ColliderShape::HeightField) {}

  /// Replaces the grid: `columns` × `rows` samples (each >= 2) in row order. A grid with fewer
  /// samples, or whose size does not match, is an error in the log and leaves an empty field.
  void setHeights(int columns, int rows, std::vector<float> heights);
  int columns() const { return columns_; }
  int rows() const { return rows_; }
  std::span<const float> heights() const { return heights_; }
  /// Spacing of the samples along x and z, metres (> 0). Default 1.
  float cellSize() const { return cellSize_; }
  void setCellSize(float metres);

 private:
  std::vector<float> heights_;
  int columns_ = 0;
  int rows_ = 0;
  float cellSize_ = 1;
};

}  // namespace engine
