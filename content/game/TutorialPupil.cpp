#include "content/game/TutorialPupil.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/flight/TutorialBackupCode.h"

namespace content {

void TutorialPupil::onFrame() {
  game::TutorialBackupCode& l = *lessons;
  // One press each, as taught: the X2 video is asked for once, the brake tapped once.
  if (!boosted_ && l.Tip_Boost->activeInHierarchy() && l.SwitchSpeed->isPressable())
    boosted_ = l.SwitchSpeed->click();
  if (!braked_ && l.Tip_Break->activeInHierarchy() && l.Brake->isPressable())
    braked_ = l.Brake->click();
}

}  // namespace content
