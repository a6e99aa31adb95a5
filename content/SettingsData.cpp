#include "content/SettingsData.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>

#include "content/DataFile.h"

namespace content {
namespace {

using nlohmann::json;

// Thrown inside the reader only; `parse` turns it into the error line.
struct BadData {
  std::string message;
};

// Refuses any field of `value` (at `where`) that is not one of `known`: a misspelt field would
// otherwise leave its setting empty without a word.
void refuseOthers(const json& value, const std::string& where,
                  std::initializer_list<std::string_view> known) {
  for (auto entry = value.begin(); entry != value.end(); ++entry) {
    if (std::find(known.begin(), known.end(), entry.key()) == known.end())
      throw BadData{fmt::format("{}: unknown field \"{}\"", where, entry.key())};
  }
}

const json& object(const json& parent, const char* field, const std::string& path,
                   std::initializer_list<std::string_view> known) {
  auto it = parent.find(field);
  if (it == parent.end()) throw BadData{fmt::format("{}{} is missing", path, field)};
  if (!it->is_object())
    throw BadData{fmt::format("{}{}: must be an object, got {}", path, field, it->type_name())};
  refuseOthers(*it, path + field, known);
  return *it;
}

std::string text(const json& parent, const char* field, const std::string& path) {
  auto it = parent.find(field);
  if (it == parent.end()) throw BadData{fmt::format("{}{} is missing", path, field)};
  if (!it->is_string())
    throw BadData{fmt::format("{}{}: must be a string, got {}", path, field, it->type_name())};
  auto value = it->get<std::string>();
  if (value.empty()) throw BadData{fmt::format("{}{}: must not be empty", path, field)};
  return value;
}

// An address handed to the system's URL opener: http:// or https://, a host after it, and no
// spaces or control characters that an opener could read as the end of the address.
std::string link(const json& parent, const char* field, const std::string& path) {
  std::string value = text(parent, field, path);
  std::string_view rest = value;
  bool web = false;
  for (std::string_view scheme : {"http://", "https://"}) {
    if (rest.starts_with(scheme)) {
      rest.remove_prefix(scheme.size());
      web = true;
      break;
    }
  }
  bool printable = std::all_of(value.begin(), value.end(), [](char c) {
    return static_cast<unsigned char>(c) > ' ' && c != '\x7f';
  });
  if (!web || rest.empty() || rest.front() == '/' || !printable)
    throw BadData{fmt::format("{}{}: must be an http or https address", path, field)};
  return value;
}

constexpr size_t kOtherGames = 3;

void readLinks(const json& document, GameLinks& out) {
  const json& links =
      object(document, "links", "", {"store", "developerPage", "otherGames", "social", "iconAd"});
  const json& store = object(links, "store", "links.", {"android", "ios"});
  out.storeAndroid = link(store, "android", "links.store.");
  out.storeIos = link(store, "ios", "links.store.");
  out.developerPage = link(links, "developerPage", "links.");

  auto games = links.find("otherGames");
  if (games == links.end()) throw BadData{"links.otherGames is missing"};
  if (!games->is_array())
    throw BadData{fmt::format("links.otherGames: must be an array, got {}", games->type_name())};
  if (games->size() != kOtherGames) {
    throw BadData{fmt::format("links.otherGames: must hold exactly {} games, got {}", kOtherGames,
                              games->size())};
  }
  for (size_t i = 0; i < games->size(); ++i) {
    const json& game = (*games)[i];
    std::string path = fmt::format("links.otherGames[{}]", i);
    if (!game.is_object())
      throw BadData{fmt::format("{}: must be an object, got {}", path, game.type_name())};
    refuseOthers(game, path, {"name", "android", "ios"});
    path += '.';
    out.otherGames.push_back({.name = text(game, "name", path),
                              .android = link(game, "android", path),
                              .ios = link(game, "ios", path)});
  }

  const json& social = object(links, "social", "links.",
                              {"facebook", "twitter", "youtube", "linkedIn", "instagram"});
  out.facebook = link(social, "facebook", "links.social.");
  out.twitter = link(social, "twitter", "links.social.");
  out.youtube = link(social, "youtube", "links.social.");
  out.linkedIn = link(social, "linkedIn", "links.social.");
  out.instagram = link(social, "instagram", "links.social.");

  const json& icon = object(links, "iconAd", "links.", {"image", "document", "title", "link"});
  out.iconAdImage = link(icon, "image", "links.iconAd.");
  out.iconAdDocument = link(icon, "document", "links.iconAd.");
  out.iconAdTitle = text(icon, "title", "links.iconAd.");
  out.iconAdLink = link(icon, "link", "links.iconAd.");
}

}  // namespace

SettingsData::Load SettingsData::parse(std::string_view contents, std::string_view fileName) {
  Load out;
  try {
    json document;
    try {
      document = json::parse(contents);
    } catch (const json::parse_error& error) {
      throw BadData{fmt::format("not valid JSON ({})", error.what())};
    }
    if (!document.is_object())
      throw BadData{"top level: must be an object with the fields ads and links"};
    refuseOthers(document, "top level", {"ads", "links"});
    const json& ads = object(document, "ads", "", {"units", "requestKeyword", "pushApplicationId"});
    const json& units =
        object(ads, "units", "ads.",
               {"appOpen", "banner", "interstitial", "rewarded", "rewardedInterstitial"});
    platform::AdSettings& s = out.ads;
    s.liveUnits = {.appOpen = text(units, "appOpen", "ads.units."),
                   .banner = text(units, "banner", "ads.units."),
                   .interstitial = text(units, "interstitial", "ads.units."),
                   .rewarded = text(units, "rewarded", "ads.units."),
                   .rewardedInterstitial = text(units, "rewardedInterstitial", "ads.units.")};
    s.requestKeyword = text(ads, "requestKeyword", "ads.");
    s.pushApplicationId = text(ads, "pushApplicationId", "ads.");
    if (s.pushApplicationId.size() != 36)
      throw BadData{"ads.pushApplicationId: must be a 36-character UUID"};
    // The ads come first: a file with faults in both reports the ads' one.
    readLinks(document, out.links);
  } catch (const BadData& bad) {
    out.ads = {};
    out.links = {};
    out.error = fmt::format("{}: {}", fileName, bad.message);
  }
  return out;
}

SettingsData::Load SettingsData::load(const std::filesystem::path& file) {
  return loadDataFile<Load>(file, &SettingsData::parse);
}

std::filesystem::path SettingsData::defaultFile() {
  return dataFile("settings.json");
}

}  // namespace content
