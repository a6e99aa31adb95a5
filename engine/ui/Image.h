#pragma once

#include <utility>

#include "engine/ui/Sprite.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

/// A picture from the game's art (or, without a sprite, a plain rectangle) in the colour it is
/// tinted with, alpha included. White, fully filled and a raycast target to begin with. Hiding
/// it is disabling the component (`setEnabled(false)`); it is shown while it is enabled on an
/// active object.
class Image final : public UiGraphic {
 public:
  explicit Image(Sprite sprite = {})
      : UiGraphic(Color::white(), true), sprite_(std::move(sprite)) {}

  const Sprite& sprite() const { return sprite_; }
  void setSprite(Sprite sprite) { sprite_ = std::move(sprite); }
  /// How much of the picture is drawn, from 0 (none) to 1 (all), left to right; values outside
  /// are clamped and NaN reads 0.
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float amount);

 private:
  Sprite sprite_;
  float fillAmount_ = 1;
};

}  // namespace engine
