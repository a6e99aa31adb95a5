#pragma once

#include "engine/ui/UiControl.h"
#include "engine/ui/UiDirection.h"
#include "engine/ui/UiEvent.h"

namespace engine {

struct SliderSettings {
  float minValue = 0;
  float maxValue = 1;
  float value = 0;
  UiDirection direction = UiDirection::LeftToRight;
};

/// A handle moved along a track between a lowest and a highest value; also a bar that shows a
/// level (the value as the filled part). The value always lies between the two ends (which may
/// be given in either order); NaN is taken as the lowest end.
class Slider final : public UiControl {
 public:
  explicit Slider(SliderSettings settings = {});

  /// Runs with the new value each time it changes, not when it is set to what it was.
  UiEvent<float> onValueChanged{this, "onValueChanged"};

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  /// New ends; a value outside them moves to the nearer one, telling the listeners.
  void setRange(float minValue, float maxValue);
  float value() const { return value_; }
  void setValue(float value) { set(value, true); }
  /// Sets the value silently: for showing a stored or computed level.
  void setValueWithoutNotify(float value) { set(value, false); }
  /// Where the value lies between the ends, from 0 at `minValue` to 1 at `maxValue`.
  float normalizedValue() const;
  void setNormalizedValue(float fraction);
  UiDirection direction() const { return direction_; }
  void setDirection(UiDirection direction) { direction_ = direction; }

  /// A player's drag to `value`: `setValue` when the slider is pressable, returning true;
  /// otherwise nothing, returning false.
  bool moveTo(float value);
  /// A touch moves the handle to the touched place along the slider's rect.
  bool press(Vector2 canvasPoint) override;
  /// A finger on the track moves the handle to it at once and drags it from there.
  bool pointerDown(int pointer, Vector2 canvasPoint) override;
  void pointerDrag(int pointer, Vector2 canvasPoint) override;
  void pointerUp(int pointer, Vector2 canvasPoint, bool over) override;

 private:
  void set(float value, bool notify);

  float min_;
  float max_;
  float value_;
  UiDirection direction_;
};

}  // namespace engine
