#include "game/flight/TutorialHandler2.h"

#include "engine/core/Time.h"

namespace game {

void TutorialHandler2::onCreate() {
  Agent = this;
  fixedDeltaTime = engine::time().fixedDeltaTime();
}

// The lesson's steps live in `TutorialBackupCode`; this controller only carries the flags and
// the header that the mission path and the mission flow address.
void TutorialHandler2::DisableAllControlTips() {}
void TutorialHandler2::DisableAllGameGUI() {}

engine::Sequence TutorialHandler2::ShowTiltControls() {
  co_await engine::WaitGameSeconds{2};
}

}  // namespace game
