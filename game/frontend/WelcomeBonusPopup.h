#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}

namespace game {

/// The welcome-bonus popup of the main menu, shown once per save: at the first menu start (the
/// start that brings the menu's start count to 1). Its control pays the bonus through the main menu
/// and closes it. Lives on an object that stays active, not on the popup itself.
class WelcomeBonusPopup : public engine::Component {
 public:
  /// The popup panel, hidden unless this is the save's first menu start.
  engine::Ref<engine::SceneObject> Popup{this, "Popup"};

  /// Shows or hides `Popup` on the menu's first frame, once the menu has counted its start.
  void onFrame() override;
  /// The popup's control: `MainMenuGUI::OnWelcomeBonus`, then hides `Popup`.
  void OnClaimWelcomeBonus();

 private:
  bool decided_ = false;
};

}  // namespace game
