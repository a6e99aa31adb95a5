#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "content/SettingsData.h"

namespace {

using content::SettingsData;
using nlohmann::json;

json validFile() {
  return {{"ads",
           {{"units",
             {{"appOpen", "u/1"},
              {"banner", "u/2"},
              {"interstitial", "u/3"},
              {"rewarded", "u/4"},
              {"rewardedInterstitial", "u/5"}}},
            {"requestKeyword", "planes"},
            {"pushApplicationId", "3d7a1f0c-52e4-4b8e-9a61-0c2f5d8e7b93"}}}};
}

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
  EXPECT_FALSE(load.ads.showTestAds);
}

TEST(SettingsData, NamesTheFieldOfEachFault) {
  struct Case {
    void (*spoil)(json&);
    std::string error;
  };
  const Case cases[] = {
      {[](json& f) { f["ads"]["units"]["banner"] = 7; },
       "settings.json: ads.units.banner: must be a string, got number"},
      {[](json& f) { f["ads"]["units"].erase("rewarded"); },
       "settings.json: ads.units.rewarded is missing"},
      {[](json& f) { f["ads"]["units"]["native"] = "x"; },
       "settings.json: ads.units: unknown field \"native\""},
      {[](json& f) { f["ads"]["pushApplicationId"] = "123"; },
       "settings.json: ads.pushApplicationId: must be a 36-character UUID"},
      {[](json& f) { f["ads"]["requestKeyword"] = ""; },
       "settings.json: ads.requestKeyword: must not be empty"},
      {[](json& f) { f["links"] = json::object(); },
       "settings.json: top level: unknown field \"links\""},
      {[](json& f) { f.erase("ads"); }, "settings.json: ads is missing"},
  };
  for (const Case& c : cases) {
    json file = validFile();
    c.spoil(file);
    SettingsData::Load load = SettingsData::parse(file.dump(), "settings.json");
    EXPECT_EQ(load.error, c.error);
    EXPECT_TRUE(load.ads.liveUnits.banner.empty()) << c.error;
  }
}

TEST(SettingsData, TheGamesOwnFileLoads) {
  SettingsData::Load load = SettingsData::load(std::string(FERNFLIGHT_DATA_DIR) + "/settings.json");
  EXPECT_TRUE(load.ok()) << load.error;
}

}  // namespace
