#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Image;
}

namespace game {

/// A full-screen house-ad panel: each time it is shown it picks one of its two pictures at
/// random, with even odds.
class FullScreenAds : public engine::Component {
 public:
  engine::Sprite EntranceAdImage1;
  engine::Sprite EntranceAdImage2;
  /// Where the picture is shown.
  engine::Ref<engine::Image> Img{this, "Img"};

  /// Puts one of the two pictures into `Img`.
  void onEnable() override;
};

}  // namespace game
