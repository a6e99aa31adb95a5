#pragma once

#include "engine/ui/UiControl.h"
#include "engine/ui/UiEvent.h"

namespace engine {

/// A push button. Scenes bind its click to operations:
///   button.onClick.addListener(gameManager, &GameManager::PauseGame);
class Button : public UiControl {
 public:
  /// Runs on each accepted press.
  UiEvent<> onClick{this, "onClick"};

  /// A player's press: runs the click listeners when the button is pressable and returns true;
  /// otherwise does nothing and returns false.
  bool click();
  bool press(Vector2 canvasPoint) override;
};

}  // namespace engine
