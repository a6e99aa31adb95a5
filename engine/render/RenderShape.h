#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Color.h"

namespace engine {

/// What a person should see of an object: a simple shape with a size and a colour, centred on
/// the object and turned and scaled with it. Plain data: headless hosts ignore it, the desktop
/// player draws it while the component is enabled on an active object.
class RenderShape : public Component {
 public:
  enum class Kind {
    Box,          // `size` is the full extent along x, y, z
    Sphere,       // `size.x` is the diameter
    Cylinder,     // `size.x` the diameter, `size.y` the height; upright along y
    Ring,         // a flat torus in the x-z plane: `size.x` the outer diameter, `size.y` the
                  // tube's thickness (checkpoint hoops stand it up by turning the object)
    Plane,        // a flat rectangle in the x-z plane, `size.x` by `size.z`, facing up
    HeightField,  // a grid of `heights` over `size.x` by `size.z`, `heightColumns` wide, with
                  // its first sample at the object's origin (plus `offset`), rows along +z
  };

  Kind kind = Kind::Box;
  Vector3 size = Vector3::one();
  Color color = Color::white();
  /// Offset of the shape's centre from the object, in the object's frame.
  Vector3 offset{};
  /// For `HeightField`: the heights, row after row (each row `heightColumns` long, rows along z),
  /// in world units before the object's scale.
  std::vector<float> heights{};
  int heightColumns = 0;
  /// Tells a window that `heights` changed after they were first drawn, so that it rebuilds its
  /// mesh of them; the heights are otherwise read once.
  void heightsChanged() { meshKey_ = nextMeshKey(); }
  /// Names this shape's height-field mesh: the same while the heights stay, never reused.
  uint64_t meshKey() const { return meshKey_; }
  /// Drawn as an outline only (trigger volumes a designer wants to see).
  bool wireframe = false;

 private:
  static uint64_t nextMeshKey();
  uint64_t meshKey_ = nextMeshKey();
};

}  // namespace engine
