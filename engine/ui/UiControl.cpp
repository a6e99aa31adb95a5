/*
 * Gives controls their default tap behaviour and maps a point to a place along the control. A
 * pressable control takes the pointer as it goes down, ignores its drags, and on a lift over its
 * rect calls press(), which does nothing here and is left for a derived control to override.
 */
#include "engine/ui/UiControl.h"

#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/UiRect.h"

namespace engine {

bool UiControl::press(Vector2 /*canvasPoint*/) {
  return false;
}

bool UiControl::pointerDown(int /*pointer*/, Vector2 /*canvasPoint*/) {
  return isPressable();
}

void UiControl::pointerDrag(int /*pointer*/, Vector2 /*canvasPoint*/) {}

void UiControl::pointerUp(int /*pointer*/, Vector2 canvasPoint, bool over) {
  if (over) press(canvasPoint);
}

void UiControl::pointerCancel(int /*pointer*/) {}

UiRect* UiControl::rect() const {
  return object().getComponent<UiRect>();
}

std::optional<float> UiControl::fractionAt(Vector2 canvasPoint, UiDirection direction) const {
  const UiRect* own = rect();
  if (!own) return std::nullopt;
  Rect local = own->localRect();
  Vector2 p = own->canvasToLocal(canvasPoint);
  switch (direction) {
    case UiDirection::LeftToRight:
      return inverseLerp(local.min.x, local.max().x, p.x);
    // Swapping the ends reverses the direction: with local x from -50 to 50, a point at 25 gives
    // 0.75 left to right but 0.25 here.
    case UiDirection::RightToLeft:
      return inverseLerp(local.max().x, local.min.x, p.x);
    case UiDirection::BottomToTop:
      return inverseLerp(local.min.y, local.max().y, p.y);
    case UiDirection::TopToBottom:
      return inverseLerp(local.max().y, local.min.y, p.y);
  }
  return std::nullopt;
}

}  // namespace engine
