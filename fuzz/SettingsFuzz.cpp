// The settings file's reader: any text gives settings or one error line, never a crash.

#include "content/SettingsData.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  content::SettingsData::Load load =
      content::SettingsData::parse(fuzz::text(data, size), "settings.json");
  fuzz::require(load.ok() == load.error.empty());
  if (!load.ok()) {
    fuzz::require(load.links.otherGames.empty() && load.ads.liveUnits.banner.empty() &&
                  fuzz::oneLineNaming(load.error, "settings.json"));
    return 0;
  }
  fuzz::require(load.ads.pushApplicationId.size() == 36 && !load.links.storeAndroid.empty());
  fuzz::require(load.links.storeAndroid.starts_with("http"));
  return 0;
}
