/*
 * Changes scenes as a sequence that shows the loading panel, waits, then loads. The arguments are
 * taken by value because the sequence suspends and still needs them after its caller has returned.
 */
#include "game/frontend/SceneChange.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/services/GoogleAdMobController.h"

namespace game {

engine::Sequence SceneChange::LoadAsyncScene(std::string sceneIndex,
                                             engine::Ref<engine::SceneObject> loadingGUI,
                                             Style style) {
  if (style.removeBanner) GoogleAdMobController::instance->DestroyBannerAd();
  loadingGUI->setActive(true);
  co_await engine::WaitRealSeconds{style.waitSeconds};
  engine::Engine::require().loadScene(sceneIndex);
}

}  // namespace game
