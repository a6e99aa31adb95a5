/*
 * Checks that one settings object yields the live ad unit of the requested format, and the test
 * unit once test ads are switched on.
 */
#include <gtest/gtest.h>

#include "platform/AdSettings.h"

namespace {

TEST(AdSettings, PicksTheTestOrTheLiveUnitOfEachFormat) {
  platform::AdSettings settings{.liveUnits = {.appOpen = "live-open",
                                              .banner = "live-banner",
                                              .interstitial = "live-interstitial",
                                              .rewarded = "live-rewarded",
                                              .rewardedInterstitial = "live-ri"}};
  EXPECT_EQ(settings.unitId(platform::AdFormat::RewardedInterstitial), "live-ri");
  EXPECT_EQ(settings.unitId(platform::AdFormat::Banner), "live-banner");
  // The live units stay filled in, so Banner moves from "live-banner" to its test unit through
  // this flag alone.
  settings.showTestAds = true;
  EXPECT_EQ(settings.unitId(platform::AdFormat::Banner), "ca-app-pub-3940256099942544/6300978111");
  EXPECT_EQ(settings.unitId(platform::AdFormat::Rewarded),
            "ca-app-pub-3940256099942544/5224354917");
}

}  // namespace
