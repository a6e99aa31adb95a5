/*
 * Finds which graphic and control lie under a screen point, and passes pointer and focus requests
 * on to the engine's `UiPointers` service. `hit` is the one search behind `hitTest` and `press`,
 * and the service calls it back to place a new pointer and to test what focus can reach. Nothing
 * is stored here; captured pointers and focus live in the service.
 */
#include "engine/ui/UiEvents.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiControl.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiRect.h"

namespace engine {

UiHit UiEvents::hit(const Engine& engine, Vector2 screenPoint) {
  std::vector<UiCanvas*> canvases;
  UiCanvas::collectCanvases(engine, canvases);
  std::vector<UiGraphic*> graphics;
  // Walked backwards, as are the graphics below, because what is drawn last is on top: the first
  // match is the answer.
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
    graphics.clear();
    (*c)->collectGraphics(graphics);
    Vector2 point = (*c)->screenToCanvas(screenPoint);
    for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
      if (!(*g)->raycastTarget()) continue;
      const UiRect* rect = (*g)->rect();
      if (!rect || !rect->containsCanvasPoint(point)) continue;
      // The search ends at this graphic even if the climb finds no control, so a plain panel
      // blocks the buttons under it.
      UiHit found{*g, *c, nullptr};
      for (SceneObject* o = &found.graphic->object(); o && !found.control; o = o->parent())
        found.control = o->getComponent<UiControl>();
      return found;
    }
  }
  return {};
}

UiGraphic* UiEvents::hitTest(const Engine& engine, Vector2 screenPoint) {
  return hit(engine, screenPoint).graphic;
}

// Acts at once and takes no pointer slot, so no drag or lift follows from it.
UiControl* UiEvents::press(const Engine& engine, Vector2 screenPoint) {
  UiHit found = hit(engine, screenPoint);
  if (!found.control) return nullptr;
  return found.control->press(found.canvas->screenToCanvas(screenPoint)) ? found.control
                                                                         : nullptr;
}

UiControl* UiEvents::pointerDown(Engine& engine, int64_t id, Vector2 screenPoint) {
  return engine.service<UiPointers>().down(id, screenPoint);
}

void UiEvents::pointerMove(Engine& engine, int64_t id, Vector2 screenPoint) {
  engine.service<UiPointers>().move(id, screenPoint);
}

void UiEvents::pointerUp(Engine& engine, int64_t id, Vector2 screenPoint) {
  engine.service<UiPointers>().up(id, screenPoint);
}

void UiEvents::cancelPointers(Engine& engine) {
  engine.service<UiPointers>().cancelAll();
}

UiControl* UiEvents::captured(Engine& engine, int64_t id) {
  return engine.service<UiPointers>().captured(id);
}

bool UiEvents::navigate(Engine& engine, UiNavigation direction) {
  return engine.service<UiPointers>().navigate(direction);
}

UiControl* UiEvents::submit(Engine& engine) {
  return engine.service<UiPointers>().submit();
}

UiControl* UiEvents::focused(Engine& engine) {
  return engine.service<UiPointers>().focused();
}

}  // namespace engine
