#pragma once

#include "game/services/AdReactions.h"

namespace game {

/// The game's reaction to finished full-screen ads, one per scene that asks for them. An
/// interstitial request performs, once over, the action it was shown before (by the ad
/// manager's `interstitialAdVal`); a rewarded video that paid grants the reward it was watched
/// for (by `rewardAdIndex`). Unknown purposes do nothing.
///
/// The purposes are `InterstitialPurpose` and `RewardedPurpose`. Each action goes to the manager
/// of the scene that asked for the ad.
class AdMobCallBack : public AdReactions {
 public:
  /// Performs the action of the ad manager's `interstitialAdVal`.
  void InterstialAdClosed() override;
  /// When the manager's `rewardEarned` is set: clears it and grants the reward of
  /// `rewardAdIndex`. A video closed before it paid grants nothing.
  void RewardedAdClosed() override;
  /// The double-reward countdown's rewarded interstitial paid: doubles the mission reward and
  /// withdraws the offer.
  void DoubleMissionReward() override;
};

}  // namespace game
