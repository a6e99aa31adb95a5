#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Color.h"

namespace engine {

/// A light source at its object: a colour, an intensity and a range. It lights the scene while
/// the component is enabled on an active object (`isActiveAndEnabled`). Headless hosts ignore it;
/// the desktop player draws with it.
class Light : public Component {
 public:
  enum class Kind { Point, Spot, Directional };

  Kind kind = Kind::Point;
  Color color = Color::white();
  /// Brightness, >= 0 in use; 1 is normal. Values are kept as written (the game may drive it
  /// below 0 for a frame); `effectiveIntensity` is what lights the scene.
  float intensity = 1;
  /// Reach of a point or spot light, world units.
  float range = 10;
  /// Cone angle of a spot light, degrees.
  float spotAngle = 30;

  /// The intensity that lights the scene: `intensity` clamped to >= 0, and 0 while switched off.
  float effectiveIntensity() const { return isActiveAndEnabled() && intensity > 0 ? intensity : 0; }
};

}  // namespace engine
