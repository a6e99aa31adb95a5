#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/AdNetwork.h"

namespace engine {
class Engine;
}

namespace platform {

class MainThreadExecutor;

/// How the simulated network treats one ad format. Chances are in [0, 1] and drawn from the
/// network's own seeded random source, so one seed and one sequence of calls give one outcome.
struct AdBehaviour {
  float fillRate = 1;           // chance that a load returns an ad rather than "No fill."
  double minLoadSeconds = 0.5;  // a load answers after a latency drawn from this range,
  double maxLoadSeconds = 0.5;  // in real seconds on the engine's stepped clock
  float showFailureRate = 0;    // chance that showing a full-screen ad fails
  float rewardRate = 1;         // chance that a shown rewarded format grants its reward
  float clickRate = 0;          // chance that the player touches a shown ad
  double showSeconds = 1;       // real seconds a full-screen ad stays on screen
  Reward reward{.type = "Reward", .amount = 10};
};

/// The simulated network: its mediation adapters and the behaviour of each format.
struct AdSimulation {
  uint64_t seed = 1;
  double initializeSeconds = 0.25;  // real seconds until initialisation completes
  /// The adapters initialisation reports, in this order; loads are served by a ready one.
  std::vector<MediationAdapter> adapters{
      {.name = "fernhollow.ads.SimulatedNetwork",
       .status = {.state = AdapterState::Ready, .description = "Ready.", .latencyMillis = 120}},
      {.name = "fernhollow.ads.SimulatedMediationPartner",
       .status = {.state = AdapterState::Ready, .description = "Ready.", .latencyMillis = 340}},
  };
  AdBehaviour appOpen{};
  AdBehaviour banner{};
  AdBehaviour interstitial{};
  AdBehaviour rewarded{};
  AdBehaviour rewardedInterstitial{};

  /// The behaviour of `format`.
  AdBehaviour& behaviour(AdFormat format);
};

/// A load the network received, in order.
struct AdLoadRecord {
  AdFormat format = AdFormat::Interstitial;
  std::string unitId{};
  AdRequest request{};
  ScreenOrientation orientation = ScreenOrientation::Unspecified;  // app-open loads only
};

/// A show the network was asked for, in order, whatever came of it.
struct AdShowRecord {
  AdFormat format = AdFormat::Interstitial;
  std::string unitId{};
};

/// A banner view the network made.
struct BannerRecord {
  std::string unitId{};
  AdSize size{};
  AdPosition position = AdPosition::Bottom;
  bool destroyed = false;
};

/// The ad network as it runs here: fill, latency, rewards and show failures follow the
/// `AdSimulation`; every callback and event is queued on a `MainThreadExecutor` and delivered
/// in the input phase of a later frame. Loads and shows are recorded for tests. Create it
/// after the engine and destroy it before; ads that outlive it go quiet.
class SimulatedAdNetwork final : public AdNetwork {
 public:
  explicit SimulatedAdNetwork(engine::Engine& engine, AdSimulation simulation = {});
  ~SimulatedAdNetwork() override;
  SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
  SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

  void setIosAppPauseOnFullScreenAd(bool pause) override;
  RequestConfiguration requestConfiguration() const override;
  void setRequestConfiguration(RequestConfiguration configuration) override;
  void initialize(std::function<void(const InitializationStatus&)> onComplete) override;
  void runOnMainThread(std::function<void()> action) override;

  void loadAppOpenAd(std::string_view unitId, ScreenOrientation orientation,
                     const AdRequest& request, AdLoaded<AppOpenAd> onLoaded) override;
  void loadInterstitialAd(std::string_view unitId, const AdRequest& request,
                          AdLoaded<InterstitialAd> onLoaded) override;
  void loadRewardedAd(std::string_view unitId, const AdRequest& request,
                      AdLoaded<RewardedAd> onLoaded) override;
  void loadRewardedInterstitialAd(std::string_view unitId, const AdRequest& request,
                                  AdLoaded<RewardedInterstitialAd> onLoaded) override;
  std::shared_ptr<BannerView> createBannerView(std::string_view unitId, AdSize size,
                                               AdPosition position) override;

  /// The simulation in force; changes apply to later loads and shows.
  AdSimulation& simulation();
  bool iosAppPauseOnFullScreenAd() const;
  int initializeCalls() const;
  const std::vector<AdLoadRecord>& loads() const;
  const std::vector<AdShowRecord>& shows() const;
  /// Every banner view made, destroyed or not.
  const std::vector<BannerRecord>& banners() const;
  /// Banner views made and not destroyed: those on screen.
  int liveBannerCount() const;
  /// A full-screen ad covers the screen.
  bool fullScreenAdShowing() const;
  /// The queue that delivers the network's callbacks and events.
  MainThreadExecutor& executor();

  struct Core;

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace platform
