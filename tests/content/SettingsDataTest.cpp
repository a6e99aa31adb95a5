/*
 * Checks how the settings file is turned into ad settings and links. Most tests start from
 * validFile(), a complete document built in memory, turn it into text and parse it, so they go
 * through the same parser as a real file. The reading tests leave it unchanged and compare field
 * by field; the fault table spoils a new copy for each case and expects one exact message and no
 * settings kept. The last test loads the game's own file from disk and pins values that the menu
 * relies on.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/SettingsData.h"

namespace {

using content::SettingsData;
using nlohmann::json;

// Every link different, so that one read into the wrong field shows.
json validLinks() {
  // In these nested braces the JSON library makes an object of a list whose elements are all pairs
  // starting with a string, and an array of any other list. So "social" becomes an object, while
  // "otherGames", a list of three objects, becomes an array. A pair of braces too few or too many
  // changes the kind of value without a compile error.
  return {
      {"store", {{"android", "https://store.test/flight"}, {"ios", "https://apps.test/flight"}}},
      {"developerPage", "http://store.test/dev"},
      {"otherGames",
       {{{"name", "Game A"}, {"android", "https://store.test/a"}, {"ios", "https://apps.test/a"}},
        {{"name", "Game B"}, {"android", "https://store.test/b"}, {"ios", "https://apps.test/b"}},
        {{"name", "Game C"}, {"android", "https://store.test/c"}, {"ios", "https://apps.test/c"}}}},
      {"social",
       {{"facebook", "https://social.test/f"},
        {"twitter", "https://social.test/t"},
        {"youtube", "https://social.test/y"},
        {"linkedIn", "https://social.test/l"},
        {"instagram", "https://social.test/i"}}},
      {"iconAd",
       {{"image", "https://promo.test/icon.png"},
        {"document", "https://promo.test/games.xml"},
        {"title", "Game B"},
        {"link", "https://store.test/b?from=icon"}}}};
}

// Returns a new document on each call, so a test may change its copy freely. The unit names differ
// from one another for the same reason as the links, and the push id has the 36 characters the
// reader demands.
json validFile() {
  return {{"ads",
           {{"units",
             {{"appOpen", "u/1"},
              {"banner", "u/2"},
              {"interstitial", "u/3"},
              {"rewarded", "u/4"},
              {"rewardedInterstitial", "u/5"}}},
            {"requestKeyword", "planes"},
            {"pushApplicationId", "3d7a1f0c-52e4-4b8e-9a61-0c2f5d8e7b93"}}},
          {"links", validLinks()}};
}

// Keeps the order of the file, so comparing the result checks the number and order of the games as
// well as their names.
std::vector<std::string> gameNames(const content::GameLinks& links) {
  std::vector<std::string> names;
  for (const auto& game : links.otherGames)
    names.push_back(game.name);
  return names;
}

// Each unit is compared with its own value, so two swapped units would fail here even though both
// are valid text.
TEST(SettingsData, ReadsTheLiveUnitsTheKeywordAndThePushId) {
  SettingsData::Load load = SettingsData::parse(validFile().dump(), "settings.json");
  ASSERT_TRUE(load.ok()) << load.error;
  EXPECT_EQ(load.ads.liveUnits.appOpen, "u/1");
  EXPECT_EQ(load.ads.liveUnits.banner, "u/2");
  EXPECT_EQ(load.ads.liveUnits.interstitial, "u/3");
  EXPECT_EQ(load.ads.liveUnits.rewarded, "u/4");
  EXPECT_EQ(load.ads.liveUnits.rewardedInterstitial, "u/5");
  EXPECT_EQ(load.ads.requestKeyword, "planes");
  EXPECT_EQ(load.ads.pushApplicationId, "3d7a1f0c-52e4-4b8e-9a61-0c2f5d8e7b93");
  // The document says nothing about test ads, and the flag must then be off.
  EXPECT_FALSE(load.ads.showTestAds);
}

// One address, the developer page, uses plain http, so this also shows that both schemes are
// accepted.
TEST(SettingsData, ReadsEveryLinkIntoItsOwnField) {
  SettingsData::Load load = SettingsData::parse(validFile().dump(), "settings.json");
  ASSERT_TRUE(load.ok()) << load.error;
  const content::GameLinks& l = load.links;
  EXPECT_EQ(l.storeAndroid, "https://store.test/flight");
  EXPECT_EQ(l.storeIos, "https://apps.test/flight");
  EXPECT_EQ(l.developerPage, "http://store.test/dev");
  // Must stop the test when it fails: the lines below index games 1 and 2, which exist only if all
  // three were read.
  ASSERT_EQ(gameNames(l), (std::vector<std::string>{"Game A", "Game B", "Game C"}));
  EXPECT_EQ(l.otherGames[1].android, "https://store.test/b");
  EXPECT_EQ(l.otherGames[2].ios, "https://apps.test/c");
  EXPECT_EQ(l.facebook, "https://social.test/f");
  EXPECT_EQ(l.twitter, "https://social.test/t");
  EXPECT_EQ(l.youtube, "https://social.test/y");
  EXPECT_EQ(l.linkedIn, "https://social.test/l");
  EXPECT_EQ(l.instagram, "https://social.test/i");
  EXPECT_EQ(l.iconAdImage, "https://promo.test/icon.png");
  EXPECT_EQ(l.iconAdDocument, "https://promo.test/games.xml");
  EXPECT_EQ(l.iconAdTitle, "Game B");
  EXPECT_EQ(l.iconAdLink, "https://store.test/b?from=icon");
}

// Each message names the file, then the section, then the path inside that section, with dots for
// fields and brackets for array places. A bad address in the second game thus reads "links:
// otherGames[1].android". Unknown or missing sections are reported under "top level".
TEST(SettingsData, NamesTheFieldOfEachFault) {
  struct Case {
    // A plain function pointer, so the lambdas in the table cannot capture anything; whatever they
    // need must come from the document they are given.
    void (*spoil)(json&);
    std::string error;
  };
  const std::string notAWebAddress = ": must be an http or https address";
  // The unknown-field messages list the expected names in a fixed order, so a field added to the
  // reader must be added to these texts too. The counts of games are tested on both sides of
  // three: erasing index 2 leaves 2, and appending a copy of the first gives 4.
  const Case cases[] = {
      {[](json& f) { f["ads"]["units"]["banner"] = 7; },
       "settings.json: ads: units.banner: must be a string, got a number"},
      {[](json& f) { f["ads"]["units"].erase("rewarded"); },
       "settings.json: ads: units.rewarded: missing"},
      {[](json& f) { f["ads"]["units"]["native"] = "x"; },
       "settings.json: ads: units.native: unknown field (expected: appOpen, banner, interstitial, "
       "rewarded, rewardedInterstitial)"},
      {[](json& f) { f["ads"]["pushApplicationId"] = "123"; },
       "settings.json: ads: pushApplicationId: must be a 36-character UUID"},
      {[](json& f) { f["ads"]["requestKeyword"] = ""; },
       "settings.json: ads: requestKeyword: must not be empty"},
      {[](json& f) { f["shop"] = json::object(); },
       "settings.json: top level: shop: unknown field (expected: ads, links)"},
      {[](json& f) { f.erase("ads"); }, "settings.json: top level: ads: missing"},
      // The ads are checked before the links.
      {[](json& f) {
         // Two faults at once, of which only the one in the ads may be reported.
         f["ads"]["units"]["banner"] = "";
         f.erase("links");
       },
       "settings.json: ads: units.banner: must not be empty"},

      {[](json& f) { f.erase("links"); }, "settings.json: top level: links: missing"},
      {[](json& f) { f["links"] = json::array(); },
       "settings.json: links: must be an object, got an array"},
      {[](json& f) { f["links"]["rateUs"] = "https://store.test"; },
       "settings.json: links: rateUs: unknown field (expected: store, developerPage, otherGames, "
       "social, iconAd)"},
      {[](json& f) { f["links"]["social"]["twitter"] = "twitter.com/fernhollow"; },
       "settings.json: links: social.twitter" + notAWebAddress},
      {[](json& f) { f["links"]["social"].erase("instagram"); },
       "settings.json: links: social.instagram: missing"},
      {[](json& f) { f["links"]["social"]["tiktok"] = "https://social.test/k"; },
       "settings.json: links: social.tiktok: unknown field (expected: facebook, twitter, youtube, "
       "linkedIn, instagram)"},
      {[](json& f) { f["links"]["store"]["ios"] = "ftp://apps.test/flight"; },
       "settings.json: links: store.ios" + notAWebAddress},
      {[](json& f) { f["links"]["store"]["android"] = "https://"; },
       "settings.json: links: store.android" + notAWebAddress},
      {[](json& f) { f["links"]["developerPage"] = "https:///dev"; },
       "settings.json: links: developerPage" + notAWebAddress},
      {[](json& f) { f["links"]["developerPage"] = "https://store.test/dev page"; },
       "settings.json: links: developerPage" + notAWebAddress},
      {[](json& f) { f["links"]["developerPage"] = "javascript:open('https://store.test')"; },
       "settings.json: links: developerPage" + notAWebAddress},
      {[](json& f) { f["links"]["developerPage"] = 5; },
       "settings.json: links: developerPage: must be a string, got a number"},
      {[](json& f) { f["links"]["otherGames"].erase(2); },
       "settings.json: links: otherGames: must hold exactly 3 games, got 2"},
      {[](json& f) { f["links"]["otherGames"].push_back(f["links"]["otherGames"][0]); },
       "settings.json: links: otherGames: must hold exactly 3 games, got 4"},
      {[](json& f) { f["links"]["otherGames"] = json::object(); },
       "settings.json: links: otherGames: must be an array, got an object"},
      {[](json& f) { f["links"]["otherGames"][1] = "Game B"; },
       "settings.json: links: otherGames[1]: must be an object, got a string"},
      {[](json& f) { f["links"]["otherGames"][1]["android"] = "market://details?id=b"; },
       "settings.json: links: otherGames[1].android" + notAWebAddress},
      // A fault in the last game, after the first two were read: nothing of them stays.
      {[](json& f) { f["links"]["otherGames"][2].erase("ios"); },
       "settings.json: links: otherGames[2].ios: missing"},
      {[](json& f) { f["links"]["otherGames"][0]["name"] = ""; },
       "settings.json: links: otherGames[0].name: must not be empty"},
      {[](json& f) { f["links"]["otherGames"][0]["price"] = 0; },
       "settings.json: links: otherGames[0].price: unknown field (expected: name, android, ios)"},
      {[](json& f) { f["links"]["iconAd"]["title"] = ""; },
       "settings.json: links: iconAd.title: must not be empty"},
      {[](json& f) { f["links"]["iconAd"]["link"] = "store.test/b"; },
       "settings.json: links: iconAd.link" + notAWebAddress},
      {[](json& f) { f["links"]["iconAd"]["bundleId"] = "com.test.b"; },
       "settings.json: links: iconAd.bundleId: unknown field (expected: image, document, title, "
       "link)"},
  };
  for (const Case& c : cases) {
    // A new document for each case, so that no fault carries over into the next.
    json file = validFile();
    c.spoil(file);
    SettingsData::Load load = SettingsData::parse(file.dump(), "settings.json");
    // Compares the whole message, not just its start, so extra text after the fault would fail as
    // well.
    EXPECT_EQ(load.error, c.error);
    // A failed load must hand over nothing, even from parts that were read without fault. When
    // only "links" is missing, the banner "u/2" is valid, yet it must be empty here. One field of
    // the ads, one of the links and the list of games stand for the rest.
    EXPECT_TRUE(load.ads.liveUnits.banner.empty()) << c.error;
    EXPECT_TRUE(load.links.storeAndroid.empty()) << c.error;
    EXPECT_TRUE(load.links.otherGames.empty()) << c.error;
  }
}

// Reads from disk through load() where the other tests hand text to parse(), so a mistake in the
// file itself shows here and not first in the running game.
TEST(SettingsData, TheGamesOwnFileLoads) {
  SettingsData::Load load = SettingsData::load(std::string(FERNFLIGHT_DATA_DIR) + "/settings.json");
  ASSERT_TRUE(load.ok()) << load.error;
  const content::GameLinks& l = load.links;
  // The order counts, because the check of the icon ad below picks the second game by its index.
  EXPECT_EQ(gameNames(l),
            (std::vector<std::string>{"Harbour Pilot", "Ridge Rally", "Lighthouse Keeper"}));
  EXPECT_EQ(l.storeAndroid,
            "https://play.google.com/store/apps/details?id=com.fernhollowgames.flight");
  EXPECT_EQ(l.developerPage, "https://play.google.com/store/apps/dev?id=fernhollowgames");
  // The icon ad promotes the game of the main menu's icon-ad control, the second.
  EXPECT_EQ(l.iconAdTitle, l.otherGames[1].name);
  // Only the Android address is compared, since the icon ad has a single link for its game.
  EXPECT_EQ(l.iconAdLink, l.otherGames[1].android);
}

}  // namespace
