#include "game/frontend/WelcomeBonusPopup.h"

#include "engine/core/SceneObject.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/frontend/MainMenuGUI.h"

namespace game {

void WelcomeBonusPopup::onFrame() {
  // Decided on the first frame rather than at start: every start of the menu has run by then,
  // so the main menu has already counted this one.
  if (decided_) return;
  decided_ = true;
  Popup->setActive(engine::preferences().getInt("SessionsCount", 0) == 1);
}

void WelcomeBonusPopup::OnClaimWelcomeBonus() {
  MainMenuGUI::Agent->OnWelcomeBonus();
  Popup->setActive(false);
}

}  // namespace game
