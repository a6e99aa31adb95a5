#pragma once

#include <string>
#include <vector>

namespace content {

/// Where the game's links lead, kept with the account settings in data/settings.json: the
/// game's own store pages, the maker's pages, other games of the maker and the icon ad's
/// addresses. Every link is opened with the system's URL opener, never through a shell.
struct GameLinks {
  /// The game's own store listing: rated from the settings and the rate prompt, shared.
  std::string storeAndroid;
  std::string storeIos;
  /// The maker's developer page in the store ("more games").
  std::string developerPage;

  /// Another game of the maker, promoted in the menu.
  struct OtherGame {
    std::string name;
    std::string android;
    std::string ios;
  };
  /// Exactly three, in the order of the main menu's promotion controls: the cross-promotion
  /// link, the menu icon ad, the entrance ad. The house-ad panel's three slots use them too.
  std::vector<OtherGame> otherGames;

  /// The maker's page on each social network; the earn screen pays once for visiting each.
  std::string facebook;
  std::string twitter;
  std::string youtube;
  std::string linkedIn;
  std::string instagram;

  /// The icon ad: the picture downloaded, the promotion document fetched with it, the title
  /// shown under the picture and the store page its click opens.
  std::string iconAdImage;
  std::string iconAdDocument;
  std::string iconAdTitle;
  std::string iconAdLink;
};

}  // namespace content
