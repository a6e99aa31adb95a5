/*
 * Keeps a value between two ends and maps touches on the track to it. A finger going down or
 * dragging passes through press, which turns the point into a fraction and then a value. After
 * construction, set is the only place that writes the value, so clamping and notifying happen
 * there.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/math/Mathf.h"

namespace engine {

Slider::Slider(SliderSettings settings)
    : min_(settings.minValue),
      max_(settings.maxValue),
      value_(settings.minValue),
      direction_(settings.direction) {
  set(settings.value, false);
}

// The ends are stored before the value is clamped again: a value of 8 given the range 0 to 5
// becomes 5.
void Slider::setRange(float minValue, float maxValue) {
  min_ = minValue;
  max_ = maxValue;
  set(value_, true);
}

float Slider::normalizedValue() const {
  return inverseLerp(min_, max_, value_);
}

void Slider::setNormalizedValue(float fraction) {
  setValue(lerp(min_, max_, fraction));
}

bool Slider::moveTo(float value) {
  if (!isPressable()) return false;
  setValue(value);
  return true;
}

bool Slider::press(Vector2 canvasPoint) {
  if (!isPressable()) return false;
  auto fraction = fractionAt(canvasPoint, direction_);
  if (!fraction) return false;
  setNormalizedValue(*fraction);
  return true;
}

bool Slider::pointerDown(int /*pointer*/, Vector2 canvasPoint) {
  return press(canvasPoint);
}

void Slider::pointerDrag(int /*pointer*/, Vector2 canvasPoint) {
  press(canvasPoint);
}

void Slider::pointerUp(int /*pointer*/, Vector2 /*canvasPoint*/, bool /*over*/) {
  // The handle stays where the last drag left it.
}

void Slider::set(float value, bool notify) {
  // Reversed ends are put in order first, so ends of 10 and 0 clamp 12 to 10.
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  value = value >= lo ? std::min(value, hi) : lo;  // NaN fails the test and reads lo
  if (value == value_) return;
  value_ = value;
  if (notify) onValueChanged.invoke(value_);
}

}  // namespace engine
