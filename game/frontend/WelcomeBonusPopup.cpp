#include "game/frontend/WelcomeBonusPopup.h"

#include "engine/core/SceneObject.h"
#include "game/frontend/MainMenuGUI.h"
#include "game/progress/Preferences.h"

namespace game {

void WelcomeBonusPopup::onFrame() {
  // Decided on the first frame rather than at start: every start of the menu has run by then,
  // so the main menu has already counted this one.
  if (decided_) return;
  decided_ = true;
  Popup->setActive(Preferences::SessionsCount() == 1);
}

void WelcomeBonusPopup::OnClaimWelcomeBonus() {
  MainMenuGUI::Agent->OnWelcomeBonus();
  Popup->setActive(false);
}

}  // namespace game
