#include "engine/ui/UiEvents.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiControl.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {

struct Hit {
  UiGraphic* graphic = nullptr;
  UiCanvas* canvas = nullptr;
};

Hit topMost(const Engine& engine, Vector2 screenPoint) {
  std::vector<UiCanvas*> canvases;
  UiCanvas::collectCanvases(engine, canvases);
  std::vector<UiGraphic*> graphics;
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
    graphics.clear();
    (*c)->collectGraphics(graphics);
    Vector2 point = (*c)->screenToCanvas(screenPoint);
    for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
      if (!(*g)->raycastTarget()) continue;
      if (const UiRect* rect = (*g)->rect(); rect && rect->containsCanvasPoint(point))
        return {*g, *c};
    }
  }
  return {};
}

}  // namespace

UiGraphic* UiEvents::hitTest(const Engine& engine, Vector2 screenPoint) {
  return topMost(engine, screenPoint).graphic;
}

UiControl* UiEvents::press(const Engine& engine, Vector2 screenPoint) {
  Hit hit = topMost(engine, screenPoint);
  if (!hit.graphic) return nullptr;
  for (SceneObject* o = &hit.graphic->object(); o; o = o->parent()) {
    if (UiControl* control = o->getComponent<UiControl>()) {
      return control->press(hit.canvas->screenToCanvas(screenPoint)) ? control : nullptr;
    }
  }
  return nullptr;
}

}  // namespace engine
