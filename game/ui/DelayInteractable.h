#pragma once

#include "engine/core/Component.h"

namespace game {

/// Keeps the button on its own object unpressable for 2 s of real time each time it is shown;
/// hiding it makes it unpressable at once, and showing it again starts the wait over.
class DelayInteractable : public engine::Component {
 public:
  void onEnable() override;
  void onDisable() override;

 private:
  engine::Sequence MakeInteractableLater();
};

}  // namespace game
