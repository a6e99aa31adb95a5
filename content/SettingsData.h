#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/AdSettings.h"

namespace content {

/// The game's account settings that designers keep in data/settings.json: the live ad unit id
/// of each format, the targeting keyword every ad request carries and the push service's
/// application id.
///
///   {"ads": {"units": {"appOpen": "...", "banner": "...", "interstitial": "...",
///                      "rewarded": "...", "rewardedInterstitial": "..."},
///            "requestKeyword": "flight-game",
///            "pushApplicationId": "3d7a1f0c-52e4-4b8e-9a61-0c2f5d8e7b93"}}
///
/// Every field is required and none may be empty; unknown fields are refused.
struct SettingsData {
  /// The settings read from a file, or one error line naming the file and the field
  /// ("settings.json: ads.units.banner: must be a string, got number").
  struct Load {
    /// The ad settings with the file's live units, keyword and push id; the rest as defaulted.
    platform::AdSettings ads;
    std::string error;
    bool ok() const { return error.empty(); }
  };

  static Load load(const std::filesystem::path& file);
  /// Checks `text` as the contents of a file called `fileName` (used in messages only).
  static Load parse(std::string_view text, std::string_view fileName);
  /// settings.json in the folder named by FERNFLIGHT_DATA when it is set and not empty, else in
  /// the data folder the build was made with.
  static std::filesystem::path defaultFile();
};

}  // namespace content
