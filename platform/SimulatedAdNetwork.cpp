/*
 * Plays an ad network from settings and a seeded random generator. A load or show is noted and its
 * outcome drawn at the moment of the call, then the answer is posted to the executor with the
 * simulated delay and reaches the game through its handlers. The network owns the shared core that
 * holds settings, generator, queue and records; ads and banners point to it weakly and do nothing
 * once it is gone. The number and order of draws are part of the behaviour, since a draw added or
 * skipped shifts the outcomes that follow under the same seed.
 */
#include "platform/SimulatedAdNetwork.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "platform/MainThreadExecutor.h"

namespace platform {

namespace {

constexpr const char* kDomain = "fernhollow.ads.simulated";

AdError makeError(int code, std::string message) {
  return {.code = code, .message = std::move(message), .domain = kDomain};
}

// Handlers are copied before the call: a handler may replace itself, or drop the last handle
// to its ad, while it runs.
template <class... Params, class... Args>
void raise(const std::function<void(Params...)>& handler, const Args&... args) {
  if (!handler) return;
  // Arguments go in by reference, so callers pass values that outlive the call, such as captures
  // of the posted task.
  auto call = handler;
  call(args...);
}

}  // namespace

AdBehaviour& AdSimulation::behaviour(AdFormat format) {
  return fieldFor(*this, format);
}

// What a load will answer, decided when the load is made so that outcomes follow the order of
// calls and not the order of delivery.
struct LoadOutcome {
  double latency = 0;
  std::optional<AdError> error;
  ResponseInfo info;
};

// State shared by the network and the ads it hands out. It must be held by a shared_ptr, because
// load() takes a weak pointer to itself for the ads it creates.
struct SimulatedAdNetwork::Core : std::enable_shared_from_this<Core> {
  Core(engine::Engine& host, AdSimulation settings)
      : engine(host), simulation(std::move(settings)), random(simulation.seed), executor(host) {}

  LoadOutcome decideLoad(AdFormat format, std::string_view unitId);
  template <class Ad, class Impl>
  void load(AdFormat format, std::string_view unitId, ScreenOrientation orientation,
            const AdRequest& request, AdLoaded<Ad> onLoaded);
  void present(FullScreenAd& ad, std::weak_ptr<FullScreenAd> handle, bool& used,
               std::function<void(const Reward&)> onReward);

  engine::Engine& engine;
  // Declared before the generator, which takes its seed from here; members are initialised in the
  // order of declaration.
  AdSimulation simulation;
  engine::Random random;
  MainThreadExecutor executor;
  RequestConfiguration configuration;
  bool iosPause = false;
  int initializeCalls = 0;
  // True from an accepted show until its close is delivered, and so already before the opened
  // event has run.
  bool showing = false;
  std::vector<AdLoadRecord> loads;
  std::vector<AdShowRecord> shows;
  std::vector<BannerRecord> banners;
};

namespace {

using Core = SimulatedAdNetwork::Core;

// An ad is live for its events while its handle exists and the game has not destroyed it.
std::shared_ptr<FullScreenAd> live(const std::weak_ptr<FullScreenAd>& handle) {
  // The returned pointer also keeps the ad in being while the caller raises an event on it, even
  // if the handler drops the game's last handle.
  auto ad = handle.lock();
  return ad && !ad->destroyed() ? ad : nullptr;
}

// Common part of the four full-screen formats: it holds the ad's identity and state and leaves the
// showing to the core. The interface is a template parameter because the formats differ in the
// signature of show().
template <class Interface>
class SimulatedAd : public Interface, public std::enable_shared_from_this<SimulatedAd<Interface>> {
 public:
  SimulatedAd(std::weak_ptr<Core> core, AdFormat format, std::string unitId, ResponseInfo info)
      : core_(std::move(core)),
        format_(format),
        unitId_(std::move(unitId)),
        info_(std::move(info)) {}

  AdFormat format() const override { return format_; }
  const std::string& unitId() const override { return unitId_; }
  const ResponseInfo& responseInfo() const override { return info_; }
  // Turns false after the first attempt to show, even a failed one. It does not tell whether
  // another ad is on screen.
  bool canShow() const override { return !used_ && !destroyed_; }
  void destroy() override { destroyed_ = true; }
  bool destroyed() const override { return destroyed_; }

 protected:
  void present(std::function<void(const Reward&)> onReward) {
    // The core gets the used flag by reference and sets it, while the weak handle lets the posted
    // events find out whether the ad still exists.
    if (auto core = core_.lock())
      core->present(*this, this->weak_from_this(), used_, std::move(onReward));
  }

 private:
  std::weak_ptr<Core> core_;
  AdFormat format_;
  std::string unitId_;
  ResponseInfo info_;
  bool used_ = false;
  bool destroyed_ = false;
};

class SimulatedAppOpenAd final : public SimulatedAd<AppOpenAd> {
 public:
  using SimulatedAd::SimulatedAd;
  void show() override { present({}); }
};

class SimulatedInterstitialAd final : public SimulatedAd<InterstitialAd> {
 public:
  using SimulatedAd::SimulatedAd;
  void show() override { present({}); }
};

class SimulatedRewardedAd final : public SimulatedAd<RewardedAd> {
 public:
  using SimulatedAd::SimulatedAd;
  void show(std::function<void(const Reward&)> onReward) override { present(std::move(onReward)); }
};

class SimulatedRewardedInterstitialAd final : public SimulatedAd<RewardedInterstitialAd> {
 public:
  using SimulatedAd::SimulatedAd;
  void show(std::function<void(const Reward&)> onReward) override { present(std::move(onReward)); }
};

// A banner can be loaded again and again, unlike the full-screen ads, which come into being with
// one finished load. Its events need the view to be held by a shared_ptr.
class SimulatedBannerView final : public BannerView,
                                  public std::enable_shared_from_this<SimulatedBannerView> {
 public:
  SimulatedBannerView(std::weak_ptr<Core> core, size_t record, std::string unitId, AdSize size,
                      AdPosition position)
      : core_(std::move(core)),
        record_(record),
        unitId_(std::move(unitId)),
        size_(size),
        position_(position) {}

  const std::string& unitId() const override { return unitId_; }
  AdSize size() const override { return size_; }
  AdPosition position() const override { return position_; }
  std::optional<ResponseInfo> responseInfo() const override { return info_; }
  bool destroyed() const override { return destroyed_; }

  void destroy() override {
    // Further calls have no effect, and load() on a destroyed view returns without a record or a
    // draw.
    if (destroyed_) return;
    destroyed_ = true;
    // An index and not a pointer, since the list of banners may move in memory as it grows.
    // Records are appended and not removed, so the index stays right.
    if (auto core = core_.lock()) core->banners[record_].destroyed = true;
  }

  void load(const AdRequest& request) override {
    auto core = core_.lock();
    if (!core || destroyed_) return;
    core->loads.push_back({AdFormat::Banner, unitId_, request, ScreenOrientation::Unspecified});
    LoadOutcome outcome = core->decideLoad(AdFormat::Banner, unitId_);
    // Drawn even if the load will fail, so that the fill rate does not shift the later draws.
    bool click = core->random.value() < core->simulation.banner.clickRate;
    // If a second load follows before the first is answered, the counter stands at 2 and the first
    // answer, carrying 1, is dropped.
    uint64_t generation = ++generation_;
    std::weak_ptr<SimulatedBannerView> handle = weak_from_this();
    core->executor.postAfter(
        outcome.latency,
        [handle, generation, outcome, click] {
          auto banner = handle.lock();
          if (!banner || banner->destroyed_ || banner->generation_ != generation) return;
          if (outcome.error) {
            // The response info of an earlier successful load stays in place after a failure.
            raise(banner->onLoadFailed, *outcome.error);
            return;
          }
          // Set before the handlers run, so that onLoaded can already read it.
          banner->info_ = outcome.info;
          raise(banner->onLoaded);
          raise(banner->onImpression);
          if (click) raise(banner->onClicked);
        },
        "banner load");
  }

 private:
  std::weak_ptr<Core> core_;
  size_t record_;
  std::string unitId_;
  AdSize size_;
  AdPosition position_;
  std::optional<ResponseInfo> info_;
  uint64_t generation_ = 0;  // a newer load supersedes the answer of an older one
  bool destroyed_ = false;
};

}  // namespace

// Draws the delay, the fill, the response id and the adapter in this fixed order, and only then
// looks at what applies.
LoadOutcome Core::decideLoad(AdFormat format, std::string_view unitId) {
  const AdBehaviour& b = simulation.behaviour(format);
  LoadOutcome outcome;
  // Every load draws the same numbers whatever its outcome, so that changing one format's
  // fill does not reshuffle what the other formats get.
  double spread = std::max(0.0, b.maxLoadSeconds - b.minLoadSeconds);
  // With limits of 0.5 and 2 seconds, a draw of 0.5 gives 0.5 + 1.5 * 0.5 = 1.25 seconds. A
  // maximum below the minimum gives a spread of 0, and a negative minimum counts as 0.
  outcome.latency = std::max(0.0, b.minLoadSeconds) + spread * random.value();
  bool filled = random.value() < b.fillRate;
  uint64_t responseId = random.nextU64();
  std::vector<const MediationAdapter*> ready;
  for (const MediationAdapter& a : simulation.adapters)
    if (a.status.state == AdapterState::Ready) ready.push_back(&a);
  // Drawn even when no adapter is ready; the result is then left unused.
  int pick = random.range(0, static_cast<int>(ready.size()));

  // The first fault that applies is reported: an empty unit id outranks missing adapters, and
  // those outrank a missing fill.
  if (unitId.empty()) {
    outcome.error = makeError(AdError::kInvalidRequest,
                              fmt::format("Invalid request: the {} ad unit id is empty; set it "
                                          "in the ad settings.",
                                          formatName(format)));
  } else if (ready.empty()) {
    outcome.error = makeError(AdError::kInternalError, "No mediation adapter is ready.");
  } else if (!filled) {
    outcome.error = makeError(AdError::kNoFill, "No fill.");
  } else {
    // The id is padded to 16 hexadecimal digits, so 255 becomes 00000000000000ff.
    outcome.info = {.responseId = fmt::format("{:016x}", responseId),
                    .mediationAdapterClassName = ready[static_cast<size_t>(pick)]->name};
  }
  return outcome;
}

template <class Ad, class Impl>
void Core::load(AdFormat format, std::string_view unitId, ScreenOrientation orientation,
                const AdRequest& request, AdLoaded<Ad> onLoaded) {
  // Noted before the outcome is known, so failed loads and loads without a callback are listed
  // too.
  loads.push_back({format, std::string(unitId), request, orientation});
  LoadOutcome outcome = decideLoad(format, unitId);
  executor.postAfter(
      outcome.latency,
      [core = weak_from_this(), format, unit = std::string(unitId), outcome,
       onLoaded = std::move(onLoaded)] {
        if (!onLoaded) return;
        if (outcome.error) {
          onLoaded(nullptr, outcome.error);
          return;
        }
        // The ad is made at delivery and handed straight to the callback. The game must keep the
        // pointer, or the ad ends with the call.
        onLoaded(std::make_shared<Impl>(core, format, unit, outcome.info), std::nullopt);
      },
      fmt::format("{} load", formatName(format)));
}

// Settles the outcome at once and posts the events: either a failure alone, or opened, impression
// and perhaps a click, then after the show time the reward, if granted, and the close.
void Core::present(FullScreenAd& ad, std::weak_ptr<FullScreenAd> handle, bool& used,
                   std::function<void(const Reward&)> onReward) {
  AdFormat format = ad.format();
  shows.push_back({format, ad.unitId()});
  std::string name(formatName(format));
  // The attempt is already in the records, but a destroyed ad gets no events, so the log is the
  // place where the refusal shows.
  if (ad.destroyed()) {
    engine.log().error(
        fmt::format("ad network: show of a destroyed {} ad (unit {}); load a new "
                    "one instead",
                    name, ad.unitId()));
    return;
  }
  const AdBehaviour& b = simulation.behaviour(format);
  // As with loads, every show draws the same numbers whatever comes of it.
  bool networkFails = random.value() < b.showFailureRate;
  bool click = random.value() < b.clickRate;
  bool rewarded = format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
  // The draw stands first because && stops at a false left side: with the format tested first, an
  // interstitial would take one draw fewer than a rewarded ad.
  bool granted = random.value() < b.rewardRate && rewarded;
  std::optional<AdError> failure;
  // A spent ad is reported before a busy screen, and a busy screen before a drawn network failure.
  if (used) {
    failure = makeError(AdError::kAdAlreadyShown, "The ad has already been shown.");
  } else if (showing) {
    failure = makeError(AdError::kAnotherAdShowing, "Another full-screen ad is already showing.");
  } else if (networkFails) {
    failure = makeError(AdError::kInternalError, "The ad could not be shown.");
  }
  // Set on failure as well, so an ad refused because another was showing is spent and a new one
  // must be loaded.
  used = true;
  if (failure) {
    executor.post(
        [handle, error = *failure] {
          if (auto a = live(handle)) raise(a->onFailedToShow, error);
        },
        name + " failed to show");
    return;
  }

  // Set here and not in the posted task, so that a second show made before the opened event runs
  // already finds the screen taken.
  showing = true;
  executor.post(
      [handle, click] {
        // The handle is checked afresh before each event, since the handler just run may have
        // destroyed or released the ad.
        if (auto a = live(handle)) raise(a->onOpened);
        if (auto a = live(handle)) raise(a->onImpression);
        if (click)
          if (auto a = live(handle)) raise(a->onClicked);
      },
      name + " opened");
  if (granted) {
    executor.postAfter(
        b.showSeconds,
        [handle, reward = b.reward, onReward = std::move(onReward)] {
          if (live(handle)) raise(onReward, reward);
        },
        name + " reward");
  }
  // Has the same delay as the reward and is posted after it; reward before close rests on the
  // executor keeping that order for equal delays.
  executor.postAfter(
      b.showSeconds,
      [this, handle] {
        // The screen is free again even if the game destroyed the ad while it showed.
        showing = false;
        if (auto a = live(handle)) raise(a->onClosed);
      },
      name + " closed");
}

SimulatedAdNetwork::SimulatedAdNetwork(engine::Engine& engine, AdSimulation simulation)
    : core_(std::make_shared<Core>(engine, std::move(simulation))) {}

SimulatedAdNetwork::~SimulatedAdNetwork() = default;

// Kept for the getter to report; present() does not consult it.
void SimulatedAdNetwork::setIosAppPauseOnFullScreenAd(bool pause) {
  core_->iosPause = pause;
}

RequestConfiguration SimulatedAdNetwork::requestConfiguration() const {
  return core_->configuration;
}

void SimulatedAdNetwork::setRequestConfiguration(RequestConfiguration configuration) {
  core_->configuration = std::move(configuration);
}

void SimulatedAdNetwork::initialize(std::function<void(const InitializationStatus&)> onComplete) {
  ++core_->initializeCalls;
  // A copy of the adapters as they are now, so the callback does not see changes made during the
  // delay. Loads do not wait for this call.
  InitializationStatus status{core_->simulation.adapters};
  core_->executor.postAfter(
      core_->simulation.initializeSeconds,
      [status = std::move(status), onComplete = std::move(onComplete)] {
        if (onComplete) onComplete(status);
      },
      "ad network initialisation");
}

void SimulatedAdNetwork::runOnMainThread(std::function<void()> action) {
  core_->executor.post(std::move(action), "ad network action");
}

void SimulatedAdNetwork::loadAppOpenAd(std::string_view unitId, ScreenOrientation orientation,
                                       const AdRequest& request, AdLoaded<AppOpenAd> onLoaded) {
  core_->load<AppOpenAd, SimulatedAppOpenAd>(AdFormat::AppOpen, unitId, orientation, request,
                                             std::move(onLoaded));
}

void SimulatedAdNetwork::loadInterstitialAd(std::string_view unitId, const AdRequest& request,
                                            AdLoaded<InterstitialAd> onLoaded) {
  core_->load<InterstitialAd, SimulatedInterstitialAd>(
      AdFormat::Interstitial, unitId, ScreenOrientation::Unspecified, request, std::move(onLoaded));
}

void SimulatedAdNetwork::loadRewardedAd(std::string_view unitId, const AdRequest& request,
                                        AdLoaded<RewardedAd> onLoaded) {
  core_->load<RewardedAd, SimulatedRewardedAd>(
      AdFormat::Rewarded, unitId, ScreenOrientation::Unspecified, request, std::move(onLoaded));
}

void SimulatedAdNetwork::loadRewardedInterstitialAd(std::string_view unitId,
                                                    const AdRequest& request,
                                                    AdLoaded<RewardedInterstitialAd> onLoaded) {
  core_->load<RewardedInterstitialAd, SimulatedRewardedInterstitialAd>(
      AdFormat::RewardedInterstitial, unitId, ScreenOrientation::Unspecified, request,
      std::move(onLoaded));
}

std::shared_ptr<BannerView> SimulatedAdNetwork::createBannerView(std::string_view unitId,
                                                                 AdSize size, AdPosition position) {
  // The record must be added first, as the view is given its index: the first banner gets 0.
  core_->banners.push_back({std::string(unitId), size, position, false});
  return std::make_shared<SimulatedBannerView>(core_, core_->banners.size() - 1,
                                               std::string(unitId), size, position);
}

// Changes apply to later loads and shows; answers already on their way keep their drawn outcome. A
// new seed has no effect, because the generator took its seed when the core was built.
AdSimulation& SimulatedAdNetwork::simulation() {
  return core_->simulation;
}
bool SimulatedAdNetwork::iosAppPauseOnFullScreenAd() const {
  return core_->iosPause;
}
int SimulatedAdNetwork::initializeCalls() const {
  return core_->initializeCalls;
}
const std::vector<AdLoadRecord>& SimulatedAdNetwork::loads() const {
  return core_->loads;
}
const std::vector<AdShowRecord>& SimulatedAdNetwork::shows() const {
  return core_->shows;
}
const std::vector<BannerRecord>& SimulatedAdNetwork::banners() const {
  return core_->banners;
}

// Counts the records not marked destroyed, so a view that was let go without destroy() is still
// included.
int SimulatedAdNetwork::liveBannerCount() const {
  return static_cast<int>(std::count_if(core_->banners.begin(), core_->banners.end(),
                                        [](const BannerRecord& b) { return !b.destroyed; }));
}

bool SimulatedAdNetwork::fullScreenAdShowing() const {
  return core_->showing;
}
MainThreadExecutor& SimulatedAdNetwork::executor() {
  return core_->executor;
}

}  // namespace platform
