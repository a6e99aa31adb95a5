/*
 * Turns the text of a settings file into a `Load`. `parse` gives `readJson` a callback that checks
 * the top level and passes its two entries to `readAds` and `readLinks`, which fill the result
 * field by field; `load` runs that same `parse` on a file from disk. `refuseOthers` is given no
 * list of names, so it stands after the last read of its object: a new field has to be read above
 * that call.
 */
#include "content/SettingsData.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "content/DataFile.h"
#include "content/JsonReader.h"

namespace content {
namespace {

using nlohmann::json;

// An address handed to the system's URL opener: http:// or https://, a host after it, and no
// spaces or control characters that an opener could read as the end of the address.
std::string link(JsonReader& object, const char* field) {
  std::string value = object.text(field);
  std::string_view rest = value;
  bool web = false;
  for (std::string_view scheme : {"http://", "https://"}) {
    if (rest.starts_with(scheme)) {
      rest.remove_prefix(scheme.size());
      web = true;
      break;
    }
  }
  // The cast matters where `char` is signed: bytes of 0x80 and up would be negative there, compare
  // below the space and get every non-ASCII address refused.
  bool printable = std::all_of(value.begin(), value.end(), [](char c) {
    return static_cast<unsigned char>(c) > ' ' && c != '\x7f';
  });
  if (!web || rest.empty() || rest.front() == '/' || !printable)
    object.fail(field, "must be an http or https address");
  return value;
}

constexpr size_t kOtherGames = 3;

void readAds(JsonReader ads, platform::AdSettings& s) {
  JsonReader units = ads.object("units");
  // A braced list is evaluated in the order written, so the units are read from `appOpen` down to
  // `rewardedInterstitial`.
  s.liveUnits = {.appOpen = units.text("appOpen"),
                 .banner = units.text("banner"),
                 .interstitial = units.text("interstitial"),
                 .rewarded = units.text("rewarded"),
                 .rewardedInterstitial = units.text("rewardedInterstitial")};
  units.refuseOthers();
  s.requestKeyword = ads.text("requestKeyword");
  s.pushApplicationId = ads.text("pushApplicationId");
  if (s.pushApplicationId.size() != 36)
    ads.fail("pushApplicationId", "must be a 36-character UUID");
  ads.refuseOthers();
}

void readLinks(JsonReader links, GameLinks& out) {
  JsonReader store = links.object("store");
  out.storeAndroid = link(store, "android");
  out.storeIos = link(store, "ios");
  store.refuseOthers();
  out.developerPage = link(links, "developerPage");

  const json& games = links.array("otherGames");
  // Counted before the loop, so that a wrong number of games is reported as such and not as a
  // fault in one of them.
  if (games.size() != kOtherGames) {
    links.fail("otherGames",
               fmt::format("must hold exactly {} games, got {}", kOtherGames, games.size()));
  }
  for (size_t i = 0; i < games.size(); ++i) {
    // The index goes along so that a message can name the entry: the second game is otherGames[1].
    JsonReader game = links.element(games, "otherGames", i);
    // Games are appended, so `out` has to arrive with an empty list.
    out.otherGames.push_back(
        {.name = game.text("name"), .android = link(game, "android"), .ios = link(game, "ios")});
    game.refuseOthers();
  }

  JsonReader social = links.object("social");
  out.facebook = link(social, "facebook");
  out.twitter = link(social, "twitter");
  out.youtube = link(social, "youtube");
  out.linkedIn = link(social, "linkedIn");
  out.instagram = link(social, "instagram");
  social.refuseOthers();

  JsonReader icon = links.object("iconAd");
  out.iconAdImage = link(icon, "image");
  out.iconAdDocument = link(icon, "document");
  out.iconAdTitle = icon.text("title");
  out.iconAdLink = link(icon, "link");
  icon.refuseOthers();
  links.refuseOthers();
}

}  // namespace

SettingsData::Load SettingsData::parse(std::string_view contents, std::string_view fileName) {
  return readJson<Load>(contents, fileName, {}, [&](const json& document, Load& out) {
    std::string file(fileName);
    // Tested before the reader is made, because the reader looks fields up by name and only an
    // object has those.
    if (!document.is_object())
      throw DataFault{
          fmt::format("{}: top level: must be an object with the fields ads and links", file)};
    JsonReader top(document, file, "top level");
    // Each of the two objects is an entry of its own; the ads come first, so that a file with
    // faults in both reports the ads' one.
    readAds(top.entry(top.require("ads"), "ads"), out.ads);
    readLinks(top.entry(top.require("links"), "links"), out.links);
    top.refuseOthers();
  });
}

SettingsData::Load SettingsData::load(const std::filesystem::path& file) {
  return loadDataFile<Load>(file, &SettingsData::parse);
}

std::filesystem::path SettingsData::defaultFile() {
  return dataFile("settings.json");
}

}  // namespace content
