/*
 * Works out where a rect sits on its canvas by combining the placement of the rects above it.
 * `frameOf` and `parentFrame` call each other up the hierarchy until they meet a canvas or run out
 * of parents, and give a local rect plus the map from its frame to canvas units. The geometry
 * queries build that frame afresh and then apply or invert the map, so deeper nesting makes each
 * query cost more.
 */
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/UiCanvas.h"

namespace engine {

namespace {

// A 2D affine map: p ↦ x·p.x + y·p.y + origin.
struct Affine {
  Vector2 x{1, 0};
  Vector2 y{0, 1};
  Vector2 origin;

  Vector2 apply(Vector2 p) const { return x * p.x + y * p.y + origin; }
  Affine then(const Affine& inner) const {  // this ∘ inner
    // The inner axes are directions and go through the axes of this map only; the inner origin is
    // a point and takes this map's offset too.
    return {x * inner.x.x + y * inner.x.y, x * inner.y.x + y * inner.y.y, apply(inner.origin)};
  }
  Vector2 invert(Vector2 p) const {
    float det = x.x * y.y - y.x * x.y;
    // A rect scaled to nothing has no inside: no point maps into it.
    if (std::abs(det) < 1e-12f) return {std::numeric_limits<float>::quiet_NaN(), 0};
    Vector2 d = p - origin;
    return {(d.x * y.y - y.x * d.y) / det, (x.x * d.y - d.x * x.y) / det};
  }
};

struct Frame {
  Affine toCanvas;
  Rect local;
};

Frame canvasFrame(const UiCanvas& canvas) {
  return {{}, Rect{{}, canvas.size()}};
}

Frame frameOf(const UiRect& rect);

// The frame this object's rect is laid out in.
Frame parentFrame(const SceneObject& object) {
  for (const SceneObject* above = object.parent(); above; above = above->parent()) {
    if (const UiCanvas* canvas = above->getComponent<UiCanvas>()) return canvasFrame(*canvas);
    if (const UiRect* rect = above->getComponent<UiRect>()) return frameOf(*rect);
  }
  return {};
}

Frame frameOf(const UiRect& rect) {
  const SceneObject& object = rect.object();
  if (const UiCanvas* canvas = object.getComponent<UiCanvas>()) return canvasFrame(*canvas);
  Frame parent = parentFrame(object);
  const UiRectSettings& s = rect.settings();
  // With default settings on an 800 by 600 canvas, `lo` and `hi` are both (400, 300), and so is
  // the pivot. The local rect starts at (-50, -50) with size (100, 100), so it covers (350, 250)
  // to (450, 350).
  Vector2 lo = parent.local.min + scale(parent.local.size, s.anchorMin);
  Vector2 hi = parent.local.min + scale(parent.local.size, s.anchorMax);
  Vector2 size = hi - lo + s.size;
  Vector2 pivotAt = lo + scale(hi - lo, s.pivot) + s.position;
  float radians = s.rotation * kDegToRad;
  float c = std::cos(radians), n = std::sin(radians);
  // Scale acts along the rect's own axes before they are turned.
  Affine toParent{Vector2{c, n} * s.scale.x, Vector2{-n, c} * s.scale.y, pivotAt};
  return {parent.toCanvas.then(toParent), Rect{-scale(size, s.pivot), size}};
}

}  // namespace

UiRect::UiRect(UiRectSettings settings) : settings_(settings) {}

void UiRect::rotate(float degrees) {
  float angle = remainder360(settings_.rotation + degrees);
  // A negative angle gains one full turn: -90 is stored as 270.
  settings_.rotation = angle < 0 ? angle + 360.f : angle;
}

void UiRect::fillParent() {
  settings_.anchorMin = Vector2::zero();
  settings_.anchorMax = Vector2::one();
  settings_.size = Vector2::zero();
  settings_.position = Vector2::zero();
}

Rect UiRect::localRect() const {
  return frameOf(*this).local;
}

std::array<Vector2, 4> UiRect::canvasCorners() const {
  Frame f = frameOf(*this);
  Vector2 lo = f.local.min, hi = f.local.max();
  return {f.toCanvas.apply(lo), f.toCanvas.apply({lo.x, hi.y}), f.toCanvas.apply(hi),
          f.toCanvas.apply({hi.x, lo.y})};
}

Rect UiRect::canvasRect() const {
  auto corners = canvasCorners();
  // Starts from a real corner, not from zero, so a rect away from the origin is not stretched to
  // reach it. A square of side 100 turned by 45 degrees gives a rect about 141 wide.
  Vector2 lo = corners[0], hi = corners[0];
  for (Vector2 p : corners) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo, hi - lo};
}

Vector2 UiRect::canvasToLocal(Vector2 canvasPoint) const {
  return frameOf(*this).toCanvas.invert(canvasPoint);
}

Vector2 UiRect::localToCanvas(Vector2 localPoint) const {
  return frameOf(*this).toCanvas.apply(localPoint);
}

bool UiRect::containsCanvasPoint(Vector2 canvasPoint) const {
  Frame f = frameOf(*this);
  // The point is taken back into the rect's own frame, where the rect is upright, so a plain
  // bounds check also serves a turned one.
  return f.local.contains(f.toCanvas.invert(canvasPoint));
}

UiCanvas* UiRect::canvas() const {
  for (const SceneObject* o = &object(); o; o = o->parent())
    if (UiCanvas* canvas = o->getComponent<UiCanvas>()) return canvas;
  return nullptr;
}

}  // namespace engine
