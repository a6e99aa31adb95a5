/*
 * Toggles the landing gear with the light itself as the state: a light that is active and enabled
 * means the gear is down.
 */
#include "content/lab/RangeHud.h"

#include "engine/ui/Image.h"
#include "game/flight/AeroplaneController.h"

namespace content {

void RangeHud::SwitchLandingGear() {
  gear = 1;
  engine::Image& light = *LandingGearEnabledImage;
  if (light.isActiveAndEnabled()) {
    aircraft->CloseLandingGear();
    light.setEnabled(false);
  } else {
    aircraft->OpenLandingGear();
    light.setEnabled(true);
  }
}

void RangeHud::BrakesApplied() {
  Break = 1;
}

}  // namespace content
