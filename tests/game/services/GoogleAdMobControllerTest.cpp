/*
 * Follows the ad manager from start-up to quitting: what it requests, shows and reports, and what
 * it hands to the scene. A Rig joins the engine, a simulated ad network and a small ad scene; a
 * test calls ready() to get the first ads loaded, then uses the manager's request and show methods
 * and lets time run. Results are read from the network's loads and shows, the analytics events,
 * the log and RecordingReactions. Settings passed to the Rig apply from the first load, while
 * those changed later through network().simulation() affect what follows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/device/Device.h"
#include "game/services/AdReactions.h"
#include "game/services/FirebaseInit.h"
#include "game/services/GoogleAdMobController.h"
#include "platform/Platform.h"
#include "support/TestEngine.h"

using engine::LogLevel;
using engine::ScreenOrientation;
using game::GoogleAdMobController;
using platform::AdapterState;
using platform::AdFormat;
using platform::AnalyticsService;
using platform::PlatformSettings;
using testing_support::TestEngine;

namespace {

constexpr const char* kPushId = "6f1c2a9e-4b7d-4e21-9c3a-8d5e0f7b1a24";

// The scene's reaction to ads, recording what it is handed as the game's reaction reads it:
// the purpose from the manager, and the reward flag, which it clears.
struct RecordingReactions : game::AdReactions {
  std::vector<int> interstitials;              // interstitialAdVal at each call
  std::vector<std::pair<int, bool>> rewarded;  // rewardAdIndex, rewardEarned at each call
  int doubleRewards = 0;

  void InterstialAdClosed() override {
    interstitials.push_back(GoogleAdMobController::instance->interstitialAdVal);
  }
  void RewardedAdClosed() override {
    auto& ads = *GoogleAdMobController::instance;
    rewarded.emplace_back(ads.rewardAdIndex, ads.rewardEarned);
    // Cleared only after it was recorded: the other order would note false for a paid ad, and a
    // flag left set would make the next unpaid one look paid.
    ads.rewardEarned = false;
  }
  void DoubleMissionReward() override { ++doubleRewards; }
};

// Gives each format its own live unit, so a request made with another format's unit is noticed.
// The test's adjustment runs last and can override anything set here; an empty function is
// skipped.
PlatformSettings settingsFor(const std::function<void(PlatformSettings&)>& adjust) {
  PlatformSettings s;
  s.ads.liveUnits = {.appOpen = "live-app-open",
                     .banner = "live-banner",
                     .interstitial = "live-interstitial",
                     .rewarded = "live-rewarded",
                     .rewardedInterstitial = "live-rewarded-interstitial"};
  s.ads.pushApplicationId = kPushId;
  if (adjust) adjust(s);
  return s;
}

// Builds the manager's part of a scene as content does: the analytics sender, the manager with
// its close events bound to its own entry points, and the scene's reaction.
GoogleAdMobController& buildAdScene(engine::Engine& engine, RecordingReactions** reactions,
                                    bool showTestAds = false) {
  // The manager needs this sender for its requests: without one they stop at an error and no ad is
  // loaded.
  engine.createObject("Analytics").addComponent<game::FirebaseInit>();
  auto& ads = engine.createObject("Ads").addComponent<GoogleAdMobController>();
  ads.showTestAds = showTestAds;
  // These two events carry the end of a full-screen ad to the scene: closing calls
  // InterstitialReady or RewardReady, and those pass the outcome to the active reaction.
  ads.InterstitialAds.CloseAdCallBack.addListener(ads, &GoogleAdMobController::InterstitialReady);
  ads.RewardedAds.CloseAdCallBack.addListener(ads, &GoogleAdMobController::RewardReady);
  auto& r = engine.createObject("AdMobCallBack").addComponent<RecordingReactions>();
  if (reactions) *reactions = &r;
  return ads;
}

// One run of the game with the manager in its scene and the simulated network behind it
// (initialisation 0.25 s, loads 0.5 s, full-screen ads 1 s on screen, all in real time).
struct Rig {
  TestEngine t;
  platform::Platform p;
  // Has to stay above ads. Members are initialised in this order, and buildAdScene writes this
  // pointer while ads is being initialised; declared later, it would be reset to null afterwards.
  RecordingReactions* reactions = nullptr;
  GoogleAdMobController* ads;

  explicit Rig(const std::function<void(PlatformSettings&)>& adjust = {}, bool testAds = false)
      : p(t.engine, settingsFor(adjust)), ads(&buildAdScene(t.engine, &reactions, testAds)) {}

  // Starts the manager and lets the network initialise and answer the first four loads.
  void ready() { t.runFor(1); }

  platform::SimulatedAdNetwork& network() { return p.simulatedAds(); }
  std::vector<std::string> mobileEvents() {
    return p.recordedAnalytics().eventNames(AnalyticsService::Mobile);
  }
  int eventCount(std::string_view name) {
    auto events = mobileEvents();
    return static_cast<int>(std::count(events.begin(), events.end(), name));
  }
  int loadsOf(AdFormat format) {
    const auto& loads = network().loads();
    return static_cast<int>(std::count_if(loads.begin(), loads.end(),
                                          [&](const auto& l) { return l.format == format; }));
  }
  int showsOf(AdFormat format) {
    const auto& shows = network().shows();
    return static_cast<int>(std::count_if(shows.begin(), shows.end(),
                                          [&](const auto& s) { return s.format == format; }));
  }
  // Lines of `level` equal to `text`, or starting with it when `prefix`.
  int lines(LogLevel level, std::string_view text, bool prefix = false) const {
    int n = 0;
    for (const auto& line : t.logSink->lines())
      if (line.level == level &&
          (prefix ? line.text.starts_with(text) : std::string_view(line.text) == text))
        ++n;
    return n;
  }
  std::vector<std::string> infoStartingWith(std::string_view start) const {
    std::vector<std::string> out;
    for (const auto& text : t.logSink->texts(LogLevel::Info))
      if (text.starts_with(start)) out.push_back(text);
    return out;
  }
};

// ---------------------------------------------------------------------------------------------
// Start-up and requests.

TEST(GoogleAdMobController, StartsTheNetworkThenRequestsTheFourFormatsAtTheNextFrame) {
  Rig r([](PlatformSettings& s) {
    // Covers both known states and one value outside them; AdapterC with state 2 must produce no
    // line.
    s.adSimulation.adapters = {{.name = "AdapterA", .status = {.state = AdapterState::NotReady}},
                               {.name = "AdapterB", .status = {.state = AdapterState::Ready}},
                               {.name = "AdapterC", .status = {.state = AdapterState{2}}}};
  });
  r.t.run(1);
  EXPECT_EQ(r.p.recordedPush().applicationId(), kPushId);
  EXPECT_TRUE(r.network().iosAppPauseOnFullScreenAd());
  EXPECT_EQ(r.network().requestConfiguration().tagForChildDirectedTreatment,
            platform::ChildDirectedTreatment::False);
  EXPECT_TRUE(r.network().requestConfiguration().sameAppKeyEnabled);
  EXPECT_EQ(r.network().initializeCalls(), 1);

  // Goes frame by frame and stops on the very frame that reports the adapters, with 120 frames as
  // the limit. A longer step would run past the moment at which nothing has been requested yet.
  for (int frame = 0; frame < 120 && r.infoStartingWith("Adapter: ").empty(); ++frame)
    r.t.run(1);
  EXPECT_EQ(r.infoStartingWith("Adapter: "),
            (std::vector<std::string>{"Adapter: AdapterA not ready.",
                                      "Adapter: AdapterB is initialized."}));
  EXPECT_TRUE(r.network().loads().empty()) << "the requests wait for the next frame";

  r.t.run(1);
  std::vector<AdFormat> formats;
  for (const auto& load : r.network().loads()) {
    formats.push_back(load.format);
    EXPECT_EQ(load.request.keywords, std::vector<std::string>{"flight-game"});
  }
  // The order is part of the check, and banners are missing on purpose: they are requested only by
  // an explicit call.
  EXPECT_EQ(formats, (std::vector<AdFormat>{AdFormat::AppOpen, AdFormat::Interstitial,
                                            AdFormat::Rewarded, AdFormat::RewardedInterstitial}));
  EXPECT_EQ(r.infoStartingWith("Requesting "),
            (std::vector<std::string>{"Requesting App Open ad.", "Requesting Interstitial ad.",
                                      "Requesting Rewarded Ad.",
                                      "Requesting Rewarded Interstitial ad."}));
  EXPECT_EQ(r.mobileEvents(), (std::vector<std::string>{
                                  "login", "Ad_Requested_AppOpen", "Ad_Requested_Interstitial",
                                  "Ad_Requested_Rewarded", "Ad_Requested_RewardedInterstitial"}));
}

TEST(GoogleAdMobController, TheTestSwitchChoosesBetweenTestAndLiveUnits) {
  for (bool testAds : {false, true}) {
    Rig r({}, testAds);
    r.ready();
    // Start-up does not load a banner, so one is requested by hand to cover the fifth unit.
    r.ads->RequestBannerAd(0);
    const platform::AdSettings& settings = r.p.adSettings();
    const platform::AdUnitIds& units = testAds ? settings.testUnits : settings.liveUnits;
    for (const auto& load : r.network().loads())
      EXPECT_EQ(load.unitId, units.forFormat(load.format)) << "test ads " << testAds;
    ASSERT_EQ(r.network().banners().size(), 1u);
    EXPECT_EQ(r.network().banners()[0].unitId, units.banner);
  }
}

TEST(GoogleAdMobController, ALoadFailureIsAnInfoLineAndSendsNoEvent) {
  Rig r([](PlatformSettings& s) {
    // A fill rate of 0 makes every load of the format end with "No fill."
    for (AdFormat f : {AdFormat::AppOpen, AdFormat::Interstitial, AdFormat::Rewarded,
                       AdFormat::RewardedInterstitial})
      s.adSimulation.behaviour(f).fillRate = 0;
  });
  r.ready();
  for (const char* line : {"App open ad failed to load with error: No fill.",
                           "Interstitial ad failed to load with error: No fill.",
                           "Rewarded ad failed to load with error: No fill.",
                           "Rewarded intersitial ad failed to load with error: No fill."})
    EXPECT_EQ(r.lines(LogLevel::Info, line), 1) << line;
  EXPECT_TRUE(r.t.logSink->texts(LogLevel::Error).empty());
  // An Ad_Failed event for these four formats belongs to a failed show, so a failed load must
  // leave none behind.
  for (const auto& name : r.mobileEvents())
    EXPECT_FALSE(name.starts_with("Ad_Failed")) << name;
  EXPECT_FALSE(r.ads->appOpenAd);
  EXPECT_FALSE(r.ads->interstitialAd);
}

TEST(GoogleAdMobController, WithoutAnAnalyticsSenderTheRequestsStopAtAContentError) {
  TestEngine t;
  platform::Platform p{t.engine, settingsFor({})};
  t.engine.createObject("Ads").addComponent<GoogleAdMobController>();
  t.runFor(1);
  // The error comes before the first load is made, so not one of the four formats gets requested.
  EXPECT_TRUE(p.simulatedAds().loads().empty());
  EXPECT_TRUE(t.logSink->contains(LogLevel::Error, "FirebaseInit.Agent"));
}

// ---------------------------------------------------------------------------------------------
// App-open ads.

TEST(GoogleAdMobController, TheFirstRunEverLoadsTheAppOpenAdWithoutShowingIt) {
  Rig r;
  r.ready();
  EXPECT_EQ(r.lines(LogLevel::Info, "App Open ad loaded. Please background the app and return."),
            1);
  EXPECT_EQ(r.showsOf(AdFormat::AppOpen), 0);
  // The first run leaves this mark in the store; it is what makes a later launch show the ad
  // instead of just holding it.
  EXPECT_EQ(r.t.prefs->getString("FirstTimeOpen", ""), "True");
  EXPECT_TRUE(r.ads->IsAppOpenAdAvailable());
  EXPECT_EQ(r.eventCount("Ad_Displayed_AppOpen"), 0);
}

TEST(GoogleAdMobController, ALaterLaunchShowsTheAppOpenAdOnceLoadedAndDropsItAfterItCloses) {
  Rig r;
  // Stands for an earlier launch. The manager already exists here, but no frame has run, so the
  // mark is in place before the ad loads.
  r.t.prefs->setString("FirstTimeOpen", "True");
  r.ready();
  EXPECT_EQ(r.showsOf(AdFormat::AppOpen), 1);
  EXPECT_EQ(r.eventCount("Ad_Displayed_AppOpen"), 1);

  r.t.runFor(1.5);
  EXPECT_EQ(r.lines(LogLevel::Info, "App open ad closed."), 1);
  EXPECT_FALSE(r.ads->appOpenAd);
  EXPECT_FALSE(r.ads->IsAppOpenAdAvailable());
  // With no ad held, this call must neither show one nor start a load, as the two counts below
  // confirm.
  r.ads->ShowAppOpenAd();
  r.t.runFor(2);
  EXPECT_EQ(r.showsOf(AdFormat::AppOpen), 1);
  EXPECT_EQ(r.loadsOf(AdFormat::AppOpen), 1) << "a closed app-open ad is not replaced";
}

TEST(GoogleAdMobController, AnAppOpenAdHeldForFourHoursIsNoLongerShown) {
  Rig r;
  r.ready();
  // 3.99 hours is just under the limit, and the further 0.01 hours, 36 s, reaches it.
  r.t.clock->advanceHours(3.99);
  EXPECT_TRUE(r.ads->IsAppOpenAdAvailable());
  r.t.clock->advanceHours(0.01);
  EXPECT_FALSE(r.ads->IsAppOpenAdAvailable());
  r.ads->ShowAppOpenAd();
  r.t.run(2);
  EXPECT_EQ(r.showsOf(AdFormat::AppOpen), 0);
  EXPECT_EQ(r.eventCount("Ad_Displayed_AppOpen"), 0);
}

TEST(GoogleAdMobController, AnAppOpenAdThatFailsToShowIsReportedAndRequestedAgain) {
  Rig r([](PlatformSettings& s) { s.adSimulation.appOpen.showFailureRate = 1; });
  r.t.prefs->setString("FirstTimeOpen", "True");
  r.ready();
  EXPECT_EQ(r.eventCount("Ad_Failed_AppOpen"), 1);
  EXPECT_EQ(r.lines(LogLevel::Error,
                    "App open ad failed to open full screen content with error : ", true),
            1);
  // One load from start-up and one after the failed show. This differs from interstitials, where a
  // failed show starts no new load.
  EXPECT_EQ(r.loadsOf(AdFormat::AppOpen), 2);
}

TEST(GoogleAdMobController, AppOpenAdsAreRequestedForTheLastLandscapeOrientationSeen) {
  struct Case {
    ScreenOrientation atStart;
    ScreenOrientation requested;
  };
  const Case cases[] = {{ScreenOrientation::LandscapeLeft, ScreenOrientation::LandscapeLeft},
                        {ScreenOrientation::LandscapeRight, ScreenOrientation::LandscapeRight},
                        {ScreenOrientation::Portrait, ScreenOrientation::Unspecified},
                        {ScreenOrientation::PortraitUpsideDown, ScreenOrientation::Unspecified}};
  for (const Case& c : cases) {
    Rig r;
    // Set before the first frames run, because the app-open ad is the first load and its request
    // already carries the orientation.
    r.t.engine.device().setScreenOrientation(c.atStart);
    r.ready();
    // The engine and the platform each have their own enum; the cast holds only while their values
    // agree.
    auto expected = static_cast<platform::ScreenOrientation>(c.requested);
    EXPECT_EQ(r.network().loads().at(0).orientation, expected);
    // Turned upright, the phone keeps the orientation seen before.
    r.t.engine.device().setScreenOrientation(ScreenOrientation::Portrait);
    // A second request while upright must repeat the landscape side seen before. In the rows that
    // began upright no landscape was ever seen, so it stays Unspecified.
    r.ads->RequestAndLoadAppOpenAd();
    EXPECT_EQ(r.network().loads().back().orientation, expected);
    EXPECT_EQ(r.ads->screenOrientation, c.requested);
  }
}

// ---------------------------------------------------------------------------------------------
// Banners.

TEST(GoogleAdMobController, ABannerRequestReplacesTheBannerOnScreen) {
  Rig r;
  r.ready();
  // Code 0 places the banner at the bottom and 1 at the top. No frame runs between the two
  // requests, so the first banner is destroyed before it can load: two requests, but one display.
  r.ads->RequestBannerAd(0);
  r.ads->RequestBannerAd(1);
  const auto& banners = r.network().banners();
  ASSERT_EQ(banners.size(), 2u);
  EXPECT_TRUE(banners[0].destroyed);
  EXPECT_EQ(banners[0].position, platform::AdPosition::Bottom);
  EXPECT_FALSE(banners[1].destroyed);
  EXPECT_EQ(banners[1].position, platform::AdPosition::Top);
  EXPECT_EQ(banners[1].size, platform::kStandardBanner);
  EXPECT_EQ(r.network().liveBannerCount(), 1);
  EXPECT_EQ(r.lines(LogLevel::Info, "Requesting Banner ad."), 2);
  EXPECT_EQ(r.eventCount("Ad_Requested_Banner"), 2);

  r.t.runFor(1);
  EXPECT_EQ(r.eventCount("Ad_Displayed_Banner"), 1) << "the replaced banner stays quiet";
  // Must be present before its text is read below.
  ASSERT_TRUE(r.ads->bannerView->responseInfo());
  EXPECT_EQ(r.lines(LogLevel::Info, "Banner view loaded an ad with response : " +
                                        r.ads->bannerView->responseInfo()->text()),
            1);

  r.ads->DestroyBannerAd();
  // The second call finds no banner and must do nothing.
  r.ads->DestroyBannerAd();
  EXPECT_EQ(r.network().liveBannerCount(), 0);
  EXPECT_FALSE(r.ads->bannerView);
}

TEST(GoogleAdMobController, ABannerThatFailsToLoadIsReportedAndNotRetried) {
  Rig r([](PlatformSettings& s) { s.adSimulation.banner.fillRate = 0; });
  r.ready();
  r.ads->RequestBannerAd(1);
  // Loads take 0.5 s here, so 3 s would leave time for a retry to appear in the banner list.
  r.t.runFor(3);
  EXPECT_EQ(r.eventCount("Ad_Failed_Banner"), 1);
  EXPECT_EQ(r.eventCount("Ad_Displayed_Banner"), 0);
  EXPECT_EQ(
      r.lines(LogLevel::Error, "Banner view failed to load an ad with error : No fill.", true), 1);
  EXPECT_EQ(r.network().banners().size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// Interstitials.

TEST(GoogleAdMobController, AShownInterstitialHandsItsPurposeOnWhenItClosesAndIsReplaced) {
  Rig r;
  r.ready();
  r.ads->ShowInterstitial(game::InterstitialPurpose::NextMission);
  // The purpose is stored as its number as soon as the ad is asked for, so the reaction can read
  // it when the ad closes.
  EXPECT_EQ(r.ads->interstitialAdVal, 4);
  EXPECT_EQ(r.showsOf(AdFormat::Interstitial), 1);
  // The ad stays on screen for 1 s: at 0.5 s no reaction may have come, at 1.5 s it must have.
  r.t.runFor(0.5);
  EXPECT_TRUE(r.reactions->interstitials.empty()) << "the ad is still on screen";

  r.t.runFor(1);
  EXPECT_EQ(r.reactions->interstitials, std::vector<int>{4});
  EXPECT_EQ(r.eventCount("Ad_Displayed_Interstitial"), 1);
  EXPECT_EQ(r.lines(LogLevel::Info, "Interstitial ad closed."), 1);
  // One load from start-up and one replacement for the ad that was used.
  EXPECT_EQ(r.loadsOf(AdFormat::Interstitial), 2);
}

TEST(GoogleAdMobController, WithoutAnInterstitialTheGameGoesOnAfterATenthOfAGameSecond) {
  Rig r([](PlatformSettings& s) { s.adSimulation.interstitial.fillRate = 0; });
  r.ready();
  r.ads->ShowInterstitial(game::InterstitialPurpose::Retry);
  EXPECT_EQ(r.lines(LogLevel::Info, "Interstitial ad is not ready yet."), 1);
  // The failed load from start-up and a new one, started by the call that found no ad.
  EXPECT_EQ(r.loadsOf(AdFormat::Interstitial), 2);
  EXPECT_EQ(r.showsOf(AdFormat::Interstitial), 0);
  r.t.run(5);  // 0.083 s
  EXPECT_TRUE(r.reactions->interstitials.empty());
  // Two more frames make seven, about 0.117 s, which is past the tenth of a second.
  r.t.run(2);
  EXPECT_EQ(r.reactions->interstitials, std::vector<int>{3});

  // The wait is in game time: a stopped clock holds the reaction back.
  r.t.engine.time().setTimeScale(0);
  r.ads->ShowInterstitial(game::InterstitialPurpose::Home);
  r.t.runFor(1);
  EXPECT_EQ(r.reactions->interstitials.size(), 1u);
  // The pending wait was held back, not dropped: once game time runs again, the purpose 2 of Home
  // arrives after the 3 of Retry.
  r.t.engine.time().setTimeScale(1);
  r.t.runFor(0.2);
  EXPECT_EQ(r.reactions->interstitials, (std::vector<int>{3, 2}));
}

TEST(GoogleAdMobController, AfterADoubleRewardTheNextInterstitialIsSkippedAndKept) {
  Rig r;
  r.ready();
  // Set by hand here; in play a double reward paid by an ad leaves it set.
  r.ads->justRewarded = true;
  r.ads->ShowInterstitial(game::InterstitialPurpose::NextMission);
  EXPECT_EQ(r.reactions->interstitials, std::vector<int>{4}) << "the reaction runs at once";
  // The flag covers a single interstitial and is used up by the skip, so the next request shows
  // its ad.
  EXPECT_FALSE(r.ads->justRewarded);
  EXPECT_EQ(r.showsOf(AdFormat::Interstitial), 0);

  r.ads->ShowInterstitial(game::InterstitialPurpose::Home);
  EXPECT_EQ(r.showsOf(AdFormat::Interstitial), 1) << "the skipped ad serves the next request";
  // Still only the load from start-up: a skipped ad is neither used nor replaced.
  EXPECT_EQ(r.loadsOf(AdFormat::Interstitial), 1);
}

TEST(GoogleAdMobController, ARequestThatFindsNoInterstitialLeavesTheDoubleRewardFlagSet) {
  Rig r([](PlatformSettings& s) { s.adSimulation.interstitial.fillRate = 0; });
  r.ready();
  r.ads->justRewarded = true;
  r.ads->ShowInterstitial(game::InterstitialPurpose::NextMission);
  // Whether an ad is held counts before the flag does. Without one the delayed path is taken, and
  // the flag is kept because no ad was spared.
  EXPECT_TRUE(r.ads->justRewarded);
  EXPECT_TRUE(r.reactions->interstitials.empty());
  r.t.runFor(0.2);
  EXPECT_EQ(r.reactions->interstitials, std::vector<int>{4});
}

TEST(GoogleAdMobController, AnInterstitialThatFailsToOpenLeavesThePlayerWhereTheyWere) {
  Rig r([](PlatformSettings& s) { s.adSimulation.interstitial.showFailureRate = 1; });
  r.ready();
  r.ads->ShowInterstitial(game::InterstitialPurpose::Home);
  r.t.runFor(2);
  // The purpose is dropped when the ad cannot open, so the scene is not told to go home.
  EXPECT_TRUE(r.reactions->interstitials.empty());
  EXPECT_EQ(r.eventCount("Ad_Failed_Interstitial"), 1);
  EXPECT_EQ(r.lines(LogLevel::Error,
                    "Interstitial ad failed to open full screen content with error : ", true),
            1);
  EXPECT_EQ(r.loadsOf(AdFormat::Interstitial), 1);
}

TEST(GoogleAdMobController, AnInterstitialOnItsWayOutCannotBeShown) {
  Rig r;
  r.ready();
  // A new request gives up the held ad at once, while its replacement needs 0.5 s to load. The
  // show below falls into that gap.
  r.ads->RequestAndLoadInterstitialAd();
  r.ads->ShowInterstitial(game::InterstitialPurpose::GaragePlay);
  EXPECT_EQ(r.showsOf(AdFormat::Interstitial), 0);
  EXPECT_EQ(r.lines(LogLevel::Info, "Interstitial ad is not ready yet."), 1);
  // The purpose still arrives, through the delay of 0.1 s used when no ad is held.
  r.t.runFor(0.2);
  EXPECT_EQ(r.reactions->interstitials, std::vector<int>{5});
}

// ---------------------------------------------------------------------------------------------
// Rewarded ads.

TEST(GoogleAdMobController, ARewardedAdHandsOnWhetherItPaidWhenItCloses) {
  struct Case {
    float rewardRate;
    bool earned;
  };
  // The same run with a video that pays and one that does not. The reaction is called in both, and
  // only the flag tells them apart.
  for (Case c : {Case{1, true}, Case{0, false}}) {
    Rig r([&](PlatformSettings& s) {
      s.adSimulation.rewarded.rewardRate = c.rewardRate;
      // A fraction shows that the amount is logged without being rounded.
      s.adSimulation.rewarded.reward.amount = 2.5;
    });
    r.ready();
    r.ads->ShowRewardedAd(game::RewardedPurpose::DoubleSpeed);
    EXPECT_EQ(r.ads->rewardAdIndex, 7);
    r.t.runFor(1.5);
    EXPECT_EQ(r.reactions->rewarded, (std::vector<std::pair<int, bool>>{{7, c.earned}}));
    EXPECT_EQ(r.lines(LogLevel::Info, "Rewarded ad granted a reward: 2.5"), c.earned ? 1 : 0);
    // Here it is RecordingReactions that clears the flag while handling the close.
    EXPECT_FALSE(r.ads->rewardEarned);
    EXPECT_EQ(r.eventCount("Ad_Displayed_Rewarded"), 1);
    EXPECT_EQ(r.lines(LogLevel::Info, "Rewarded ad closed."), 1);
    EXPECT_EQ(r.loadsOf(AdFormat::Rewarded), 2);
  }
}

TEST(GoogleAdMobController, WithoutARewardedAdALoadStartsAndNothingElseHappens) {
  Rig r([](PlatformSettings& s) { s.adSimulation.rewarded.fillRate = 0; });
  r.ready();
  r.ads->ShowRewardedAd(game::RewardedPurpose::Cash);
  EXPECT_EQ(r.lines(LogLevel::Info, "Rewarded ad is not ready yet."), 1);
  EXPECT_EQ(r.loadsOf(AdFormat::Rewarded), 2);
  r.t.runFor(2);
  // An interstitial that is missing still lets the game go on, but a missing rewarded ad gives no
  // reaction, as there is nothing to pay for.
  EXPECT_TRUE(r.reactions->rewarded.empty());
  EXPECT_EQ(r.showsOf(AdFormat::Rewarded), 0);
}

TEST(GoogleAdMobController, ARewardedAdAlreadyShownFailsToOpenWithoutAReaction) {
  Rig r;
  r.ready();
  // Slows later loads to 10 s, so the replacement is not there at the second show and the manager
  // still holds the ad it has already used.
  r.network().simulation().rewarded.minLoadSeconds = 10;
  r.network().simulation().rewarded.maxLoadSeconds = 10;
  r.ads->ShowRewardedAd(game::RewardedPurpose::DoubleReward);
  r.t.runFor(1.5);
  ASSERT_EQ(r.reactions->rewarded.size(), 1u);
  // Confirms that the replacement was requested, so the failure below comes from the used ad and
  // not from a lack of loading.
  ASSERT_EQ(r.loadsOf(AdFormat::Rewarded), 2);

  r.ads->ShowRewardedAd(game::RewardedPurpose::DoubleReward);
  r.t.runFor(1.5);
  EXPECT_EQ(r.reactions->rewarded.size(), 1u);
  EXPECT_EQ(r.eventCount("Ad_Failed_Rewarded"), 1);
  EXPECT_EQ(r.lines(LogLevel::Error,
                    "Rewarded ad failed to open full screen content with error : ", true),
            1);
  // Unchanged, so the failed show does not ask for a third ad.
  EXPECT_EQ(r.loadsOf(AdFormat::Rewarded), 2);
}

TEST(GoogleAdMobController, AFailedLoadKeepsTheRewardedAdHeldBefore) {
  Rig r;
  r.ready();
  // Changed after ready(), so the first ad is already held and only the next load fails.
  r.network().simulation().rewarded.fillRate = 0;
  r.ads->RequestAndLoadRewardedAd();
  r.t.runFor(1);
  ASSERT_EQ(r.lines(LogLevel::Info, "Rewarded ad failed to load with error: No fill."), 1);
  r.ads->ShowRewardedAd(game::RewardedPurpose::DailyReward);
  r.t.runFor(1.5);
  // The ad from start-up is shown and pays under purpose 3, which proves that the failed load did
  // not replace it.
  EXPECT_EQ(r.reactions->rewarded, (std::vector<std::pair<int, bool>>{{3, true}}));
}

// ---------------------------------------------------------------------------------------------
// Rewarded interstitials.

TEST(GoogleAdMobController, ARewardedInterstitialForTheDoubleRewardPaysOnceAndSparesTheNextAd) {
  Rig r;
  r.ready();
  // Index 0 stands for the double reward; the index is set on the manager because the show call
  // takes no purpose.
  r.ads->rewardedinterstitalAdIndex = 0;
  r.ads->ShowRewardedInterstitialAd();
  r.t.runFor(1.5);
  EXPECT_EQ(r.reactions->doubleRewards, 1);
  EXPECT_TRUE(r.ads->justRewarded);
  EXPECT_EQ(r.lines(LogLevel::Info, "Rewarded interstitial granded a reward: 10"), 1);
  EXPECT_EQ(r.lines(LogLevel::Info, "Rewarded intersitial ad closed."), 1);
  EXPECT_EQ(r.eventCount("Ad_Displayed_RewardedInterstitial"), 1);
  // The reward goes straight to DoubleMissionReward, and the closing of this format calls neither
  // of the other two reactions.
  EXPECT_TRUE(r.reactions->interstitials.empty());
  EXPECT_TRUE(r.reactions->rewarded.empty());
  r.t.runFor(1);
  EXPECT_EQ(r.loadsOf(AdFormat::RewardedInterstitial), 2) << "the reward asks for one more";

  // justRewarded is still set, so the reaction runs at once and no interstitial appears.
  r.ads->ShowInterstitial(game::InterstitialPurpose::NextMission);
  EXPECT_EQ(r.reactions->interstitials, std::vector<int>{4});
  EXPECT_EQ(r.showsOf(AdFormat::Interstitial), 0);
}

TEST(GoogleAdMobController, ARewardedInterstitialForAnotherPurposeOnlyAsksForTheNextOne) {
  Rig r;
  r.ready();
  // Any index but the one for the double reward would do; the ad is used up and replaced, but the
  // scene is not called.
  r.ads->rewardedinterstitalAdIndex = 3;
  r.ads->ShowRewardedInterstitialAd();
  r.t.runFor(1.5);
  EXPECT_EQ(r.reactions->doubleRewards, 0);
  EXPECT_FALSE(r.ads->justRewarded);
  EXPECT_EQ(r.loadsOf(AdFormat::RewardedInterstitial), 2);
}

TEST(GoogleAdMobController, RewardedInterstitialsNotHeldOrFailingToOpen) {
  {
    // Each block has its own Rig, and its scope ends that engine before the second one is built.
    Rig r([](PlatformSettings& s) { s.adSimulation.rewardedInterstitial.fillRate = 0; });
    r.ready();
    r.ads->ShowRewardedInterstitialAd();
    EXPECT_EQ(r.lines(LogLevel::Info, "Rewarded Interstitial ad is not ready yet."), 1);
    EXPECT_EQ(r.loadsOf(AdFormat::RewardedInterstitial), 2);
  }
  {
    // Here the ad loads but cannot open, so the failure is reported and no reward is paid.
    Rig r([](PlatformSettings& s) { s.adSimulation.rewardedInterstitial.showFailureRate = 1; });
    r.ready();
    r.ads->ShowRewardedInterstitialAd();
    r.t.runFor(1.5);
    EXPECT_EQ(r.eventCount("Ad_Failed_RewardedInterstitial"), 1);
    EXPECT_EQ(
        r.lines(LogLevel::Error,
                "Rewarded interstitial ad failed to open full screen content with error : ", true),
        1);
    EXPECT_EQ(r.reactions->doubleRewards, 0);
  }
}

// ---------------------------------------------------------------------------------------------
// The scene's reaction, scene changes and quitting.

TEST(GoogleAdMobController, OutcomesGoOnlyToAnActiveReactionOfTheScene) {
  Rig r([](PlatformSettings& s) { s.adSimulation.interstitial.fillRate = 0; });
  r.ready();
  // The object still exists but is inactive, and that alone must keep both outcomes from reaching
  // it.
  r.reactions->object().setActive(false);
  r.ads->ShowInterstitial(game::InterstitialPurpose::Home);
  r.ads->RewardReady();
  r.t.runFor(0.5);
  EXPECT_TRUE(r.reactions->interstitials.empty());
  EXPECT_TRUE(r.reactions->rewarded.empty());

  // From here on r.reactions points to a destroyed object and must not be read; only the log is
  // checked.
  r.t.engine.destroy(r.reactions->object());
  r.ads->ShowInterstitial(game::InterstitialPurpose::Home);
  r.t.runFor(0.5);
  EXPECT_TRUE(r.t.logSink->texts(LogLevel::Error).empty());
}

TEST(GoogleAdMobController, AManagerOfALaterSceneRemovesItselfAndTheFirstKeepsItsAds) {
  TestEngine t;
  platform::Platform p{t.engine, settingsFor({})};
  RecordingReactions* menuReactions = nullptr;
  RecordingReactions* gameReactions = nullptr;
  // Both scenes bring their own manager, as content does. The pointers are captured by reference
  // because each is filled only when its scene is built.
  t.engine.registerScene("Menu", [&](engine::Engine& e) { buildAdScene(e, &menuReactions); });
  t.engine.registerScene("Game", [&](engine::Engine& e) { buildAdScene(e, &gameReactions); });
  t.engine.loadSceneNow("Menu");
  t.runFor(1);
  GoogleAdMobController* first = GoogleAdMobController::instance.get();
  ASSERT_TRUE(first);

  t.engine.loadScene("Game");
  t.run(3);
  EXPECT_EQ(GoogleAdMobController::instance.get(), first);
  int managers = 0;
  // Counts managers over all root objects: the first one survived the scene change, and the one
  // built by "Game" has removed itself.
  for (engine::SceneObject* root : t.engine.roots())
    managers += root->getComponent<GoogleAdMobController>() != nullptr;
  EXPECT_EQ(managers, 1);
  EXPECT_EQ(p.simulatedAds().initializeCalls(), 1);
  EXPECT_EQ(p.recordedPush().initializeCalls(), 1);

  // The ad was loaded in the menu but is shown in the game, so its outcome must go to the reaction
  // of the scene that is active now.
  first->ShowInterstitial(game::InterstitialPurpose::NextMission);
  EXPECT_EQ(p.simulatedAds().shows().size(), 1u) << "the interstitial loaded in the menu";
  t.runFor(1.5);
  // Stays null if the game scene was never built, so it is checked before it is used.
  ASSERT_TRUE(gameReactions);
  EXPECT_EQ(gameReactions->interstitials, std::vector<int>{4});
}

TEST(GoogleAdMobController, QuittingPointsTheHudTargetAtTheMenu) {
  Rig r;
  r.ready();
  // Quitting itself writes the key; no ad has to be shown or closed for it.
  r.t.engine.applicationQuit();
  EXPECT_EQ(r.t.prefs->getString("TargetHUD", ""), "Menu");
}

}  // namespace
