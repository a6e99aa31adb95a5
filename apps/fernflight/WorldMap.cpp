#include "apps/fernflight/WorldMap.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderShape.h"

namespace app {
namespace {

using engine::RenderShape;
using engine::Vector3;

// The grass under everything: the map's background, not one of its objects.
constexpr const char* kGround = "Ground";
// Boxes thinner than this are paint on a surface.
constexpr float kPaintThickness = 0.1f;
// A height field's cells fall into this many bands of height, from its lowest above the ground
// to its highest, so that a low island reads as plainly as a range; lower cells are the ground.
constexpr int kBands = 5;
constexpr float kLowest = 2;
// How much paler than in the game a flat sheet (the sea) is drawn, so that routes stand out.
constexpr float kSheetTint = 0.45f;

float headingOf(const engine::Transform& transform) {
  Vector3 f = transform.forward();
  return (f.x == 0 && f.z == 0) ? 0 : std::atan2(f.x, f.z) * engine::kRadToDeg;
}

// `c` taken `part` of the way to white: a map's paler tint of a colour.
engine::Color paler(engine::Color c, float part) {
  auto mix = [part](float v) { return std::clamp(v + (1 - v) * part, 0.f, 1.f); };
  return {mix(c.r), mix(c.g), mix(c.b), c.a};
}

}  // namespace

WorldMap WorldMap::take(const engine::Engine& engine,
                        const std::function<bool(const engine::SceneObject&)>& leaveOut) {
  WorldMap map;
  engine.forEachRoot([&](const engine::SceneObject& root) {
    if (root.name() != kGround) map.takeObject(root, root.name(), leaveOut);
  });
  return map;
}

void WorldMap::takeObject(const engine::SceneObject& object, const std::string& group,
                          const std::function<bool(const engine::SceneObject&)>& leaveOut) {
  if (!object.activeInHierarchy() || (leaveOut && leaveOut(object))) return;
  std::vector<RenderShape*> shapes;
  object.getComponents(shapes);
  const engine::Transform& t = object.transform();
  const float heading = headingOf(t);
  for (const RenderShape* shape : shapes) {
    if (shape->wireframe || !shape->enabled()) continue;
    Vector3 size = shape->size;
    Vector3 centre = t.transformPoint(shape->offset);
    Footprint f{
        .group = group, .x = centre.x, .z = centre.z, .heading = heading, .colour = shape->color};
    switch (shape->kind) {
      case RenderShape::Kind::Box:
        if (size.y < kPaintThickness) continue;
        f.width = size.x, f.depth = size.z, f.top = centre.y + size.y / 2;
        break;
      case RenderShape::Kind::Plane:
        f.width = size.x, f.depth = size.z, f.top = centre.y;
        break;
      case RenderShape::Kind::Sphere:
      case RenderShape::Kind::Ring:
        f.outline = Footprint::Outline::Disc;
        f.width = f.depth = size.x, f.top = centre.y + size.x / 2;
        break;
      case RenderShape::Kind::Cylinder:
        f.outline = Footprint::Outline::Disc;
        f.width = f.depth = size.x, f.top = centre.y + size.y / 2;
        break;
      case RenderShape::Kind::HeightField: {
        const int columns = shape->heightColumns;
        const int rows = columns > 0 ? static_cast<int>(shape->heights.size()) / columns : 0;
        if (columns < 2 || rows < 2) continue;
        const float cellX = size.x / static_cast<float>(columns - 1);
        const float cellZ = size.z / static_cast<float>(rows - 1);
        auto height = [&](int column, int row) {
          return shape->heights[static_cast<size_t>(row * columns + column)];
        };
        const float highest = *std::max_element(shape->heights.begin(), shape->heights.end());
        if (highest < kLowest) {
          // A flat field (the sea): one sheet.
          Vector3 middle = t.transformPoint(shape->offset + Vector3{size.x / 2, 0, size.z / 2});
          f.x = middle.x, f.z = middle.z, f.width = size.x, f.depth = size.z, f.top = middle.y;
          f.colour = paler(f.colour, kSheetTint);
          footprints_.push_back(f);
          continue;
        }
        const float band = highest / kBands;
        // Each row of cells in runs of one band, so that a range reads as its contours.
        for (int row = 0; row + 1 < rows; ++row) {
          int runStart = 0, runBand = -1;
          for (int column = 0; column <= columns - 1; ++column) {
            int level = -1;
            float cell = 0;
            if (column + 1 < columns) {
              cell = (height(column, row) + height(column + 1, row) + height(column, row + 1) +
                      height(column + 1, row + 1)) /
                     4;
              level = cell < kLowest ? -1 : std::min(kBands - 1, static_cast<int>(cell / band));
            }
            if (level == runBand) continue;
            if (runBand >= 0) {
              float x0 = static_cast<float>(runStart) * cellX;
              float x1 = static_cast<float>(column) * cellX;
              float z0 = static_cast<float>(row) * cellZ;
              Vector3 middle =
                  t.transformPoint(shape->offset + Vector3{(x0 + x1) / 2, 0, z0 + cellZ / 2});
              Footprint cellRun = f;
              cellRun.x = middle.x, cellRun.z = middle.z;
              cellRun.width = x1 - x0, cellRun.depth = cellZ;
              cellRun.top = middle.y + (static_cast<float>(runBand) + 1) * band;
              cellRun.colour =
                  paler(shape->color, 0.5f - 0.5f * static_cast<float>(runBand) / kBands);
              footprints_.push_back(cellRun);
            }
            runStart = column, runBand = level;
          }
        }
        continue;
      }
    }
    footprints_.push_back(f);
  }
  for (size_t i = 0; i < object.childCount(); ++i)
    takeObject(object.child(i), group, leaveOut);
}

std::string WorldMap::label(const std::string& group) {
  std::string out;
  for (size_t i = 0; i < group.size(); ++i) {
    char c = group[i];
    if (i > 0 && std::isupper(static_cast<unsigned char>(c))) {
      out += ' ';
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace app
