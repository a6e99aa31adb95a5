#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Vector2.h"

namespace engine {

class Engine;
class UiGraphic;

struct UiCanvasSettings {
  Vector2 referenceResolution{1920, 1080};  // the screen the layout was made for, in pixels
  float matchWidthOrHeight = 0.5f;          // 0: scale with the screen's width, 1: with its height
  int sortOrder = 0;                        // canvases with a higher order draw over lower ones
};

/// The root of a UI: the rect that the widgets below it are laid out in. Its size is the screen
/// in canvas units, the screen scaled so that the reference resolution keeps its proportions.
/// Canvas units have their origin at the lower-left corner of the screen, x right and y up.
/// Widgets find their canvas by walking up the hierarchy; a canvas below another is a canvas of
/// its own and does not take its parent's rect.
class UiCanvas final : public Component {
 public:
  explicit UiCanvas(UiCanvasSettings settings = {});

  Vector2 referenceResolution() const { return settings_.referenceResolution; }
  void setReferenceResolution(Vector2 pixels) { settings_.referenceResolution = pixels; }
  float matchWidthOrHeight() const { return settings_.matchWidthOrHeight; }
  void setMatchWidthOrHeight(float match);
  int sortOrder() const { return settings_.sortOrder; }
  void setSortOrder(int order) { settings_.sortOrder = order; }

  /// The screen in pixels; the reference resolution until a host sets it. A window host sets it
  /// on every canvas before it draws or hit-tests.
  Vector2 screenSize() const { return screenSize_; }
  void setScreenSize(Vector2 pixels) { screenSize_ = pixels; }

  /// Pixels per canvas unit: the width ratio and the height ratio of screen to reference,
  /// blended geometrically by `matchWidthOrHeight`; 1 while either size is not positive.
  float scaleFactor() const;
  /// The canvas in canvas units.
  Vector2 size() const;
  /// Between screen pixels (origin lower left, y up) and canvas units.
  Vector2 screenToCanvas(Vector2 screenPoint) const;
  Vector2 canvasToScreen(Vector2 canvasPoint) const;

  /// Appends the graphics of this canvas that are shown (enabled on active objects), in drawing
  /// order: parents before children, siblings and components in order. A later one draws over
  /// an earlier one. Graphics under a nested canvas belong to that canvas.
  void collectGraphics(std::vector<UiGraphic*>& out) const;
  /// Appends the canvases that are shown, in drawing order: by sort order, then in hierarchy
  /// order.
  static void collectCanvases(const Engine& engine, std::vector<UiCanvas*>& out);

 private:
  UiCanvasSettings settings_;
  Vector2 screenSize_;
};

}  // namespace engine
