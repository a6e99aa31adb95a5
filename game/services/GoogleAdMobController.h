#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/WallClock.h"
#include "engine/device/ScreenOrientation.h"
#include "engine/ui/UiEvent.h"
#include "game/services/AdPurpose.h"
#include "platform/AdNetwork.h"

namespace game {

/// The game's one gateway to the ad network. It starts the network once per process, keeps one
/// loaded ad of each full-screen format ready, shows a banner on request and hands the outcome
/// of every full-screen ad to the current scene's `AdReactions`. Callers decide when an ad may
/// appear; the manager shows one if it holds one. It survives scene changes; a manager made by
/// a later scene removes itself. Every ad request, display and failure is reported to
/// `FirebaseInit::Agent`, which must be published before the first request.
class GoogleAdMobController : public engine::Component {
 public:
  /// The close event of the rewarded format.
  struct RewardedAdIds {
    /// Raised when a shown rewarded ad has closed; the scene binds it to `RewardReady`.
    engine::UiEvent<> CloseAdCallBack;
  };
  /// The close event of the interstitial format.
  struct InterstitialAdIds {
    /// Raised when a shown interstitial has closed or a loaded one was skipped; the scene binds
    /// it to `InterstitialReady`.
    engine::UiEvent<> CloseAdCallBack;
  };

  /// The one live manager; the rest of the game reaches the manager only through it.
  static inline engine::Ref<GoogleAdMobController> instance{nullptr,
                                                            "GoogleAdMobController.instance"};

  /// True: every load uses the network's test units; false: the game's live units.
  bool showTestAds = false;
  /// How long a loaded app-open ad may be shown, in wall-clock ticks (100 ns): 4 hours.
  int64_t APPOPEN_TIMEOUT = 4 * engine::kTicksPerHour;
  /// Local wall-clock ticks after which the held app-open ad is no longer shown.
  int64_t appOpenExpireTime = 0;
  std::shared_ptr<platform::AppOpenAd> appOpenAd;
  /// The last landscape orientation seen when an app-open ad was requested.
  engine::ScreenOrientation screenOrientation = engine::ScreenOrientation::Unspecified;
  std::shared_ptr<platform::BannerView> bannerView;
  RewardedAdIds RewardedAds{.CloseAdCallBack{this, "RewardedAds.CloseAdCallBack"}};
  std::shared_ptr<platform::RewardedAd> rewardedAd;
  /// Set when the rewarded ad grants its reward; read and cleared by the scene's reaction.
  bool rewardEarned = false;
  /// The purpose given with the last rewarded-ad request.
  int rewardAdIndex = 0;
  InterstitialAdIds InterstitialAds{.CloseAdCallBack{this, "InterstitialAds.CloseAdCallBack"}};
  std::shared_ptr<platform::InterstitialAd> interstitialAd;
  /// The purpose given with the last interstitial request.
  int interstitialAdVal = 0;
  /// Set right after a double mission reward was paid: the next interstitial request that
  /// finds a loaded interstitial skips it (the ad stays held) and clears the flag.
  bool justRewarded = false;
  std::shared_ptr<platform::RewardedInterstitialAd> rewardedInterstitialAd;
  /// The purpose of the next rewarded interstitial; 0 doubles the mission reward.
  int rewardedinterstitalAdIndex = 0;

  /// Publishes this manager and keeps it across scene loads, or, when a live manager exists,
  /// removes this one's object and does nothing more.
  void onCreate() override;
  /// Starts the push service and the ad network; the four full-screen formats are requested
  /// once the network reports that it is ready.
  void onStart() override;
  /// Notes the menu as the scene to return to (`Preferences::SetTargetHUD`).
  void onApplicationQuit() override;

  /// The network's initialisation report: logs each mediation adapter's state, then requests
  /// the app-open ad, the interstitial, the rewarded ad and the rewarded interstitial at the
  /// next frame.
  void HandleInitCompleteAction(const platform::InitializationStatus& status);
  /// A fresh request carrying the one targeting keyword of the ad settings.
  platform::AdRequest CreateAdRequest() const;

  void RequestAndLoadAppOpenAd();
  /// Shows the held app-open ad when `IsAppOpenAdAvailable`; otherwise does nothing.
  void ShowAppOpenAd();
  /// Destroys and drops the held app-open ad, if any.
  void DestroyAppOpenAd();
  /// An app-open ad is held, can still be shown, and has not expired.
  bool IsAppOpenAdAvailable() const;

  /// Replaces any banner with a new standard one at the bottom (0) or the top (1) and loads it.
  void RequestBannerAd(int positionIndex);
  /// Takes the current banner off the screen, if there is one.
  void DestroyBannerAd();

  void RequestAndLoadInterstitialAd();
  /// Shows the held interstitial for purpose `index`. The scene's reaction runs once: when the
  /// ad closes; at once when the ad is skipped after a double reward; or 0.1 s of game time
  /// later when none could be shown. It does not run when a shown ad fails to open.
  void ShowInterstitial(InterstitialPurpose index);

  void RequestAndLoadRewardedAd();
  /// Shows the held rewarded ad for purpose `index`; the scene's reaction runs when it closes.
  /// With none held, a load starts and nothing else happens.
  void ShowRewardedAd(RewardedPurpose index);

  void RequestRewardedInterstitialAd();
  /// Shows the held rewarded interstitial for `rewardedinterstitalAdIndex`, or starts a load.
  void ShowRewardedInterstitialAd();

  /// Hands a closed rewarded ad to the current scene's reaction, if the scene has one.
  void RewardReady();
  /// Hands a finished interstitial request to the current scene's reaction, if it has one.
  void InterstitialReady();

 private:
  void HandleAppOpenAdLoaded(std::shared_ptr<platform::AppOpenAd> ad,
                             const std::optional<platform::AdError>& error);
  void HandleInterstitialAdLoaded(std::shared_ptr<platform::InterstitialAd> ad,
                                  const std::optional<platform::AdError>& error);
  void HandleRewardedAdLoaded(std::shared_ptr<platform::RewardedAd> ad,
                              const std::optional<platform::AdError>& error);
  void HandleRewardedInterstitialAdLoaded(std::shared_ptr<platform::RewardedInterstitialAd> ad,
                                          const std::optional<platform::AdError>& error);
  void HandleAppOpenAdClosed();
  void HandleAppOpenAdFailedToShow(const platform::AdError& error);
  void HandleInterstitialAdClosed();
  void HandleInterstitialAdFailedToShow(const platform::AdError& error);
  void HandleRewardedAdClosed();
  void HandleRewardedAdFailedToShow(const platform::AdError& error);
  void HandleUserEarnedReward(const platform::Reward& reward);
  void HandleRewardedInterstitialAdClosed();
  void HandleRewardedInterstitialAdFailedToShow(const platform::AdError& error);
  void HandleRewardedInterstitialReward(const platform::Reward& reward);
  void HandleBannerLoaded(const platform::BannerView& banner);
  void HandleBannerLoadFailed(const platform::AdError& error);

  // Wraps a network callback so that it does nothing once this manager is gone and runs
  // inside the engine's callback boundary under `what`.
  template <class F>
  auto whileAlive(const char* what, F body);

  bool duplicate_ = false;  // a later copy that is removing itself
};

}  // namespace game
