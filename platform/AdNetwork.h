#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/AdTypes.h"
#include "platform/AppOpenAd.h"
#include "platform/BannerView.h"
#include "platform/InterstitialAd.h"
#include "platform/RewardedAd.h"
#include "platform/RewardedInterstitialAd.h"

namespace platform {

/// The answer to a load: the ad, or the error that kept it from loading (no fill above all).
template <class Ad>
using AdLoaded = std::function<void(std::shared_ptr<Ad> ad, std::optional<AdError> error)>;

/// The mobile ad network with mediation, as the game sees it. Call it from the main thread.
/// Every callback and event it raises comes on the main thread during a frame, never inside
/// the call that caused it.
class AdNetwork {
 public:
  virtual ~AdNetwork() = default;

  /// Whether the app pauses while a full-screen ad covers it (honoured on iOS only).
  virtual void setIosAppPauseOnFullScreenAd(bool pause) = 0;
  /// The configuration requests carry; starts as the network's default.
  virtual RequestConfiguration requestConfiguration() const = 0;
  virtual void setRequestConfiguration(RequestConfiguration configuration) = 0;
  /// Starts the network and its mediation adapters; `onComplete` receives every adapter's
  /// state once they have answered.
  virtual void initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;
  /// Runs `action` on the main thread in the engine's next input phase: the next frame when
  /// called from a frame callback or from one of the network's callbacks. Safe from any thread.
  virtual void runOnMainThread(std::function<void()> action) = 0;

  /// Loads one ad of a format for the ad unit `unitId`; `onLoaded` gets the ad or an error.
  virtual void loadAppOpenAd(std::string_view unitId, ScreenOrientation orientation,
                             const AdRequest& request, AdLoaded<AppOpenAd> onLoaded) = 0;
  virtual void loadInterstitialAd(std::string_view unitId, const AdRequest& request,
                                  AdLoaded<InterstitialAd> onLoaded) = 0;
  virtual void loadRewardedAd(std::string_view unitId, const AdRequest& request,
                              AdLoaded<RewardedAd> onLoaded) = 0;
  virtual void loadRewardedInterstitialAd(std::string_view unitId, const AdRequest& request,
                                          AdLoaded<RewardedInterstitialAd> onLoaded) = 0;
  /// A new, empty banner of `size` anchored at `position`; it shows once `load` fills it.
  virtual std::shared_ptr<BannerView> createBannerView(std::string_view unitId, AdSize size,
                                                       AdPosition position) = 0;
};

}  // namespace platform
