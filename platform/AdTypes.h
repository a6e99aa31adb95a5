#pragma once

// The plain records the ad network trades in: formats, requests, the request configuration,
// adapter states, rewards, response info and errors.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/device/ScreenOrientation.h"

namespace platform {

/// The ad formats the network serves, numbered as the game reports them.
enum class AdFormat {
  AppOpen = 0,
  Banner = 1,
  Interstitial = 2,
  Rewarded = 3,
  RewardedInterstitial = 4
};

/// "app-open", "banner", "interstitial", "rewarded" or "rewarded interstitial".
std::string_view formatName(AdFormat format);

/// The field of `perFormat` that belongs to `format`, for records that keep one of something
/// per format under the names `appOpen`, `banner`, `interstitial`, `rewarded` and
/// `rewardedInterstitial`.
template <class PerFormat>
auto& fieldFor(PerFormat& perFormat, AdFormat format) {
  switch (format) {
    case AdFormat::AppOpen:
      return perFormat.appOpen;
    case AdFormat::Banner:
      return perFormat.banner;
    case AdFormat::Interstitial:
      return perFormat.interstitial;
    case AdFormat::Rewarded:
      return perFormat.rewarded;
    case AdFormat::RewardedInterstitial:
      return perFormat.rewardedInterstitial;
  }
  return perFormat.interstitial;
}

/// The screen orientation an app-open ad is requested for.
using engine::ScreenOrientation;

/// A banner's size in density-independent pixels.
struct AdSize {
  int width = 0;
  int height = 0;
  constexpr bool operator==(const AdSize&) const = default;
};
/// The standard 320 × 50 banner.
inline constexpr AdSize kStandardBanner{320, 50};

/// Where a banner is anchored on the screen.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

/// One ad request: the targeting keywords sent with a load, in order.
struct AdRequest {
  std::vector<std::string> keywords{};
  bool operator==(const AdRequest&) const = default;
};

/// Whether requests are to be treated as directed at children; unspecified leaves it to the
/// account's defaults.
enum class ChildDirectedTreatment { Unspecified, False, True };
/// The highest content rating of the ads served; unspecified leaves it to the account.
enum class MaxAdContentRating { Unspecified, G, PG, T, MA };

/// The configuration every request carries once installed with
/// `AdNetwork::setRequestConfiguration`. The default is what the network starts with.
struct RequestConfiguration {
  std::vector<std::string> testDeviceIds{};  // devices that receive test ads only
  ChildDirectedTreatment tagForChildDirectedTreatment = ChildDirectedTreatment::Unspecified;
  MaxAdContentRating maxAdContentRating = MaxAdContentRating::Unspecified;
  bool sameAppKeyEnabled = false;  // lets the network use an app-scoped key for frequency rules
  bool operator==(const RequestConfiguration&) const = default;
};

/// A mediation adapter's state when initialisation completes.
enum class AdapterState { NotReady = 0, Ready = 1 };

struct AdapterStatus {
  AdapterState state = AdapterState::NotReady;
  std::string description{};  // the adapter's own words, e.g. "Timeout."
  int latencyMillis = 0;      // how long the adapter took to initialise
};

/// One mediation adapter by its class name, with its status.
struct MediationAdapter {
  std::string name{};
  AdapterStatus status{};
};

/// What initialisation reports: every mediation adapter in the network's order.
struct InitializationStatus {
  std::vector<MediationAdapter> adapters{};
  /// The status of the adapter called `name`, or null.
  const AdapterStatus* find(std::string_view name) const;
};

/// What a rewarded format grants: a type named in the ad unit's set-up and an amount.
struct Reward {
  std::string type{};
  double amount = 0;
};

/// Which response served an ad and which mediation adapter delivered it.
struct ResponseInfo {
  std::string responseId{};
  std::string mediationAdapterClassName{};
  /// "Response ID: ..., Mediation Adapter Class Name: ...", for log lines.
  std::string text() const;
};

/// Why a load or a show failed. Expected failures (no fill above all) arrive as this value.
struct AdError {
  // Codes as mediation networks number them.
  static constexpr int kInternalError = 0;
  static constexpr int kInvalidRequest = 1;
  static constexpr int kNoFill = 3;
  static constexpr int kAdAlreadyShown = 4;
  static constexpr int kAnotherAdShowing = 5;

  int code = kInternalError;
  std::string message{};  // "No fill."
  std::string domain{};   // which layer of the network raised it
  /// "No fill. (code 3, domain ...)", for log lines.
  std::string text() const;
};

}  // namespace platform
