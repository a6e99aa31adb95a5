/*
 * Clamps the progress, returns the ends untouched, and shapes what lies between by the chosen
 * curve's formula.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

float ease(Ease curve, float t) {
  t = clamp01(t);
  // The ends are exact for every curve, so a tween lands on its end value.
  if (t == 0.f || t == 1.f) return t;
  switch (curve) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2 - t);
    case Ease::InOutQuad:
      // The halves meet at 0.5; at t = 0.75 the second gives 1 - 2 * 0.0625 = 0.875.
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      float u = 1 - t;
      return 1 - u * u * u;
    }
    case Ease::InOutCubic: {
      float u = 1 - t;
      return t < 0.5f ? 4 * t * t * t : 1 - 4 * u * u * u;
    }
    case Ease::InOutSine:
      return 0.5f * (1 - std::cos(kPi * t));
    case Ease::OutBack: {
      constexpr float kOvershoot = 1.70158f;
      float u = t - 1;
      // Passes 1 before settling: at t = 0.5, u is -0.5 and the result about 1.088.
      return 1 + u * u * ((kOvershoot + 1) * u + kOvershoot);
    }
  }
  return t;
}

}  // namespace engine
