#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/services/AdPurpose.h"

namespace engine {
class Text;
}

namespace game {

/// Shows the player's cash balance, and is the menu controls' way of asking for full-screen
/// ads. The display created last is the registered one; the balance setter refreshes it on
/// every change, while any other display keeps the balance of the moment it first started.
class DisplayCash : public engine::Component {
 public:
  /// The display registered last; empty once it is destroyed.
  static inline engine::Ref<DisplayCash> Agent{nullptr, "DisplayCash.Agent"};

  /// The label that shows the balance.
  engine::Ref<engine::Text> CashText{this, "CashText"};

  /// Registers this display in `Agent`.
  void onCreate() override;
  /// Shows the balance once, when the display first becomes active.
  void onStart() override;

  /// Writes the current balance into `CashText`, digits grouped by thousands in the user's
  /// locale, no decimals.
  void UpdateCash();
  /// Asks the ad manager for a rewarded video whose reward is `index` (1 = 500 cash, 3 = the
  /// daily reward, 4 = the mission bonus, 6 = an aircraft trial); the scene's ad reaction pays
  /// it once the video has paid out.
  void ShowRewardedAd(RewardedPurpose index);
  /// 7 opens the mission panel of the settings screen at once, without an ad. Any other
  /// `index` asks the ad manager for an interstitial; the scene's ad reaction then performs
  /// the action of `index` (5 = fly from the garage, 6 = close the settings screen).
  void ShowInterstitialAD(InterstitialPurpose index);
};

}  // namespace game
