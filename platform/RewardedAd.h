#pragma once

#include <functional>

#include "platform/FullScreenAd.h"

namespace platform {

/// A loaded rewarded video: the player may earn a reward by watching it to the end.
class RewardedAd : public FullScreenAd {
 public:
  /// Shows the ad: opened and impression follow, then `onReward` when the reward is granted
  /// (it may be withheld), then closed; or failed-to-show alone when the ad was already shown,
  /// another full-screen ad is on screen, or the network fails.
  virtual void show(std::function<void(const Reward&)> onReward) = 0;
};

}  // namespace platform
