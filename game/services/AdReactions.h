#pragma once

#include "engine/core/Component.h"

namespace game {

/// What the current scene does once a full-screen ad is over. The ad manager outlives scenes,
/// so it looks for the first active `AdReactions` of the loaded scene each time and hands the
/// outcome to it; a scene without one ignores the outcome. The purpose and the reward state
/// are read from `GoogleAdMobController::instance`. The base reacts to nothing: the scene's
/// reaction component overrides these.
class AdReactions : public engine::Component {
 public:
  /// An interstitial request is over: the ad closed, was skipped, or there was none to show.
  /// The purpose is the manager's `interstitialAdVal`.
  virtual void InterstialAdClosed() {}
  /// A shown rewarded ad closed. It paid when the manager's `rewardEarned` is set (which the
  /// reaction then clears), for the purpose `rewardAdIndex`.
  virtual void RewardedAdClosed() {}
  /// A rewarded interstitial offered in place of the double mission reward has paid: pay the
  /// doubled reward and withdraw the offer. The manager then skips the next interstitial.
  virtual void DoubleMissionReward() {}
};

}  // namespace game
