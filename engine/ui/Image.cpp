/*
 * Limits the fill; NaN fails the comparison and becomes 0.
 */
#include "engine/ui/Image.h"

#include "engine/math/Mathf.h"

namespace engine {

void Image::setFillAmount(float amount) {
  fillAmount_ = amount >= 0 ? clamp01(amount) : 0.f;
}

}  // namespace engine
