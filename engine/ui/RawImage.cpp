/*
 * Reports the raw image's texture size, with integer pixel counts converted to floats.
 */
#include "engine/ui/RawImage.h"

namespace engine {

Vector2 RawImage::textureSize() const {
  if (!texture_) return {};
  return {static_cast<float>(texture_->width), static_cast<float>(texture_->height)};
}

}  // namespace engine
