/*
 * Copies the Android links into the current slots at start-up and opens one of them by slot
 * number, closing the panel instead when the device is offline.
 */
#include "game/services/CustomAds.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Device.h"

namespace game {

namespace {
constexpr double kCloseDelay = 0.3;
}

void CustomAds::onStart() {
  urlC1 = URL_C1_And;
  urlC2 = URL_C2_And;
  urlC3 = URL_C3_And;
  // The scene must list at least one page, as the first is taken without looking at the size.
  Customads[0].setActive(true);
}

void CustomAds::_openUrl(int adVal) {
  if (engine::device().internetReachability() == engine::NetworkReachability::NotReachable) {
    closeBtn();
    return;
  }
  switch (adVal) {
    case 0:
      engine::device().openUrl(urlC1);
      break;
    case 1:
      engine::device().openUrl(urlC2);
      break;
    case 2:
      engine::device().openUrl(urlC3);
      break;
    default:
      break;
  }
}

void CustomAds::closeBtn() {
  engine().destroy(object(), kCloseDelay);
}

}  // namespace game
