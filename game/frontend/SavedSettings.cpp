/*
 * Restores the saved sound and quality when the component is created.
 */
#include "game/frontend/SavedSettings.h"

#include "game/frontend/SettingsController.h"

namespace game {

void SavedSettings::onCreate() {
  SettingsController::ApplySavedSoundAndQuality();
}

}  // namespace game
