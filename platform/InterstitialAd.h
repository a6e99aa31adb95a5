#pragma once

#include "platform/FullScreenAd.h"

namespace platform {

/// A loaded interstitial, shown between two moments of the game.
class InterstitialAd : public FullScreenAd {
 public:
  /// Shows the ad: opened and impression follow, then closed; or failed-to-show alone when
  /// the ad was already shown, another full-screen ad is on screen, or the network fails.
  virtual void show() = 0;
};

}  // namespace platform
