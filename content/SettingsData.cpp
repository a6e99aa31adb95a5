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

const json& object(const json& parent, const char* field, const std::string& path,
                   std::initializer_list<std::string_view> known) {
  auto it = parent.find(field);
  if (it == parent.end()) throw BadData{fmt::format("{}{} is missing", path, field)};
  if (!it->is_object())
    throw BadData{fmt::format("{}{}: must be an object, got {}", path, field, it->type_name())};
  for (auto entry = it->begin(); entry != it->end(); ++entry) {
    if (std::find(known.begin(), known.end(), entry.key()) == known.end())
      throw BadData{fmt::format("{}{}: unknown field \"{}\"", path, field, entry.key())};
  }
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
    if (!document.is_object()) throw BadData{"top level: must be an object with the field ads"};
    for (auto entry = document.begin(); entry != document.end(); ++entry) {
      if (entry.key() != "ads")
        throw BadData{fmt::format("top level: unknown field \"{}\"", entry.key())};
    }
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
  } catch (const BadData& bad) {
    out.ads = {};
    out.error = fmt::format("{}: {}", fileName, bad.message);
  }
  return out;
}

SettingsData::Load SettingsData::load(const std::filesystem::path& file) {
  std::string error;
  std::optional<std::string> text = readDataFile(file, error);
  if (!text) {
    Load out;
    out.error = error;
    return out;
  }
  return parse(*text, file.filename().string());
}

std::filesystem::path SettingsData::defaultFile() {
  return dataFile("settings.json");
}

}  // namespace content
