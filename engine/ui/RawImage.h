#pragma once

#include <memory>
#include <utility>

#include "engine/ui/Texture.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/Vector2.h"

namespace engine {

/// Pixels made at run time (a downloaded picture) drawn in its rect, tinted with its colour.
/// White and a raycast target to begin with; without a texture it draws nothing.
class RawImage final : public UiGraphic {
 public:
  explicit RawImage(std::shared_ptr<const Texture> texture = nullptr)
      : UiGraphic(Color::white(), true), texture_(std::move(texture)) {}

  /// The texture, or null.
  const std::shared_ptr<const Texture>& texture() const { return texture_; }
  void setTexture(std::shared_ptr<const Texture> texture) { texture_ = std::move(texture); }
  /// The texture's width and height in pixels; zero without one.
  Vector2 textureSize() const;

 private:
  std::shared_ptr<const Texture> texture_;
};

}  // namespace engine
