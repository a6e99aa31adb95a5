#pragma once

#include "engine/ui/UiControl.h"
#include "engine/ui/UiDirection.h"
#include "engine/ui/UiEvent.h"

namespace engine {

struct ScrollbarSettings {
  float value = 0;    // the handle's place, 0 to 1
  float size = 0.2f;  // the handle's length as a fraction of the track, 0 to 1
  UiDirection direction = UiDirection::LeftToRight;
};

/// A handle on a track whose place is a value from 0 to 1 (the HUD's throttle lever, a scrolled
/// list's position). Values outside are clamped; NaN reads 0.
class Scrollbar final : public UiControl {
 public:
  explicit Scrollbar(ScrollbarSettings settings = {});

  /// Runs with the new value each time it changes, not when it is set to what it was.
  UiEvent<float> onValueChanged{this, "onValueChanged"};

  float value() const { return value_; }
  void setValue(float value) { set(value, true); }
  /// Sets the value silently: for showing a stored or computed place.
  void setValueWithoutNotify(float value) { set(value, false); }
  float size() const { return size_; }
  /// The handle's length, clamped to [0, 1].
  void setSize(float size);
  UiDirection direction() const { return direction_; }
  void setDirection(UiDirection direction) { direction_ = direction; }

  /// A player's drag to `value`: `setValue` when the scrollbar is pressable, returning true;
  /// otherwise nothing, returning false.
  bool moveTo(float value);
  /// A touch moves the handle to the touched place along the scrollbar's rect.
  bool press(Vector2 canvasPoint) override;
  /// A finger on the track moves the handle to it at once and drags it from there.
  bool pointerDown(int pointer, Vector2 canvasPoint) override;
  void pointerDrag(int pointer, Vector2 canvasPoint) override;
  void pointerUp(int pointer, Vector2 canvasPoint, bool over) override;

 private:
  void set(float value, bool notify);

  float value_ = 0;
  float size_;
  UiDirection direction_;
};

}  // namespace engine
