#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Vector2.h"

namespace engine {

class UiCanvas;

struct UiRectSettings {
  Vector2 anchorMin = Vector2::half();  // fractions of the parent rect, (0, 0) its lower left
  Vector2 anchorMax = Vector2::half();
  Vector2 pivot = Vector2::half();  // fraction of this rect that sits on the anchor point
  Vector2 position{};               // the pivot's offset from its anchor point
  Vector2 size{100, 100};           // added to the anchors' span: the size, when they meet
  float rotation = 0;               // degrees about the pivot, counter-clockwise
  Vector2 scale = Vector2::one();   // about the pivot
};

/// Where a widget sits: a rect placed in its parent's rect, for the widgets on its object and
/// the rects below it. The parent rect is that of the nearest object above carrying a canvas or
/// a `UiRect`; a canvas's rect is the whole canvas, and with neither it is an empty rect at the
/// origin. A `UiRect` on the canvas's own object covers the canvas.
///
/// The anchors pick a box in the parent rect: its corners lie at `anchorMin` and `anchorMax`
/// (fractions of the parent's size). This rect is that box grown by `size`, and its pivot lies
/// at the same fraction of the box, moved by `position`. With both anchors equal, `size` is the
/// rect's size and `position` the pivot's offset from the anchor point; with anchors (0, 0) and
/// (1, 1) and a zero size the rect fills its parent. Rotation and scale turn and grow the rect
/// and everything below it about the pivot. Lengths are canvas units. Nothing is cached: every
/// query reads the hierarchy as it is.
class UiRect final : public Component {
 public:
  explicit UiRect(UiRectSettings settings = {});

  const UiRectSettings& settings() const { return settings_; }
  void setSettings(const UiRectSettings& settings) { settings_ = settings; }
  Vector2 anchorMin() const { return settings_.anchorMin; }
  Vector2 anchorMax() const { return settings_.anchorMax; }
  void setAnchorMin(Vector2 anchor) { settings_.anchorMin = anchor; }
  void setAnchorMax(Vector2 anchor) { settings_.anchorMax = anchor; }
  void setAnchors(Vector2 min, Vector2 max) {
    settings_.anchorMin = min;
    settings_.anchorMax = max;
  }
  Vector2 pivot() const { return settings_.pivot; }
  void setPivot(Vector2 pivot) { settings_.pivot = pivot; }
  Vector2 position() const { return settings_.position; }
  void setPosition(Vector2 position) { settings_.position = position; }
  Vector2 size() const { return settings_.size; }
  void setSize(Vector2 size) { settings_.size = size; }
  float rotation() const { return settings_.rotation; }
  void setRotation(float degrees) { settings_.rotation = degrees; }
  /// Turns the rect by `degrees` more, counter-clockwise; the angle is kept in [0, 360).
  void rotate(float degrees);
  Vector2 scale() const { return settings_.scale; }
  void setScale(Vector2 scale) { settings_.scale = scale; }
  /// Anchors at the parent's corners, zero size and offset, so the rect fills its parent.
  void fillParent();

  /// The rect in its own frame: origin at the pivot, before rotation and scale.
  Rect localRect() const;
  /// The corners on the canvas (canvas units): lower left, upper left, upper right, lower right.
  std::array<Vector2, 4> canvasCorners() const;
  /// The smallest upright rect on the canvas holding the corners; the rect itself when nothing
  /// above it, itself included, is rotated.
  Rect canvasRect() const;
  /// A point on the canvas in this rect's own frame, and back. A rect scaled to nothing has no
  /// frame: every canvas point maps to NaN in it.
  Vector2 canvasToLocal(Vector2 canvasPoint) const;
  Vector2 localToCanvas(Vector2 localPoint) const;
  /// Whether a point on the canvas lies inside the (possibly turned) rect.
  bool containsCanvasPoint(Vector2 canvasPoint) const;
  /// The canvas at or above this object, or null.
  UiCanvas* canvas() const;

 private:
  UiRectSettings settings_;
};

}  // namespace engine
