#include "engine/ui/Scrollbar.h"

#include "engine/math/Mathf.h"

namespace engine {

namespace {
float unit(float v) {
  return v >= 0 ? clamp01(v) : 0.f;
}  // NaN fails the test and reads 0
}  // namespace

Scrollbar::Scrollbar(ScrollbarSettings settings)
    : value_(unit(settings.value)), size_(unit(settings.size)), direction_(settings.direction) {}

void Scrollbar::setSize(float size) {
  size_ = unit(size);
}

bool Scrollbar::moveTo(float value) {
  if (!isPressable()) return false;
  setValue(value);
  return true;
}

bool Scrollbar::press(Vector2 canvasPoint) {
  if (!isPressable()) return false;
  auto fraction = fractionAt(canvasPoint, direction_);
  if (!fraction) return false;
  setValue(*fraction);
  return true;
}

bool Scrollbar::pointerDown(int /*pointer*/, Vector2 canvasPoint) {
  return press(canvasPoint);
}

void Scrollbar::pointerDrag(int /*pointer*/, Vector2 canvasPoint) {
  press(canvasPoint);
}

void Scrollbar::pointerUp(int /*pointer*/, Vector2 /*canvasPoint*/, bool /*over*/) {
  // The handle stays where the last drag left it.
}

void Scrollbar::set(float value, bool notify) {
  value = unit(value);
  if (value == value_) return;
  value_ = value;
  if (notify) onValueChanged.invoke(value_);
}

}  // namespace engine
