#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "content/GameLinks.h"
#include "platform/AdSettings.h"

namespace content {

/// The game's account settings that designers keep in data/settings.json: the live ad unit id
/// of each format, the targeting keyword every ad request carries, the push service's
/// application id, and every link the game opens.
///
///   {"ads": {"units": {"appOpen": "...", "banner": "...", "interstitial": "...",
///                      "rewarded": "...", "rewardedInterstitial": "..."},
///            "requestKeyword": "flight-game",
///            "pushApplicationId": "3d7a1f0c-52e4-4b8e-9a61-0c2f5d8e7b93"},
///    "links": {"store": {"android": "https://...", "ios": "https://..."},
///              "developerPage": "https://...",
///              "otherGames": [{"name": "...", "android": "https://...", "ios": "https://..."},
///                             ... exactly three],
///              "social": {"facebook": "https://...", "twitter": "...", "youtube": "...",
///                         "linkedIn": "...", "instagram": "..."},
///              "iconAd": {"image": "https://...", "document": "https://...",
///                         "title": "...", "link": "https://..."}}}
///
/// Every field is required and none may be empty; unknown fields are refused. Every field of
/// "links" but the names and the icon ad's title is an http:// or https:// address. The "ads"
/// object is checked first, so a file with faults in both reports the ads' fault.
struct SettingsData {
  /// The settings read from a file, or one error line naming the file and the field
  /// ("settings.json: ads: units.banner: must be a string, got a number",
  /// "settings.json: links: otherGames[1].android: must be an http or https address"), with
  /// `ads` and `links` cleared.
  struct Load {
    /// The ad settings with the file's live units, keyword and push id; the rest as defaulted.
    platform::AdSettings ads;
    /// Every link of the "links" object, the other games in the file's order.
    GameLinks links;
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
