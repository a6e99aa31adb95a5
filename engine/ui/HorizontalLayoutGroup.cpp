#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/core/ContentError.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {
UiRect* laidOut(SceneObject& child) {
  return child.activeSelf() ? child.getComponent<UiRect>() : nullptr;
}
}  // namespace

void HorizontalLayoutGroup::rebuild() {
  SceneObject& row = object();
  UiRect* own = row.getComponent<UiRect>();
  if (!own)
    throw ContentError(describe() + " lays out children in a rect, but its object has none");

  Rect area = own->localRect();
  const UiPadding& pad = settings_.padding;
  area.min += {pad.left, pad.bottom};
  area.size -= {pad.left + pad.right, pad.top + pad.bottom};

  // Two passes over the children, so the row needs no list of its own.
  float total = 0;
  int count = 0;
  for (size_t i = 0; i < row.childCount(); ++i) {
    if (UiRect* rect = laidOut(row.child(i))) {
      total += rect->localRect().width();
      ++count;
    }
  }
  if (count == 0) return;
  total += settings_.spacing * static_cast<float>(count - 1);

  Rect parent = own->localRect();
  float across = alignmentAcross(settings_.childAlignment);
  float up = alignmentUp(settings_.childAlignment);
  float x = area.min.x + (area.width() - total) * across;
  for (size_t i = 0; i < row.childCount(); ++i) {
    UiRect* rect = laidOut(row.child(i));
    if (!rect) continue;
    Vector2 size = rect->localRect().size;
    float y = area.min.y + (area.height() - size.y) * up;
    // Anchored at the parent's lower-left corner, the position is measured from there.
    Vector2 pivotAt = Vector2{x, y} + scale(size, rect->pivot());
    rect->setAnchors(Vector2::zero(), Vector2::zero());
    rect->setSize(size);
    rect->setPosition(pivotAt - parent.min);
    x += size.x + settings_.spacing;
  }
}

void HorizontalLayoutGroup::onLateFrame() {
  // A missing rect was reported when the group was enabled; once is enough.
  if (object().getComponent<UiRect>()) rebuild();
}

}  // namespace engine
