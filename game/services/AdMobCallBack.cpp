#include "game/services/AdMobCallBack.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/flight/GUIManager.h"
#include "game/missions/GameManager.h"
#include "game/progress/GameData.h"
#include "game/services/GoogleAdMobController.h"

namespace game {

namespace {

constexpr int kRewardedCash = 500;

// The menu scene's purposes act on its own managers, which this scene does not hold.
void notInThisScene(const char* kind, int index) {
  engine::log().info(fmt::format("{} purpose {} is not in this scene", kind, index));
}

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
    case 6:
    case 7:
      notInThisScene("interstitial", purpose);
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
      GameData::SetTotalCash(GameData::GetTotalCash() + kRewardedCash);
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
    case 4:
    case 6:
      notInThisScene("rewarded", purpose);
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
