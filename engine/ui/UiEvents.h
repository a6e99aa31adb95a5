#pragma once

#include "engine/ui/Vector2.h"

namespace engine {

class Engine;
class UiControl;
class UiGraphic;

/// Touches on the UI, for hosts (the window player) and tests. Screen points are pixels with
/// the origin at the lower-left corner of the screen, x right and y up; each canvas maps them
/// to its own units.
class UiEvents {
 public:
  /// The top-most graphic under `screenPoint` that is shown and a raycast target, over every
  /// shown canvas (a later canvas in drawing order, and a later graphic within one, is on top);
  /// null when there is none. A turned rect is hit only inside its turned outline.
  static UiGraphic* hitTest(const Engine& engine, Vector2 screenPoint);
  /// A player's touch at `screenPoint`: the graphic `hitTest` finds takes it and hands it to the
  /// nearest control on its object or above. A graphic with no control above it swallows the
  /// touch, and so does a control that is not pressable. Returns the control that acted, or
  /// null.
  static UiControl* press(const Engine& engine, Vector2 screenPoint);
};

}  // namespace engine
