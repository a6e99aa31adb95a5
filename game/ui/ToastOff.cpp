/*
 * Gives each activation of the object a limited display time, run by one sequence.
 */
#include "game/ui/ToastOff.h"

#include "engine/core/SceneObject.h"

namespace game {

void ToastOff::onEnable() {
  startSequence(HideLater());
}

engine::Sequence ToastOff::HideLater() {
  co_await engine::WaitRealSeconds{timetoOFF};
  object().setActive(false);
}

}  // namespace game
