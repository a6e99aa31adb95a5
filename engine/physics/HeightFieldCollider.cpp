/*
 * Checks and stores a terrain's samples and spacing; a grid that fails the check is logged and
 * becomes an empty field, and both setters end in shapeChanged(), even when the input was refused.
 */
#include "engine/physics/HeightFieldCollider.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"

namespace engine {

void HeightFieldCollider::setHeights(int columns, int rows, std::vector<float> heights) {
  if (columns < 2 || rows < 2 ||
      heights.size() != static_cast<size_t>(columns) * static_cast<size_t>(rows)) {
    if (Engine* e = Engine::current())
      e->log().error(fmt::format(
          "{}: a height field needs at least 2 × 2 samples and one height per sample; got {} × {} "
          "with {} heights",
          describe(), columns, rows, heights.size()));
    heights_.clear();
    columns_ = rows_ = 0;
  } else {
    heights_ = std::move(heights);
    columns_ = columns;
    rows_ = rows;
  }
  shapeChanged();
}

void HeightFieldCollider::setCellSize(float metres) {
  // NaN fails this comparison too and becomes 1e-6.
  cellSize_ = metres > 1e-6f ? metres : 1e-6f;
  shapeChanged();
}

}  // namespace engine
