/*
 * Locks the button beside this component whenever the component is enabled or disabled, and
 * unlocks it from a timed sequence started on enabling.
 */
#include "game/ui/DelayInteractable.h"

#include "engine/core/ContentError.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

namespace game {

namespace {
constexpr double kDelay = 2;  // real seconds

// The button is looked up on each call, and an object without one raises a content error that
// names the component.
engine::Button& OwnButton(const engine::Component& self) {
  auto* button = self.object().getComponent<engine::Button>();
  if (!button) throw engine::ContentError(self.describe() + ": no button on its object");
  return *button;
}
}  // namespace

void DelayInteractable::onEnable() {
  OwnButton(*this).setInteractable(false);
  startSequence(MakeInteractableLater());
}

void DelayInteractable::onDisable() {
  OwnButton(*this).setInteractable(false);
}

engine::Sequence DelayInteractable::MakeInteractableLater() {
  co_await engine::WaitRealSeconds{kDelay};
  OwnButton(*this).setInteractable(true);
}

}  // namespace game
