/*
 * Looks up the rect on the graphic's own object at each call.
 */
#include "engine/ui/UiGraphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"

namespace engine {

UiRect* UiGraphic::rect() const {
  return object().getComponent<UiRect>();
}

}  // namespace engine
