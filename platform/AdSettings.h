#pragma once

#include <string>

#include "platform/AdTypes.h"

namespace platform {

/// One ad unit id per format.
struct AdUnitIds {
  std::string appOpen{};
  std::string banner{};
  std::string interstitial{};
  std::string rewarded{};
  std::string rewardedInterstitial{};

  /// The id for `format`.
  const std::string& forFormat(AdFormat format) const;
};

/// The game's ad and push account settings, read from the settings data file. The defaults
/// are the network's published test units; the live units and the push application id belong
/// to the game's accounts and come from the data file (empty until then: a load for an empty
/// unit fails with an invalid-request error, and push start-up logs an error).
struct AdSettings {
  /// True: every load uses the test units; false: the live units.
  bool showTestAds = false;
  AdUnitIds liveUnits{};
  AdUnitIds testUnits{
      .appOpen = "ca-app-pub-3940256099942544/9257395921",
      .banner = "ca-app-pub-3940256099942544/6300978111",
      .interstitial = "ca-app-pub-3940256099942544/1033173712",
      .rewarded = "ca-app-pub-3940256099942544/5224354917",
      .rewardedInterstitial = "ca-app-pub-3940256099942544/5354046379",
  };
  /// The one targeting keyword every ad request carries.
  std::string requestKeyword = "flight-game";
  /// The push service's application id: a 36-character UUID text.
  std::string pushApplicationId{};

  /// The unit id for `format` in the mode `showTestAds` selects.
  const std::string& unitId(AdFormat format) const {
    return (showTestAds ? testUnits : liveUnits).forFormat(format);
  }
};

}  // namespace platform
