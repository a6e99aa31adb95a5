#include "game/frontend/DisplayCash.h"

#include "engine/ui/Text.h"
#include "game/frontend/SettingsController.h"
#include "game/progress/GameData.h"
#include "game/services/GoogleAdMobController.h"
#include "game/ui/NumberFormat.h"

namespace game {
namespace {

// The mission panel of the settings screen needs no ad in front of it.
constexpr int kMissionPanelPurpose = 7;

}  // namespace

void DisplayCash::onCreate() {
  Agent = this;
}

void DisplayCash::onStart() {
  UpdateCash();
}

void DisplayCash::UpdateCash() {
  CashText->setText(FormatThousands(GameData::GetTotalCash()));
}

void DisplayCash::ShowRewardedAd(int index) {
  GoogleAdMobController::instance->ShowRewardedAd(index);
}

void DisplayCash::ShowInterstitialAD(int index) {
  if (index == kMissionPanelPurpose) {
    SettingsController::Agent->onLevelSelect();
    return;
  }
  GoogleAdMobController::instance->ShowInterstitial(index);
}

}  // namespace game
