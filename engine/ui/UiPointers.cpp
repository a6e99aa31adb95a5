/*
 * Follows pointers from press to lift and moves focus between controls. A pointer that goes down
 * is matched to a control through `UiEvents::hit` and takes a slot; later moves and the lift find
 * that slot by id and go to the same control without a new search. Focus is separate state:
 * `navigate` and `submit` rebuild the list of reachable controls on each call, so a control that
 * was hidden or covered since drops out. Calls into controls go through the engine's guard.
 */
#include "engine/ui/UiPointers.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiRect.h"

namespace engine {

// The `used` test matters because `end` leaves the old id in the slot.
UiPointers::Slot* UiPointers::find(int64_t id) {
  for (Slot& s : slots_) {
    if (s.used && s.id == id) return &s;
  }
  return nullptr;
}

const UiPointers::Slot* UiPointers::find(int64_t id) const {
  for (const Slot& s : slots_) {
    if (s.used && s.id == id) return &s;
  }
  return nullptr;
}

// Only frees the slot and tells the control nothing; callers that owe it a cancel or a lift send
// that themselves.
void UiPointers::end(Slot& slot) {
  slot.used = false;
  slot.control = nullptr;
  slot.canvas = nullptr;
}

UiControl* UiPointers::down(int64_t id, Vector2 screenPoint) {
  // The earlier press of this id is finished first, so an id never holds two slots.
  if (find(id)) up(id, screenPoint);
  auto free = std::find_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.used; });
  if (free == slots_.end()) return nullptr;
  UiHit hit = UiEvents::hit(engine_, screenPoint);
  // No slot is marked yet, so a touch that finds no pressable control leaves nothing to undo and
  // its later moves are ignored.
  if (!hit.control || !hit.control->isPressable()) return nullptr;
  Slot& slot = *free;
  // Marked as used before the control hears of it, so that a control that opens or closes
  // screens in its handler sees a consistent set of pointers.
  slot.used = true;
  slot.id = id;
  slot.control = hit.control;
  slot.canvas = hit.canvas;
  UiControl& control = *hit.control;
  // Stays false if the handler fails before returning, so the slot is freed just as when the
  // control declines the pointer.
  bool taken = false;
  engine_.guard(control, "pointerDown",
                [&] { taken = control.pointerDown(index(slot), hit.canvas->screenToCanvas(screenPoint)); });
  if (!taken) {
    end(slot);
    return nullptr;
  }
  return &control;
}

void UiPointers::move(int64_t id, Vector2 screenPoint) {
  Slot* slot = find(id);
  if (!slot) return;
  UiControl* control = slot->control.get();
  UiCanvas* canvas = slot->canvas.get();
  // With the control or its canvas gone there is nobody to tell or no way to map the point, so the
  // pointer is dropped silently.
  if (!control || !canvas) {
    end(*slot);
    return;
  }
  // Controls are given the slot's index, from 0 to `kMaxPointers` - 1, and not the host's id.
  int pointer = index(*slot);
  if (!control->isPressable()) {
    // Freed before the callback, so a handler that looks at the pointers no longer finds this one
    // held.
    end(*slot);
    engine_.guard(*control, "pointerCancel", [&] { control->pointerCancel(pointer); });
    return;
  }
  engine_.guard(*control, "pointerDrag",
                [&] { control->pointerDrag(pointer, canvas->screenToCanvas(screenPoint)); });
}

void UiPointers::up(int64_t id, Vector2 screenPoint) {
  Slot* slot = find(id);
  if (!slot) return;
  UiControl* control = slot->control.get();
  UiCanvas* canvas = slot->canvas.get();
  int pointer = index(*slot);
  // Everything needed is copied out above, then the slot is freed before any callback. A handler
  // that cancels all pointers therefore cannot end this one a second time.
  end(*slot);
  if (!control || !canvas) return;
  if (!control->isPressable()) {
    engine_.guard(*control, "pointerCancel", [&] { control->pointerCancel(pointer); });
    return;
  }
  Vector2 point = canvas->screenToCanvas(screenPoint);
  const UiRect* rect = control->rect();
  // Tells the control whether the lift landed inside its rect, since a captured pointer may have
  // slid off. A control without a rect gets false.
  bool over = rect && rect->containsCanvasPoint(point);
  engine_.guard(*control, "pointerUp", [&] { control->pointerUp(pointer, point, over); });
}

void UiPointers::cancelAll() {
  for (Slot& slot : slots_) {
    if (!slot.used) continue;
    UiControl* control = slot.control.get();
    int pointer = index(slot);
    end(slot);
    if (control) engine_.guard(*control, "pointerCancel", [&] { control->pointerCancel(pointer); });
  }
}

UiControl* UiPointers::captured(int64_t id) const {
  const Slot* slot = find(id);
  return slot ? slot->control.get() : nullptr;
}

int UiPointers::downCount() const {
  return static_cast<int>(std::count_if(slots_.begin(), slots_.end(),
                                        [](const Slot& s) { return s.used; }));
}

// ---------------------------------------------------------------------------------------------
// Focus.

void UiPointers::reachable(std::vector<std::pair<UiControl*, Vector2>>& out) const {
  // Works from graphics to controls, the same way a touch does: a control with no raycast target
  // on its object or below it cannot be reached.
  std::vector<UiCanvas*> canvases;
  UiCanvas::collectCanvases(engine_, canvases);
  std::vector<UiGraphic*> graphics;
  for (UiCanvas* canvas : canvases) {
    graphics.clear();
    canvas->collectGraphics(graphics);
    for (UiGraphic* g : graphics) {
      if (!g->raycastTarget()) continue;
      UiControl* control = nullptr;
      for (SceneObject* o = &g->object(); o && !control; o = o->parent())
        control = o->getComponent<UiControl>();
      if (!control || !control->isPressable()) continue;
      // Several graphics can lead to one control, such as a button's image and its label; it is
      // listed once.
      if (std::any_of(out.begin(), out.end(), [&](const auto& e) { return e.first == control; }))
        continue;
      const UiRect* rect = control->rect();
      if (!rect) continue;
      Vector2 centre = canvas->canvasToScreen(rect->canvasRect().center());
      // Only what a finger could touch there: a control under a panel is out of reach.
      if (UiEvents::hit(engine_, centre).control == control) out.emplace_back(control, centre);
    }
  }
}

void UiPointers::setFocus(UiControl* control) {
  // The old mark is cleared before the new one is set, so focusing the same control again leaves
  // it marked.
  if (UiControl* old = focus_.get()) old->focused_ = false;
  focus_ = control;
  if (control) control->focused_ = true;
}

void UiPointers::clearFocus() {
  setFocus(nullptr);
}

UiControl* UiPointers::focused() const {
  return focus_.get();
}

bool UiPointers::navigate(UiNavigation direction) {
  std::vector<std::pair<UiControl*, Vector2>> candidates;
  reachable(candidates);
  if (candidates.empty()) {
    clearFocus();
    return false;
  }
  UiControl* current = focus_.get();
  auto at = std::find_if(candidates.begin(), candidates.end(),
                         [&](const auto& e) { return e.first == current; });
  if (at == candidates.end()) {
    // No focus yet, or it went out of reach: start at the top-left control.
    auto first = std::min_element(candidates.begin(), candidates.end(), [](auto& a, auto& b) {
      // Smallest x - 2y wins, with y pointing up, so height counts double: (300, 700) scores -1100
      // and beats (50, 500) at -950.
      return a.second.x - 2 * a.second.y < b.second.x - 2 * b.second.y;
    });
    setFocus(first->first);
    return true;
  }
  Vector2 way{};
  switch (direction) {
    case UiNavigation::Left:
      way = {-1, 0};
      break;
    case UiNavigation::Right:
      way = {1, 0};
      break;
    case UiNavigation::Up:
      way = {0, 1};
      break;
    case UiNavigation::Down:
      way = {0, -1};
      break;
  }
  // Distances are in screen pixels, so controls on canvases with different units compare fairly.
  Vector2 from = at->second;
  UiControl* best = nullptr;
  float bestScore = std::numeric_limits<float>::infinity();
  for (const auto& [control, centre] : candidates) {
    if (control == current) continue;
    Vector2 d = centre - from;
    float along = dot(d, way);
    // Skips controls behind, level with, or at most one pixel ahead of the current one.
    if (along <= 1) continue;
    // Straight ahead is nearer than the same distance off to the side.
    float across = std::abs(d.x * way.y - d.y * way.x);
    // Going right from (0, 0), a control at (100, 0) scores 100, while one at (60, 40) scores 60 +
    // 2 * 40 = 140 and loses although it is closer.
    float score = along + 2 * across;
    if (score < bestScore) {
      bestScore = score;
      best = control;
    }
  }
  // With nothing further that way focus stays put, and the result is still true because a control
  // has it.
  if (best) setFocus(best);
  return true;
}

UiControl* UiPointers::submit() {
  UiControl* control = focus_.get();
  if (!control) return nullptr;
  std::vector<std::pair<UiControl*, Vector2>> candidates;
  reachable(candidates);
  auto at = std::find_if(candidates.begin(), candidates.end(),
                         [&](const auto& e) { return e.first == control; });
  // The focused control may have been disabled or covered since focus landed on it; focus is then
  // dropped and nothing is pressed.
  if (at == candidates.end()) {
    clearFocus();
    return nullptr;
  }
  // Not null here, because `reachable` lists only controls that have a rect. `press` takes canvas
  // units, so the screen centre in the list cannot be passed.
  const UiRect* rect = control->rect();
  bool acted = false;
  engine_.guard(*control, "submit", [&] { acted = control->press(rect->canvasRect().center()); });
  return acted ? control : nullptr;
}

}  // namespace engine
