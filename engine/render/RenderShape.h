#pragma once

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
    HeightField,  // a grid of `heights` over `size.x` by `size.z`, `heightColumns` wide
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
  /// Drawn as an outline only (trigger volumes a designer wants to see).
  bool wireframe = false;
};

}  // namespace engine
