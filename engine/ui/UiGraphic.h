#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Color.h"

namespace engine {

class UiRect;

/// Something a UI draws: a text, an image or a raw image. It is shown while it is enabled on an
/// active object, drawn in the rect on its object (a graphic without one is not drawn), and,
/// when it is a raycast target, it takes the touches that land on it, so nothing under it gets
/// them (see `UiEvents`).
class UiGraphic : public Component {
 public:
  Color color() const { return color_; }
  void setColor(Color color) { color_ = color; }
  /// Whether touches stop at this graphic.
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool target) { raycastTarget_ = target; }
  /// The rect on this object, or null.
  UiRect* rect() const;

 protected:
  UiGraphic(Color color, bool raycastTarget) : color_(color), raycastTarget_(raycastTarget) {}

 private:
  Color color_;
  bool raycastTarget_;
};

}  // namespace engine
