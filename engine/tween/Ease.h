#pragma once

namespace engine {

/// How a tween's progress maps onto its value over one pass: the curve from 0 at the start of
/// the pass to 1 at its end. `OutQuad` (fast start, gentle arrival) is the tweens' default.
enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InOutSine,
  OutBack,  // overshoots a little before settling
};

/// The eased progress for `t` in [0, 1] (clamped): 0 at 0 and exactly 1 at 1 for every curve.
float ease(Ease curve, float t);

}  // namespace engine
