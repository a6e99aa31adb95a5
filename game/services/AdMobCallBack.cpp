#include "game/services/AdMobCallBack.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "game/flight/GUIManager.h"
#include "game/frontend/GarageGUI.h"
#include "game/frontend/LevelsGUI.h"
#include "game/frontend/MainMenuGUI.h"
#include "game/frontend/SettingsController.h"
#include "game/missions/GameManager.h"
#include "game/missions/MissionData.h"
#include "game/progress/GameData.h"
#include "game/progress/Preferences.h"
#include "game/services/GoogleAdMobController.h"

namespace game {

namespace {

constexpr int kRewardedCash = 500;

// The offer to double the reward is the completion panel's third child.
void withdrawDoubleRewardOffer() {
  GameManager::Agent->MissionCompletedGUI->child(2).setActive(false);
}

}  // namespace

void AdMobCallBack::InterstialAdClosed() {
  const int purpose = GoogleAdMobController::instance->interstitialAdVal;
  switch (purpose) {
    case 2:
      GameManager::Agent->OnHome();
      break;
    case 3:
      GameManager::Agent->OnRestart();
      break;
    case 4:
      GameManager::Agent->NextMission();
      break;
    case 5:
      GarageGUI::Agent->onPlay();
      break;
    case 6:
      SettingsController::Agent->onBack();
      break;
    case 7:
      SettingsController::Agent->onLevelSelect();
      break;
    default:
      break;
  }
}

void AdMobCallBack::RewardedAdClosed() {
  GoogleAdMobController& ads = *GoogleAdMobController::instance;
  if (!ads.rewardEarned) return;
  const int purpose = ads.rewardAdIndex;
  ads.rewardEarned = false;
  switch (purpose) {
    case 1:
      GameData::AddTotalCash(kRewardedCash);
      break;
    case 2:
      GameManager::Agent->Add2x();
      withdrawDoubleRewardOffer();
      // A second ad straight after the video would be one too many: the next interstitial
      // request goes on without one.
      ads.justRewarded = true;
      break;
    case 5:
      GameManager::Agent->onSkipLevel();
      break;
    case 7:
      GUIManager::Agent->SwitchAircraftSpeed();
      break;
    case 3:
      MainMenuGUI::Agent->OnDailyReward();
      break;
    case 4:
      MissionData::BonusClaimed = true;
      LevelsGUI::Agent->HangarHUD->setActive(true);
      LevelsGUI::Agent->object().setActive(false);
      break;
    case 6:
      Preferences::TryVehSetBool(Preferences::TrialKey(GarageGUI::Agent->CurrentIndex), true);
      GarageGUI::Agent->TryVehcile();
      break;
    default:
      break;
  }
}

void AdMobCallBack::DoubleMissionReward() {
  GameManager::Agent->Add2x();
  withdrawDoubleRewardOffer();
}

}  // namespace game
