#include "game/flight/GUIManager.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/VirtualInput.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/flight/AeroplaneController.h"
#include "game/missions/GameManager.h"
#include "game/missions/MissionData.h"
#include "game/progress/GameData.h"
#include "game/services/GoogleAdMobController.h"

namespace game {

namespace {

constexpr int kTiltScheme = 0;
constexpr int kButtonScheme = 1;
constexpr int kJoystickScheme = 2;
constexpr int kFirstMission = MissionData::kFirstMission;

// Writes the whole number `value` followed by `suffix` into `text`, reusing its storage, so a
// readout refreshed every frame allocates nothing once it has grown to its longest.
void writeReadout(std::string& text, int value, std::string_view suffix) {
  char digits[16];
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  (void)error;  // an int always fits in 16 characters
  text.assign(digits, end);
  text.append(suffix);
}

// The whole part of `value`, towards zero. A readout must never be undefined behaviour: past the
// int range it reads the nearest limit, and NaN (which no flight should produce) reads 0.
int wholePart(float value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.f) return std::numeric_limits<int>::max();
  if (value <= -2147483648.f) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace

void GUIManager::onCreate() {
  Agent = this;
  CurrentMissionCount = -1;
  TotalMissionCount = -1;
}

void GUIManager::onEnable() {
  OnEnable();
}

void GUIManager::OnEnable() {
  switch (GameData::GetDefaultControls()) {
    case kTiltScheme:
      GyroHUD->setActive(true);
      ButtonsLeftHUD->setActive(false);
      ButtonsRightHUD->setActive(false);
      JoystickLeftHUD->setActive(false);
      JoystickRightHUD->setActive(false);
      break;
    case kButtonScheme: {
      bool left = GameData::GetDefaultLayout() == 0;
      GyroHUD->setActive(false);
      ButtonsLeftHUD->setActive(left);
      ButtonsRightHUD->setActive(!left);
      JoystickLeftHUD->setActive(false);
      JoystickRightHUD->setActive(false);
      break;
    }
    case kJoystickScheme: {
      bool left = GameData::GetDefaultLayout() == 0;
      GyroHUD->setActive(false);
      ButtonsLeftHUD->setActive(false);
      ButtonsRightHUD->setActive(false);
      JoystickLeftHUD->setActive(left);
      JoystickRightHUD->setActive(!left);
      break;
    }
    default:
      // An unknown scheme leaves the groups as the scene has them; the flight input then
      // reads no stick at all.
      break;
  }

  switch (GameData::GetDefaultUnits()) {
    case 0:
      UnitMultiplier = 1;
      CurrentUnit = " KM/H";
      break;
    case 1:
      UnitMultiplier = static_cast<float>(1 / 1.609344);
      CurrentUnit = " MPH";
      break;
    case 2:
      UnitMultiplier = 0.5399572f;
      CurrentUnit = " KN";
      break;
    default:
      break;
  }
}

void GUIManager::onStart() {
  if (GameData::CurrentMission == kFirstMission) ShowControlsLesson();
}

void GUIManager::onFrame() {
  // A fixed turn per frame: the needle spins faster on a faster device, as it always has.
  RadarNeedleRectTransform->rotate(1);

  if (const AeroplaneController* plane = AeroplaneController::Agent.get()) {
    ShowReadout(*SpeedText, speedReadout_, wholePart(plane->ForwardSpeed() * UnitMultiplier),
                CurrentUnit);
    ShowReadout(*AltitudeText, altitudeReadout_, wholePart(plane->Altitude()), " FT");
  }

  if (engine::input().keyDown(engine::Key::B)) AeroplaneController::Agent->BlastAircraft();
}

void GUIManager::ShowReadout(engine::Text& label, Readout& readout, int value,
                             std::string_view suffix) {
  if (!readout.made || value != readout.value || readout.suffix != suffix) {
    writeReadout(readout.text, value, suffix);
    readout.made = true;
    readout.value = value;
    readout.suffix.assign(suffix);
  }
  if (label.text() != readout.text) label.setText(readout.text);
}

void GUIManager::OnThrottleValueChange() {
  float v = mThrottleSlider->value();
  if (v > 0 && v <= 0.33f)
    mThrottleHandleGlow->setSprite(mThrottleHandleGlowSprite[0]);
  else if (v > 0.33f && v <= 0.66f)
    mThrottleHandleGlow->setSprite(mThrottleHandleGlowSprite[1]);
  else if (v > 0.66f && v <= 1)
    mThrottleHandleGlow->setSprite(mThrottleHandleGlowSprite[2]);
}

bool GUIManager::GearImageShown() const {
  return LandingGearEnabledImage->isActiveAndEnabled();
}

bool GUIManager::GearDown() const {
  const engine::Image& light = *LandingGearEnabledImage;
  if (!light.enabled()) return false;
  // Every object from the light up to the HUD's root is switched on; the root itself may be off.
  for (const engine::SceneObject* o = &light.object(); o && o != GameHUD.get(); o = o->parent()) {
    if (!o->activeSelf()) return false;
  }
  return true;
}

void GUIManager::SwitchLandingGear() {
  gear = 1;
  if (GearImageShown()) {
    AeroplaneController::Agent->CloseLandingGear();
    LandingGearEnabledImage->setEnabled(false);
  } else {
    AeroplaneController::Agent->OpenLandingGear();
    LandingGearEnabledImage->setEnabled(true);
  }
}

void GUIManager::BrakesApplied() {
  Break = 1;
}

void GUIManager::SwitchAircraftSpeed() {
  boostbtn->setInteractable(false);
  if (AircraftSpeedXText->text() == "X1") {
    SpeedXButtonImage->setColor(SpeedX2Color);
    AeroplaneController::Agent->m_MaxEnginePower_Multiplier = 2;
    AircraftSpeedXText->setText("X2");
    speed = 2;
  } else {
    SpeedXButtonImage->setColor(SpeedX1Color);
    AeroplaneController::Agent->m_MaxEnginePower_Multiplier = 1;
    AircraftSpeedXText->setText("X1");
    speed = 1;
  }
}

void GUIManager::x2RewardsAd() {
  GoogleAdMobController::instance->ShowRewardedAd(RewardedPurpose::DoubleReward);
}

void GUIManager::X2SpeedAd() {
  GoogleAdMobController::instance->ShowRewardedAd(RewardedPurpose::DoubleSpeed);
}

void GUIManager::UpdateMissionCounter() {
  CurrentMissionCount += 1;
  Text_MissionCounter->setText(std::to_string(CurrentMissionCount) + "/" +
                               std::to_string(TotalMissionCount));
  if (CurrentMissionCount == TotalMissionCount) GameManager::Agent->MissionCompleted();
}

void GUIManager::OnInfoBtnClick() {
  engine::time().setTimeScale(1);
  if (GameData::CurrentMission == kFirstMission) ShowControlsLesson();
  // The lesson panel's own controls resume the game once it has been read.
  engine::time().setTimeScale(0);
}

void GUIManager::OnClickTapTokSkipTutorial() {
  if (!GameHUD->activeInHierarchy() || GameData::CurrentMission != kFirstMission) return;
  ThrottleHandImage->setActive(true);
  schedule(&GUIManager::OnClickTakeOffTutorial, 2);
}

void GUIManager::OnClickTakeOffTutorial() {
  if (GameHUD->activeInHierarchy() && GameData::GetDefaultControls() == kButtonScheme)
    TakeOffHandAnim->play();
}

void GUIManager::ShowControlsLesson() {
  switch (GameData::GetDefaultControls()) {
    case kTiltScheme:
      GyroTutorialPanel->setActive(true);
      break;
    case kButtonScheme:
      ArrowTutorialPanel->setActive(true);
      break;
    case kJoystickScheme:
      JoystickTutorialPanel->setActive(true);
      break;
    default:
      break;
  }
}

}  // namespace game
