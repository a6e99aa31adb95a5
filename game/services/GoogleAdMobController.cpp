/*
 * Loads, shows and reports four full-screen ad formats and a banner through the platform's ad
 * service. Once the network has initialised, the four full-screen formats are requested; each load
 * handler stores the ad in its slot and attaches close and failure handlers. ShowInterstitial and
 * ShowRewardedAd record the purpose first, so that the scene's AdReactions can read it when the
 * outcome arrives. A single instance is kept across scenes, and the callbacks given to the network
 * do nothing once it is gone.
 */
#include "game/services/GoogleAdMobController.h"

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Device.h"
#include "game/progress/Preferences.h"
#include "game/services/AdReactions.h"
#include "game/services/FirebaseInit.h"
#include "platform/Platform.h"

namespace game {

using platform::AdError;
using platform::AdFormat;

namespace {

// These codes index the event-name tables of the analytics sender, so their values must follow the
// order of those tables.
constexpr int kAppOpen = 0;
constexpr int kBanner = 1;
constexpr int kInterstitial = 2;
constexpr int kRewarded = 3;
constexpr int kRewardedInterstitial = 4;

// What a format's load handler logs.
struct LoadTexts {
  std::string_view error;    // followed by the network's message
  std::string_view nothing;  // neither an ad nor an error came back
  std::string_view loaded;
};

constexpr LoadTexts kAppOpenTexts{
    "App open ad failed to load with error: ", "App open ad failed to load.",
    "App Open ad loaded. Please background the app and return."};
constexpr LoadTexts kInterstitialTexts{
    "Interstitial ad failed to load with error: ", "Interstitial ad failed to load.",
    "Interstitial ad loaded."};
constexpr LoadTexts kRewardedTexts{"Rewarded ad failed to load with error: ",
                                   "Rewarded ad failed to load.", "Rewarded ad loaded."};
constexpr LoadTexts kRewardedInterstitialTexts{
    "Rewarded intersitial ad failed to load with error: ",
    "Rewarded intersitial ad failed to load.", "Rewarded interstitial ad loaded."};

// Holds a newly loaded ad in `slot`, or logs why none came. A failed load keeps the ad held
// before, so a later show request still finds it.
template <class Ad>
bool take(std::shared_ptr<Ad>& slot, std::shared_ptr<Ad> ad, const std::optional<AdError>& error,
          const LoadTexts& texts) {
  // An error wins over an ad that comes with it: that ad is not stored, and the slot keeps what it
  // had.
  if (error) {
    engine::log().info(fmt::format("{}{}", texts.error, error->message));
    return false;
  }
  if (!ad) {
    engine::log().info(texts.nothing);
    return false;
  }
  engine::log().info(texts.loaded);
  // Replaces the slot's share of the previous ad. Callers attach their handlers only after a true
  // result, because only then does the slot hold the new ad.
  slot = std::move(ad);
  return true;
}

FirebaseInit& analytics() {
  // A FirebaseInit must have been created, and still be alive, before any ad is requested, shown
  // or reported as failed.
  return *FirebaseInit::Agent;
}

const std::string& unitId(bool testAds, AdFormat format) {
  // The choice is made anew at each request, so a change of showTestAds applies from the next load
  // on.
  const auto& settings = platform::services().adSettings();
  return (testAds ? settings.testUnits : settings.liveUnits).forFormat(format);
}

// The current scene's reaction to ads, or null when the scene has none.
AdReactions* sceneReactions(engine::Engine& engine) {
  // The search is repeated for each outcome, since a pointer kept from an earlier scene would
  // dangle once that scene is unloaded.
  for (engine::SceneObject* root : engine.roots())
    if (auto* reactions = root->getComponentInChildren<AdReactions>()) return reactions;
  return nullptr;
}

}  // namespace

// Wraps body in a callback that tests a life token before it touches the controller. The network
// may answer after the controller has been destroyed, and self is a plain pointer that does not
// keep it alive, so the token must be tested first. The body then runs under the engine's guard
// with what as its label, and receives the callback's arguments.
template <class F>
auto GoogleAdMobController::whileAlive(const char* what, F body) {
  return [life = this->life(), self = this, what, body = std::move(body)](auto&&... args) mutable {
    if (!life.alive()) return;
    self->engine().guard(*self, what, [&] { body(std::forward<decltype(args)>(args)...); });
  };
}

// ---------------------------------------------------------------------------------------------
// Lifecycle.

void GoogleAdMobController::onCreate() {
  // When another controller is already registered, this one asks for the destruction of its own
  // object and leaves instance untouched. The flag covers the case where onStart still runs before
  // the object goes.
  if (instance.get() && instance.get() != this) {
    duplicate_ = true;
    engine().destroy(object());
    return;
  }
  instance = this;
  object().keepAcrossScenes();
}

void GoogleAdMobController::onStart() {
  // Without this return a duplicate would initialise push and the ad network a second time.
  if (duplicate_) return;
  auto& services = platform::services();
  services.push().initialize(services.adSettings().pushApplicationId);
  auto& ads = services.ads();
  ads.setIosAppPauseOnFullScreenAd(true);
  // The configuration is read, changed and written back, so settings not named here keep their
  // values. This comes before initialize, so it is in place when the first ads are requested.
  platform::RequestConfiguration configuration = ads.requestConfiguration();
  configuration.tagForChildDirectedTreatment = platform::ChildDirectedTreatment::False;
  configuration.sameAppKeyEnabled = true;
  ads.setRequestConfiguration(std::move(configuration));
  ads.initialize(whileAlive("ad network initialised",
                            [this](const auto& status) { HandleInitCompleteAction(status); }));
}

void GoogleAdMobController::onApplicationQuit() {
  Preferences::SetTargetHUD("Menu");
}

void GoogleAdMobController::HandleInitCompleteAction(const platform::InitializationStatus& status) {
  // Adapter states are only logged; the first requests below go out whatever they are, even when
  // an adapter is not ready.
  for (const auto& adapter : status.adapters) {
    if (adapter.status.state == platform::AdapterState::NotReady)
      engine::log().info(fmt::format("Adapter: {} not ready.", adapter.name));
    else if (adapter.status.state == platform::AdapterState::Ready)
      engine::log().info(fmt::format("Adapter: {} is initialized.", adapter.name));
  }
  // The requests are posted to the main thread instead of being made in this callback. The posted
  // work has its own life check, as the controller could be destroyed between the posting and the
  // run.
  platform::services().ads().runOnMainThread(whileAlive("first ad requests", [this] {
    RequestAndLoadAppOpenAd();
    RequestAndLoadInterstitialAd();
    RequestAndLoadRewardedAd();
    RequestRewardedInterstitialAd();
  }));
}

platform::AdRequest GoogleAdMobController::CreateAdRequest() const {
  return {.keywords = {platform::services().adSettings().requestKeyword}};
}

// ---------------------------------------------------------------------------------------------
// App-open ads.

void GoogleAdMobController::RequestAndLoadAppOpenAd() {
  analytics().OnAdRequested(kAppOpen);
  engine::log().info("Requesting App Open ad.");
  const std::string& unit = unitId(showTestAds, AdFormat::AppOpen);
  // The ad is laid out for the screen as held; away from landscape the last landscape
  // orientation stands.
  engine::ScreenOrientation now = engine::device().screenOrientation();
  if (now == engine::ScreenOrientation::LandscapeLeft ||
      now == engine::ScreenOrientation::LandscapeRight)
    screenOrientation = now;
  platform::services().ads().loadAppOpenAd(
      unit, screenOrientation, CreateAdRequest(),
      whileAlive("app-open ad loaded",
                 [this](std::shared_ptr<platform::AppOpenAd> ad, std::optional<AdError> error) {
                   HandleAppOpenAdLoaded(std::move(ad), error);
                 }));
}

void GoogleAdMobController::HandleAppOpenAdLoaded(std::shared_ptr<platform::AppOpenAd> ad,
                                                  const std::optional<AdError>& error) {
  // After a failed load nothing below runs, so an ad still held keeps its own handlers and expiry
  // time. No retry is started here.
  if (!take(appOpenAd, std::move(ad), error, kAppOpenTexts)) return;
  // The handlers go on before the ad can be shown at the end of this method, so that its closing
  // or failure is not missed.
  appOpenAd->onClosed = whileAlive("app-open ad closed", [this] { HandleAppOpenAdClosed(); });
  appOpenAd->onFailedToShow = whileAlive(
      "app-open ad failed to show", [this](const AdError& e) { HandleAppOpenAdFailedToShow(e); });
  // The lifetime counts from the moment of loading, in the same local clock ticks that
  // IsAppOpenAdAvailable compares against.
  appOpenExpireTime = engine::wallClock().localNowTicks() + APPOPEN_TIMEOUT;
  // The very first run of the game only loads the ad; every later launch shows it at once.
  if (Preferences::FirstTimeOpen() == "False") {
    Preferences::SetFirstTimeOpen("True");
    return;
  }
  // This is reached after each successful load past the first run, so an ad requested after a
  // failed show is shown as soon as it arrives.
  ShowAppOpenAd();
}

bool GoogleAdMobController::IsAppOpenAdAvailable() const {
  // The ad must be held, still showable and short of its expiry; at the exact expiry tick it
  // already counts as expired.
  return appOpenAd && appOpenAd->canShow() &&
         engine::wallClock().localNowTicks() < appOpenExpireTime;
}

void GoogleAdMobController::ShowAppOpenAd() {
  if (!IsAppOpenAdAvailable()) return;
  // The displayed event goes out just before the show call, whereas the other full-screen formats
  // send theirs when the ad closes.
  analytics().OnAdDisplayed(kAppOpen);
  appOpenAd->show();
}

void GoogleAdMobController::DestroyAppOpenAd() {
  if (appOpenAd) appOpenAd->destroy();
  appOpenAd.reset();
}

void GoogleAdMobController::HandleAppOpenAdClosed() {
  engine::log().info("App open ad closed.");
  // Empties the slot without requesting a successor, so another app-open ad appears only after a
  // new call to RequestAndLoadAppOpenAd.
  DestroyAppOpenAd();
}

void GoogleAdMobController::HandleAppOpenAdFailedToShow(const AdError& error) {
  analytics().OnAdFailed(kAppOpen);
  engine::log().error("App open ad failed to open full screen content with error : " +
                      error.text());
  // The ad that failed stays in the slot until this load succeeds and replaces it.
  RequestAndLoadAppOpenAd();
}

// ---------------------------------------------------------------------------------------------
// Banners.

void GoogleAdMobController::RequestBannerAd(int positionIndex) {
  analytics().OnAdRequested(kBanner);
  engine::log().info("Requesting Banner ad.");
  const std::string& unit = unitId(showTestAds, AdFormat::Banner);
  // The old view is destroyed before its replacement is created, so the controller holds at most
  // one banner.
  DestroyBannerAd();
  bannerView = platform::services().ads().createBannerView(
      unit, platform::kStandardBanner,
      positionIndex == 0 ? platform::AdPosition::Bottom : platform::AdPosition::Top);
  // The banner owns its handlers, so they reach it by a plain pointer rather than keep it alive.
  platform::BannerView* banner = bannerView.get();
  // Both handlers must be attached before load is called, or an early outcome would find nobody
  // listening.
  bannerView->onLoaded =
      whileAlive("banner loaded", [this, banner] { HandleBannerLoaded(*banner); });
  bannerView->onLoadFailed =
      whileAlive("banner load failed", [this](const AdError& e) { HandleBannerLoadFailed(e); });
  bannerView->load(CreateAdRequest());
}

void GoogleAdMobController::DestroyBannerAd() {
  if (!bannerView) return;
  bannerView->destroy();
  bannerView.reset();
}

void GoogleAdMobController::HandleBannerLoaded(const platform::BannerView& banner) {
  analytics().OnAdDisplayed(kBanner);
  // The response info may be absent; the log line then ends after its label.
  auto info = banner.responseInfo();
  engine::log().info("Banner view loaded an ad with response : " + (info ? info->text() : ""));
}

void GoogleAdMobController::HandleBannerLoadFailed(const AdError& error) {
  // A failed load is only reported: the view stays in place and no new request is made here.
  analytics().OnAdFailed(kBanner);
  engine::log().error("Banner view failed to load an ad with error : " + error.text());
}

// ---------------------------------------------------------------------------------------------
// Interstitials.

void GoogleAdMobController::RequestAndLoadInterstitialAd() {
  analytics().OnAdRequested(kInterstitial);
  engine::log().info("Requesting Interstitial ad.");
  const std::string& unit = unitId(showTestAds, AdFormat::Interstitial);
  // The handle stays until the new load succeeds, but a destroyed ad can no longer be shown,
  // so a show request in between takes the not-ready path.
  if (interstitialAd) interstitialAd->destroy();
  platform::services().ads().loadInterstitialAd(
      unit, CreateAdRequest(),
      whileAlive("interstitial loaded", [this](std::shared_ptr<platform::InterstitialAd> ad,
                                               std::optional<AdError> error) {
        HandleInterstitialAdLoaded(std::move(ad), error);
      }));
}

void GoogleAdMobController::HandleInterstitialAdLoaded(std::shared_ptr<platform::InterstitialAd> ad,
                                                       const std::optional<AdError>& error) {
  // A failed load leaves the slot as it was and does not retry. The next ShowInterstitial finds no
  // showable ad there and requests again.
  if (!take(interstitialAd, std::move(ad), error, kInterstitialTexts)) return;
  interstitialAd->onClosed =
      whileAlive("interstitial closed", [this] { HandleInterstitialAdClosed(); });
  interstitialAd->onFailedToShow =
      whileAlive("interstitial failed to show",
                 [this](const AdError& e) { HandleInterstitialAdFailedToShow(e); });
}

void GoogleAdMobController::ShowInterstitial(InterstitialPurpose index) {
  // Stored before any branch, because each way out ends in code that may read it later: Retry, for
  // instance, leaves 3 for the scene to find.
  interstitialAdVal = static_cast<int>(index);
  if (interstitialAd && interstitialAd->canShow()) {
    // The flag is used up only when an ad is ready; on the not-ready path below it stays set.
    if (justRewarded) {
      // The player has just watched a video for the double reward; a second ad in a row is
      // spared, and this one is kept for the next request.
      justRewarded = false;
      InterstitialAds.CloseAdCallBack.invoke();
    } else {
      interstitialAd->show();
    }
    return;
  }
  // Scaled time on purpose: callers that come from a paused screen restore the clock first.
  schedule(&GoogleAdMobController::InterstitialReady, 0.1);
  // The player does not wait for this load. InterstitialReady reports the request as over after
  // 0.1 s, and the ad, once loaded, serves a later request.
  RequestAndLoadInterstitialAd();
  engine::log().info("Interstitial ad is not ready yet.");
}

void GoogleAdMobController::HandleInterstitialAdClosed() {
  analytics().OnAdDisplayed(kInterstitial);
  engine::log().info("Interstitial ad closed.");
  InterstitialAds.CloseAdCallBack.invoke();
  // Destroys the ad just closed and asks for its successor, so that one can be ready by the next
  // request.
  RequestAndLoadInterstitialAd();
}

void GoogleAdMobController::HandleInterstitialAdFailedToShow(const AdError& error) {
  analytics().OnAdFailed(kInterstitial);
  engine::log().error("Interstitial ad failed to open full screen content with error : " +
                      error.text());
}

// ---------------------------------------------------------------------------------------------
// Rewarded ads.

void GoogleAdMobController::RequestAndLoadRewardedAd() {
  // Unlike the interstitial request, this one does not destroy the ad in the slot, which stays
  // held until a new load succeeds.
  analytics().OnAdRequested(kRewarded);
  engine::log().info("Requesting Rewarded Ad.");
  platform::services().ads().loadRewardedAd(
      unitId(showTestAds, AdFormat::Rewarded), CreateAdRequest(),
      whileAlive("rewarded ad loaded",
                 [this](std::shared_ptr<platform::RewardedAd> ad, std::optional<AdError> error) {
                   HandleRewardedAdLoaded(std::move(ad), error);
                 }));
}

void GoogleAdMobController::HandleRewardedAdLoaded(std::shared_ptr<platform::RewardedAd> ad,
                                                   const std::optional<AdError>& error) {
  if (!take(rewardedAd, std::move(ad), error, kRewardedTexts)) return;
  rewardedAd->onClosed = whileAlive("rewarded ad closed", [this] { HandleRewardedAdClosed(); });
  rewardedAd->onFailedToShow = whileAlive(
      "rewarded ad failed to show", [this](const AdError& e) { HandleRewardedAdFailedToShow(e); });
}

void GoogleAdMobController::ShowRewardedAd(RewardedPurpose index) {
  rewardAdIndex = static_cast<int>(index);
  // The reward handler is passed with the show call, while the close handler was attached on
  // loading. Both are needed, because closing alone does not tell whether the ad paid.
  if (rewardedAd) {
    // An ad already shown is shown again; the network answers with a failure to show.
    rewardedAd->show(whileAlive("rewarded ad reward", [this](const platform::Reward& reward) {
      HandleUserEarnedReward(reward);
    }));
    return;
  }
  // With no ad held, nothing is reported to the scene for this request; the load only serves a
  // later one.
  RequestAndLoadRewardedAd();
  engine::log().info("Rewarded ad is not ready yet.");
}

void GoogleAdMobController::HandleUserEarnedReward(const platform::Reward& reward) {
  engine::log().info(fmt::format("Rewarded ad granted a reward: {}", reward.amount));
  // Only the flag is set here, and the scene's reaction pays out later. The network's amount is
  // merely logged, as the reward itself follows from rewardAdIndex: Cash, with index 1, stands for
  // 500 cash.
  rewardEarned = true;
}

void GoogleAdMobController::HandleRewardedAdClosed() {
  analytics().OnAdDisplayed(kRewarded);
  engine::log().info("Rewarded ad closed.");
  // This also runs when the ad was closed without paying; listeners tell the two cases apart by
  // rewardEarned.
  RewardedAds.CloseAdCallBack.invoke();
  RequestAndLoadRewardedAd();
}

void GoogleAdMobController::HandleRewardedAdFailedToShow(const AdError& error) {
  analytics().OnAdFailed(kRewarded);
  engine::log().error("Rewarded ad failed to open full screen content with error : " +
                      error.text());
}

// ---------------------------------------------------------------------------------------------
// Rewarded interstitials.

void GoogleAdMobController::RequestRewardedInterstitialAd() {
  analytics().OnAdRequested(kRewardedInterstitial);
  engine::log().info("Requesting Rewarded Interstitial ad.");
  platform::services().ads().loadRewardedInterstitialAd(
      unitId(showTestAds, AdFormat::RewardedInterstitial), CreateAdRequest(),
      whileAlive("rewarded interstitial loaded",
                 [this](std::shared_ptr<platform::RewardedInterstitialAd> ad,
                        std::optional<AdError> error) {
                   HandleRewardedInterstitialAdLoaded(std::move(ad), error);
                 }));
}

void GoogleAdMobController::HandleRewardedInterstitialAdLoaded(
    std::shared_ptr<platform::RewardedInterstitialAd> ad, const std::optional<AdError>& error) {
  if (!take(rewardedInterstitialAd, std::move(ad), error, kRewardedInterstitialTexts)) return;
  rewardedInterstitialAd->onClosed =
      whileAlive("rewarded interstitial closed", [this] { HandleRewardedInterstitialAdClosed(); });
  rewardedInterstitialAd->onFailedToShow =
      whileAlive("rewarded interstitial failed to show",
                 [this](const AdError& e) { HandleRewardedInterstitialAdFailedToShow(e); });
}

void GoogleAdMobController::ShowRewardedInterstitialAd() {
  if (rewardedInterstitialAd) {
    rewardedInterstitialAd->show(whileAlive(
        "rewarded interstitial reward",
        [this](const platform::Reward& reward) { HandleRewardedInterstitialReward(reward); }));
    return;
  }
  RequestRewardedInterstitialAd();
  engine::log().info("Rewarded Interstitial ad is not ready yet.");
}

void GoogleAdMobController::HandleRewardedInterstitialReward(const platform::Reward& reward) {
  engine::log().info(fmt::format("Rewarded interstitial granded a reward: {}", reward.amount));
  // Index 0 stands for the double mission reward; with any other index this handler pays nothing
  // and only requests the next ad.
  if (rewardedinterstitalAdIndex == 0) {
    if (AdReactions* reactions = sceneReactions(engine())) reactions->DoubleMissionReward();
    // Set even when the scene has no reactions. ShowInterstitial reads it to spare the player the
    // next interstitial that is ready.
    justRewarded = true;
  }
  // The successor is requested when the reward arrives, not on closing; the close handler only
  // reports.
  RequestRewardedInterstitialAd();
}

void GoogleAdMobController::HandleRewardedInterstitialAdClosed() {
  analytics().OnAdDisplayed(kRewardedInterstitial);
  engine::log().info("Rewarded intersitial ad closed.");
}

void GoogleAdMobController::HandleRewardedInterstitialAdFailedToShow(const AdError& error) {
  analytics().OnAdFailed(kRewardedInterstitial);
  engine::log().error("Rewarded interstitial ad failed to open full screen content with error : " +
                      error.text());
}

// ---------------------------------------------------------------------------------------------
// Handing outcomes to the scene.

void GoogleAdMobController::RewardReady() {
  // Tells the scene no more than that the ad is over; whether it paid, and for what, stays in
  // rewardEarned and rewardAdIndex.
  if (AdReactions* reactions = sceneReactions(engine())) reactions->RewardedAdClosed();
}

void GoogleAdMobController::InterstitialReady() {
  // ShowInterstitial schedules this when no ad is ready, so the scene's action goes ahead just as
  // it would after a closed ad.
  if (AdReactions* reactions = sceneReactions(engine())) reactions->InterstialAdClosed();
}

}  // namespace game
