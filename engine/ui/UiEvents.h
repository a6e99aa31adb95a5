#pragma once

#include <cstdint>

#include "engine/ui/UiPointers.h"
#include "engine/ui/Vector2.h"

namespace engine {

class Engine;
class UiCanvas;
class UiControl;
class UiGraphic;

/// Where a touch lands: the graphic that takes it, its canvas, and the control it goes to.
struct UiHit {
  UiGraphic* graphic = nullptr;
  UiCanvas* canvas = nullptr;
  /// The nearest control on the graphic's object or above; null when there is none.
  UiControl* control = nullptr;
};

/// Touches, pointers and focus on the UI, for hosts (the window player), the autopilot and
/// tests: everything a player does to the screens comes through here. Screen points are pixels
/// with the origin at the lower-left corner of the screen, x right and y up; each canvas maps
/// them to its own units.
///
/// A pointer's life: `pointerDown` hands it to the control under it (see `hit`), which may take
/// it; a taken pointer's `pointerMove`s and its `pointerUp` go to that control wherever they
/// land, so a finger that slides off the throttle lever keeps dragging it. Several pointers are
/// followed at once, each with its own control. A control that stops being pressable while it
/// holds a pointer has the pointer cancelled at its next move or lift.
///
/// Focus: `navigate` moves keyboard or gamepad focus to the nearest pressable control in a
/// direction on screen (among those a touch at their centre would reach); `submit` presses the
/// focused control as a tap at its centre would. `UiControl::focused` marks it for drawing.
class UiEvents {
 public:
  /// The top-most graphic under `screenPoint` that is shown and a raycast target, over every
  /// shown canvas (a later canvas in drawing order, and a later graphic within one, is on top);
  /// null when there is none. A turned rect is hit only inside its turned outline.
  static UiGraphic* hitTest(const Engine& engine, Vector2 screenPoint);
  /// What `hitTest` finds, with its canvas and the control it belongs to.
  static UiHit hit(const Engine& engine, Vector2 screenPoint);
  /// A player's tap at `screenPoint`: the graphic `hitTest` finds takes it and hands it to the
  /// nearest control on its object or above. A graphic with no control above it swallows the
  /// tap, and so does a control that is not pressable. Returns the control that acted, or null.
  static UiControl* press(const Engine& engine, Vector2 screenPoint);

  /// Pointer `id` went down at `screenPoint`; returns the control that took it, or null. A
  /// pointer already down is lifted first.
  static UiControl* pointerDown(Engine& engine, int64_t id, Vector2 screenPoint);
  /// Pointer `id` moved to `screenPoint`; nothing unless a control took it.
  static void pointerMove(Engine& engine, int64_t id, Vector2 screenPoint);
  /// Pointer `id` lifted at `screenPoint`.
  static void pointerUp(Engine& engine, int64_t id, Vector2 screenPoint);
  /// Takes every pointer away without acting, as when the window loses focus: held buttons
  /// let go, the joystick springs back, the camera drag ends.
  static void cancelPointers(Engine& engine);
  /// The control that holds pointer `id`, or null.
  static UiControl* captured(Engine& engine, int64_t id);

  /// Moves focus one control in `direction`; with no focus yet, onto the top-left control.
  /// Returns whether focus rests on a control afterwards.
  static bool navigate(Engine& engine, UiNavigation direction);
  /// Presses the focused control (when it can still be reached); returns it when it acted.
  static UiControl* submit(Engine& engine);
  /// The control focus rests on, or null.
  static UiControl* focused(Engine& engine);
};

}  // namespace engine
