#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {
class TutorialBackupCode;
}

namespace content {

/// Goes through the tutorial's button lessons as a player does, beside the autopilot: when the
/// boost tip shows it presses the X2 switch it points at, and when the brake tip shows it taps
/// the brake. The autopilot itself works the stick, the throttle and the gear (it raises the
/// gear in cruise as soon as the lesson unlocks it), each through the HUD's controls, which the
/// lesson unlocks in turn.
class TutorialPupil : public engine::Component {
 public:
  engine::Ref<game::TutorialBackupCode> lessons{this, "lessons"};

  void onFrame() override;

 private:
  bool boosted_ = false;
  bool braked_ = false;
};

}  // namespace content
