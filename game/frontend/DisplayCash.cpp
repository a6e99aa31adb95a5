#include "game/frontend/DisplayCash.h"

#include "engine/ui/Text.h"
#include "game/frontend/SettingsController.h"
#include "game/progress/GameData.h"
#include "game/services/GoogleAdMobController.h"
#include "game/ui/NumberFormat.h"

namespace game {

void DisplayCash::onCreate() {
  Agent = this;
}

void DisplayCash::onStart() {
  UpdateCash();
}

void DisplayCash::UpdateCash() {
  CashText->setText(FormatThousands(GameData::GetTotalCash()));
}

void DisplayCash::ShowRewardedAd(RewardedPurpose index) {
  GoogleAdMobController::instance->ShowRewardedAd(index);
}

void DisplayCash::ShowInterstitialAD(InterstitialPurpose index) {
  // The mission panel of the settings screen needs no ad in front of it.
  if (index == InterstitialPurpose::MissionPanel) {
    SettingsController::Agent->onLevelSelect();
    return;
  }
  GoogleAdMobController::instance->ShowInterstitial(index);
}

}  // namespace game
