/*
 * Waits for the clip's length plus 0.7 seconds, then loads the menu; a 3-second clip gives 3.7.
 * The `started_` flag keeps a second enable from starting another load.
 */
#include "game/frontend/SplashScene.h"

#include "engine/core/Engine.h"
#include "engine/device/VideoPlayer.h"

namespace game {

namespace {
constexpr double kAfterClipSeconds = 0.7;
}

void SplashScene::onEnable() {
  if (started_) return;
  started_ = true;
  startSequence(LoadScene());
}

engine::Sequence SplashScene::LoadScene() {
  const double length = vp->clipLength();
  co_await engine::WaitRealSeconds{length + kAfterClipSeconds};
  engine().loadScene("Menu");
}

}  // namespace game
