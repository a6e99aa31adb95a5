/*
 * Creates four scene objects with one component each and ties the ad manager's two close events
 * back to the manager itself, so a closed ad leads straight into its own InterstitialReady or
 * RewardReady.
 */
#include "content/SceneServices.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/frontend/SavedSettings.h"
#include "game/services/AdMobCallBack.h"
#include "game/services/FirebaseInit.h"
#include "game/services/GoogleAdMobController.h"

namespace content {

void buildSceneServices(engine::Engine& e) {
  e.createObject("FirebaseInit").addComponent<game::FirebaseInit>();
  e.createObject("SavedSettings").addComponent<game::SavedSettings>();
  auto& ads = e.createObject("AdManager").addComponent<game::GoogleAdMobController>();
  // The manager is both source and listener here, so no other object has to be present for the
  // binding.
  ads.InterstitialAds.CloseAdCallBack.addListener(ads,
                                                  &game::GoogleAdMobController::InterstitialReady);
  ads.RewardedAds.CloseAdCallBack.addListener(ads, &game::GoogleAdMobController::RewardReady);
  e.createObject("AdMobCallBack").addComponent<game::AdMobCallBack>();
}

}  // namespace content
