/*
 * Gates presses on pressability; the press position makes no difference.
 */
#include "engine/ui/Button.h"

namespace engine {

bool Button::click() {
  if (!isPressable()) return false;
  onClick.invoke();
  return true;
}

bool Button::press(Vector2 /*canvasPoint*/) {
  return click();
}

}  // namespace engine
