/*
 * Picks one of two pictures at random whenever the panel is enabled.
 */
#include "game/services/FullScreenAds.h"

#include "engine/core/Random.h"
#include "engine/ui/Image.h"

namespace game {

void FullScreenAds::onEnable() {
  Img->setSprite(engine::random().range(0, 2) == 1 ? EntranceAdImage1 : EntranceAdImage2);
}

}  // namespace game
