/*
 * Carries out what the player was waiting for once a full-screen ad has closed. The ad controller
 * holds the purpose as a plain integer; the handlers cast it to an enum and switch to a call on
 * the manager concerned. Those managers are reached through static Agent pointers that are used
 * without a null check, so the manager a purpose names must still exist when the ad closes.
 * Rewarded ads also pass through the controller's rewardEarned flag, which lets one earned reward
 * be granted once.
 */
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
  // The offer is found by position, so reordering the panel's children would hide the wrong one.
  GameManager::Agent->MissionCompletedGUI->child(2).setActive(false);
}

}  // namespace

void AdMobCallBack::InterstialAdClosed() {
  const auto purpose =
      static_cast<InterstitialPurpose>(GoogleAdMobController::instance->interstitialAdVal);
  // Closing is enough here: unlike the rewarded path, no flag is checked or cleared, so a second
  // call with the same value repeats the action.
  switch (purpose) {
    case InterstitialPurpose::Home:
      GameManager::Agent->OnHome();
      break;
    case InterstitialPurpose::Retry:
      GameManager::Agent->OnRestart();
      break;
    case InterstitialPurpose::NextMission:
      GameManager::Agent->NextMission();
      break;
    case InterstitialPurpose::GaragePlay:
      GarageGUI::Agent->onPlay();
      break;
    case InterstitialPurpose::SettingsBack:
      SettingsController::Agent->onBack();
      break;
    case InterstitialPurpose::MissionPanel:
      SettingsController::Agent->onLevelSelect();
      break;
    default:  // a value no request gives
      break;
  }
}

void AdMobCallBack::RewardedAdClosed() {
  GoogleAdMobController& ads = *GoogleAdMobController::instance;
  if (!ads.rewardEarned) return;
  const auto purpose = static_cast<RewardedPurpose>(ads.rewardAdIndex);
  // Cleared before the reward is granted, so another close notice without a newly earned reward
  // stops at the check above.
  ads.rewardEarned = false;
  switch (purpose) {
    case RewardedPurpose::Cash:
      GameData::AddTotalCash(kRewardedCash);
      break;
    case RewardedPurpose::DoubleReward:
      GameManager::Agent->Add2x();
      withdrawDoubleRewardOffer();
      // A second ad straight after the video would be one too many: the next interstitial
      // request goes on without one.
      ads.justRewarded = true;
      break;
    case RewardedPurpose::SkipMission:
      GameManager::Agent->onSkipLevel();
      break;
    case RewardedPurpose::DoubleSpeed:
      GUIManager::Agent->SwitchAircraftSpeed();
      break;
    case RewardedPurpose::DailyReward:
      MainMenuGUI::Agent->OnDailyReward();
      break;
    case RewardedPurpose::MissionBonus:
      MissionData::BonusClaimed = true;
      LevelsGUI::Agent->HangarHUD->setActive(true);
      LevelsGUI::Agent->object().setActive(false);
      break;
    case RewardedPurpose::AircraftTrial:
      // The trial flag is saved under the selected aircraft's index before TryVehcile runs, so the
      // trial is already on record when that call takes over.
      Preferences::TryVehSetBool(Preferences::TrialKey(GarageGUI::Agent->CurrentIndex), true);
      GarageGUI::Agent->TryVehcile();
      break;
    default:  // a value no request gives
      break;
  }
}

// Takes the same two steps as the DoubleReward case but neither checks rewardEarned nor sets
// justRewarded, so the caller must already know the ad paid.
void AdMobCallBack::DoubleMissionReward() {
  GameManager::Agent->Add2x();
  withdrawDoubleRewardOffer();
}

}  // namespace game
