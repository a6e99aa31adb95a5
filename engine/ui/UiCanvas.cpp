/*
 * Turns screen pixels into canvas units and back, and walks the scene for what is to be drawn.
 * size() and both point conversions go through scaleFactor(), which is worked out afresh on each
 * call, so they follow a changed setting or screen size at once. For drawing, collectCanvases()
 * finds and sorts the canvases, then collectGraphics() lists the graphics of one of them.
 */
#include "engine/ui/UiCanvas.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

UiCanvas::UiCanvas(UiCanvasSettings settings)
    : settings_(settings), screenSize_(settings.referenceResolution) {
  // The settings were copied as given, so the match goes through the setter to be clamped before
  // scaleFactor() blends with it.
  setMatchWidthOrHeight(settings.matchWidthOrHeight);
}

void UiCanvas::setMatchWidthOrHeight(float match) {
  settings_.matchWidthOrHeight = clamp01(match);
}

float UiCanvas::scaleFactor() const {
  Vector2 ref = settings_.referenceResolution;
  if (ref.x <= 0 || ref.y <= 0 || screenSize_.x <= 0 || screenSize_.y <= 0) return 1;
  // Blending the logarithms keeps a screen twice as wide and half as high at scale 1 when
  // matching halfway, which a straight average of the ratios would not.
  float byWidth = std::log2(screenSize_.x / ref.x);
  float byHeight = std::log2(screenSize_.y / ref.y);
  // A 3840 x 1080 screen on a 1920 x 1080 reference gives logarithms 1 and 0; halfway is 0.5, so
  // the scale is about 1.41.
  return std::exp2(byWidth + (byHeight - byWidth) * settings_.matchWidthOrHeight);
}

Vector2 UiCanvas::size() const {
  return screenSize_ / scaleFactor();
}

Vector2 UiCanvas::screenToCanvas(Vector2 screenPoint) const {
  return screenPoint / scaleFactor();
}

Vector2 UiCanvas::canvasToScreen(Vector2 canvasPoint) const {
  return canvasPoint * scaleFactor();
}

namespace {

void collectBelow(const SceneObject& object, const UiCanvas& root, std::vector<UiGraphic*>& out) {
  if (!object.activeInHierarchy()) return;
  // The walk starts on the object of `root`, so that canvas must pass; another one ends the
  // branch, and this test does not ask whether it is enabled.
  if (UiCanvas* own = object.getComponent<UiCanvas>(); own && own != &root) return;
  for (size_t i = 0; i < object.componentCount(); ++i) {
    auto* graphic = dynamic_cast<UiGraphic*>(&object.component(i));
    if (graphic && graphic->isActiveAndEnabled()) out.push_back(graphic);
  }
  for (size_t i = 0; i < object.childCount(); ++i)
    collectBelow(object.child(i), root, out);
}

void collectCanvasesBelow(const SceneObject& object, std::vector<UiCanvas*>& out) {
  if (!object.activeInHierarchy()) return;
  if (UiCanvas* canvas = object.getComponent<UiCanvas>(); canvas && canvas->isActiveAndEnabled())
    out.push_back(canvas);
  // Goes on below a canvas too, so nested canvases are found.
  for (size_t i = 0; i < object.childCount(); ++i)
    collectCanvasesBelow(object.child(i), out);
}

}  // namespace

void UiCanvas::collectGraphics(std::vector<UiGraphic*>& out) const {
  collectBelow(object(), *this, out);
}

void UiCanvas::collectCanvases(const Engine& engine, std::vector<UiCanvas*>& out) {
  // Entries the caller already had stay in front, unsorted; only those appended from here on are
  // sorted.
  size_t first = out.size();
  engine.forEachRoot([&out](const SceneObject& root) { collectCanvasesBelow(root, out); });
  // A stable insertion sort: a scene has a handful of canvases, and equal orders keep their
  // hierarchy order.
  for (size_t i = first + 1; i < out.size(); ++i) {
    UiCanvas* canvas = out[i];
    size_t j = i;
    for (; j > first && out[j - 1]->sortOrder() > canvas->sortOrder(); --j)
      out[j] = out[j - 1];
    out[j] = canvas;
  }
}

}  // namespace engine
