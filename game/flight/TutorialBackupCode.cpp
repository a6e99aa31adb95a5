/*
 * Runs the flying lesson from flags polled once per frame. onEnable locks the controls and shows
 * the first tips; onFrame then reacts to ReadyToTakeOff and ReadyToCruise, where -1 holds a step
 * open in slow time and 1 closes it and is set back to 0. Closing the cruise step starts
 * ShowTiltControls, a timed sequence that runs alongside onFrame and writes the same tips and time
 * scale. onCreate has to record the physics step before time is first slowed, because both time
 * modes are derived from it.
 */
#include "game/flight/TutorialBackupCode.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scrollbar.h"
#include "game/flight/GUIManager.h"
#include "game/progress/Preferences.h"

namespace game {

namespace {
// At this scale one game second lasts five real seconds.
constexpr float kSlowMotion = 0.2f;
constexpr float kInstructionsTimeScale = 0.7f;
}  // namespace

void TutorialBackupCode::onCreate() {
  Agent = this;
  fixedDeltaTime = engine::time().fixedDeltaTime();
}

void TutorialBackupCode::onStart() {
  PauseCount = Preferences::NewTutorialFailedCount();
  // A first attempt is flown without a pause; a failed one may be paused from then on.
  Pause->setInteractable(PauseCount != 0);
}

void TutorialBackupCode::onEnable() {
  ThrottleBlackBG->setActive(true);
  Console->setActive(true);
  ButtonsLeftHUD->setActive(false);
  DisableAllGameGUI();
  Tip_Radar->setActive(true);
  // DisableAllGameGUI leaves these two alone, so they are locked here; ShowTiltControls unlocks
  // them near its end.
  ControlLeft->setInteractable(false);
  ControlRight->setInteractable(false);
  Tip_Throttle->setActive(true);
}

void TutorialBackupCode::DisableAllGameGUI() {
  Intrustions->setInteractable(false);
  Brake->setInteractable(false);
  LandingGear->setInteractable(false);
  SwitchSpeed->setInteractable(false);
  TakeOff->setInteractable(false);
  UpButton->setInteractable(false);
  TiltLeftButton->setInteractable(false);
  TiltRightButton->setInteractable(false);
}

void TutorialBackupCode::DisableAllControlTips() {
  Tip_Throttle->setActive(false);
  Tip_Boost->setActive(false);
  Tip_Radar->setActive(false);
  Tip_LandingGear->setActive(false);
  Tip_Break->setActive(false);
  Tip_ControlTakeOff->setActive(false);
  Tip_ControlCruise->setActive(false);
  Tip_ControlTiltLeft->setActive(false);
  Tip_ControlTiltRight->setActive(false);
  Tip_LeftRight->setActive(false);
  Tip_Instructions->setActive(false);
}

// The step length shrinks with the time scale, so physics keeps its steps per real second and
// the aircraft moves smoothly in slow motion.
void TutorialBackupCode::SlowTime() {
  engine::time().setTimeScale(kSlowMotion);
  // Works from the recorded step, not the current one, so calling it every frame does not shrink
  // the step further: a recorded 0.02 gives 0.004 each time.
  engine::time().setFixedDeltaTime(fixedDeltaTime * kSlowMotion);
}

void TutorialBackupCode::NormalTime() {
  engine::time().setTimeScale(1);
  engine::time().setFixedDeltaTime(fixedDeltaTime);
}

void TutorialBackupCode::onFrame() {
  if (Throttle->value() > 0) {
    ThrottleBlackBG->setActive(false);
    Tip_Throttle->setActive(false);
  }
  // Nothing in this block clears -1, so it repeats every frame until the flag changes. The tips
  // are cleared before the wanted one is shown; the other order would hide that one too.
  if (ReadyToTakeOff == -1) {
    SlowTime();
    DisableAllControlTips();
    ButtonsLeftHUDBlackBG->setActive(true);
    ButtonsLeftHUD->setActive(true);
    Tip_ControlTakeOff->setActive(true);
    TakeOff->setInteractable(true);
  }
  if (ReadyToTakeOff == 1) {
    NormalTime();
    ReadyToTakeOff = 0;
    ButtonsLeftHUDBlackBG->setActive(false);
    DisableAllControlTips();
  }
  if (ReadyToCruise == -1) {
    SlowTime();
    DisableAllControlTips();
    ButtonsLeftHUDBlackBG->setActive(true);
    Tip_ControlCruise->setActive(true);
    UpButton->setInteractable(true);
  }
  if (ReadyToCruise == 1) {
    NormalTime();
    // Consumed at once: left at 1, it would start another ShowTiltControls every frame.
    ReadyToCruise = 0;
    ReadyToCheckpoint = -1;
    DisableAllControlTips();
    ButtonsLeftHUDBlackBG->setActive(false);
    TiltLeftButton->setInteractable(true);
    TiltRightButton->setInteractable(true);
    gameObject_->setActive(true);
    cube->setActive(true);
    startSequence(ShowTiltControls());
  }
  GUIManager& hud = *GUIManager::Agent;
  if (CheckpointReached == 1) {
    ReadyToCheckpoint = 1;
    TutorialWrongDirection->setActive(false);
    hud.Controlsleftright = 1;
  }
  // The lesson chain boost -> landing gear -> brake re-applies every frame, so it settles on
  // the latest step the player has reached, whatever order the buttons were used in.
  if (hud.Controlsleftright == 1) {
    SwitchSpeed->setInteractable(true);
    Tip_Boost->setActive(true);
    MiniMapCircle->setActive(false);
  }
  if (hud.speed == 2) {
    SwitchSpeed->setInteractable(false);
    Tip_Boost->setActive(false);
    MiniMapCircle->setActive(true);
    LandingGear->setInteractable(true);
    Tip_LandingGear->setActive(true);
  }
  // With Controlsleftright 1, speed 2 and gear 1 in the same frame, SwitchSpeed and LandingGear
  // are each unlocked and then locked again, and of the three only Brake stays usable.
  if (hud.gear == 1) {
    LandingGear->setInteractable(false);
    Tip_LandingGear->setActive(false);
    Brake->setInteractable(true);
    Tip_Break->setActive(true);
  }
  if (hud.Break == 1) {
    Brake->setInteractable(false);
    Tip_Break->setActive(false);
  }
}

engine::Sequence TutorialBackupCode::ShowTiltControls() {
  co_await engine::WaitGameSeconds{2};
  // This also hides tips owned by onFrame, which shows them again on its next pass while their
  // flags hold.
  DisableAllControlTips();
  Tip_ControlTiltLeft->setActive(true);
  co_await engine::WaitGameSeconds{1.5};
  DisableAllControlTips();
  Tip_ControlTiltRight->setActive(true);
  co_await engine::WaitGameSeconds{1.5};
  DisableAllControlTips();
  // Only the time scale changes here: the physics step stays as it is.
  engine::time().setTimeScale(kInstructionsTimeScale);
  IntrustionsBlackBG->setActive(true);
  Tip_Instructions->setActive(true);
  // At time scale 0.7 this game second lasts about 1.4 real seconds.
  co_await engine::WaitGameSeconds{1};
  engine::time().setTimeScale(1);
  IntrustionsBlackBG->setActive(false);
  DisableAllControlTips();
  co_await engine::WaitGameSeconds{0.5};
  Tip_LeftRight->setActive(true);
  ControlLeft->setInteractable(true);
  ControlRight->setInteractable(true);
  co_await engine::WaitGameSeconds{1.2};
  DisableAllControlTips();
}

}  // namespace game
