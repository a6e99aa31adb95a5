/*
 * Exercises the simulated ad network on an engine whose frames the tests step by hand. A load is
 * answered through a callback some frames later, a shown ad then reports its events through
 * handlers, and both are collected as values or text lines to compare. Client hides the
 * differences between the four full-screen formats, and the fixture fixes the latencies so that
 * each test knows on which side of a frame an answer falls. Further tests cover banners,
 * initialisation and the repeatability of a seeded run.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/SimulatedAdNetwork.h"
#include "support/TestEngine.h"

using platform::AdapterState;
using platform::AdError;
using platform::AdFormat;
using platform::AdPosition;
using platform::AdRequest;
using platform::AdSimulation;
using platform::FullScreenAd;
using platform::Reward;
using platform::SimulatedAdNetwork;
using testing_support::TestEngine;

namespace {

// The formats that answer a load with a FullScreenAd. Banner is left out because it loads through
// its own view, and Client::load fails the test if given one.
constexpr AdFormat kFullScreenFormats[] = {AdFormat::AppOpen, AdFormat::Interstitial,
                                           AdFormat::Rewarded, AdFormat::RewardedInterstitial};

// What a load answered, and when on the real clock.
struct Answer {
  std::shared_ptr<FullScreenAd> ad;
  std::optional<AdError> error;
  // Negative until the callback runs. The engine's clock does not go below zero, so any real
  // answer makes answered() true, whether it brought an ad or an error.
  double at = -1;
  bool answered() const { return at >= 0; }
};

// Loads and shows any full-screen format through the network's typed calls.
struct Client {
  SimulatedAdNetwork& ads;
  engine::Engine& engine;

  // The callback keeps a reference to out, so out must live until the load has been answered.
  void load(AdFormat format, Answer& out, const std::string& unit = "unit-1") {
    // Generic in ad because each typed load hands over its own ad type. The assignment converts it
    // to the common base pointer.
    auto answer = [this, &out](auto ad, std::optional<AdError> error) {
      out = {std::move(ad), std::move(error), engine.time().unscaledTime()};
    };
    AdRequest request{{"flight-game"}};
    switch (format) {
      case AdFormat::AppOpen:
        ads.loadAppOpenAd(unit, platform::ScreenOrientation::LandscapeLeft, request, answer);
        break;
      case AdFormat::Interstitial:
        ads.loadInterstitialAd(unit, request, answer);
        break;
      case AdFormat::Rewarded:
        ads.loadRewardedAd(unit, request, answer);
        break;
      case AdFormat::RewardedInterstitial:
        ads.loadRewardedInterstitialAd(unit, request, answer);
        break;
      case AdFormat::Banner:
        FAIL() << "banners load through their view";
    }
  }

  // The cast that matches the ad's real type selects the typed show. onReward goes to the two
  // rewarded formats only, and may be left empty when a test does not care about the reward.
  static void show(FullScreenAd& ad, std::function<void(const Reward&)> onReward = {}) {
    if (auto* a = dynamic_cast<platform::AppOpenAd*>(&ad)) a->show();
    if (auto* a = dynamic_cast<platform::InterstitialAd*>(&ad)) a->show();
    if (auto* a = dynamic_cast<platform::RewardedAd*>(&ad)) a->show(onReward);
    if (auto* a = dynamic_cast<platform::RewardedInterstitialAd*>(&ad)) a->show(onReward);
  }

  // The handlers write to events by reference, so the vector must outlive whatever the ad may
  // still report. Assigning here replaces handlers set earlier.
  static void listen(FullScreenAd& ad, std::vector<std::string>& events) {
    ad.onOpened = [&events] { events.push_back("opened"); };
    ad.onImpression = [&events] { events.push_back("impression"); };
    ad.onClicked = [&events] { events.push_back("clicked"); };
    ad.onClosed = [&events] { events.push_back("closed"); };
    ad.onFailedToShow = [&events](const AdError& e) {
      events.push_back(fmt::format("failed {}: {}", e.code, e.message));
    };
  }
};

struct SimulatedAdNetworkTest : ::testing::Test {
  // The order of the members matters: the network is built on the engine, and the client on both.
  TestEngine t;
  // Equal minimum and maximum latency leaves nothing to chance. At 0.1 s a frame, 0.45 s falls
  // between the fourth frame (0.4) and the fifth (0.5), well clear of rounding at either.
  SimulatedAdNetwork ads{t.engine, [] {
                           AdSimulation s;
                           for (AdFormat f : kFullScreenFormats) {
                             s.behaviour(f).minLoadSeconds = s.behaviour(f).maxLoadSeconds = 0.45;
                             s.behaviour(f).showSeconds = 2;
                           }
                           s.banner.minLoadSeconds = s.banner.maxLoadSeconds = 0.45;
                           return s;
                         }()};
  Client client{ads, t.engine};

  double now() { return t.engine.time().unscaledTime(); }

  // A loaded ad of `format`, with its events recorded in `events`.
  std::shared_ptr<FullScreenAd> loaded(AdFormat format, std::vector<std::string>& events) {
    // The load refers to this local, so it has to be answered before the function returns. Running
    // 0.5 s covers the latency of 0.45 s.
    Answer answer;
    client.load(format, answer);
    t.runFor(0.5, 0.1);
    EXPECT_TRUE(answer.ad) << formatName(format);
    if (answer.ad) Client::listen(*answer.ad, events);
    return answer.ad;
  }
};

TEST_F(SimulatedAdNetworkTest, ALoadAnswersAfterItsLatencyOnTheRealClockWithAnAdOrAnError) {
  struct Case {
    const char* name;
    float fillRate;
    std::string unit;
    bool adaptersReady;
    int code;  // -1: an ad
  };
  const Case cases[] = {
      {"filled", 1, "unit-1", true, -1},
      {"no fill", 0, "unit-1", true, AdError::kNoFill},
      {"empty unit id", 1, "", true, AdError::kInvalidRequest},
      {"no adapter ready", 1, "unit-1", false, AdError::kInternalError},
  };
  // Ads keep loading while the game is paused.
  t.engine.time().setTimeScale(0);
  // The simulation is changed in place between loads, so each pass sets both the fill rate and the
  // adapter states again and inherits nothing from the case before.
  for (const Case& c : cases) {
    for (AdFormat format : kFullScreenFormats) {
      SCOPED_TRACE(fmt::format("{}, {}", c.name, formatName(format)));
      ads.simulation().behaviour(format).fillRate = c.fillRate;
      for (auto& adapter : ads.simulation().adapters)
        adapter.status.state = c.adaptersReady ? AdapterState::Ready : AdapterState::NotReady;

      Answer answer;
      double start = now();
      client.load(format, answer, c.unit);
      // An answer does not come from inside the load call, not even for an empty unit id. The
      // request itself is recorded at once, as the next two lines check.
      EXPECT_FALSE(answer.answered());
      EXPECT_EQ(ads.loads().back().format, format);
      EXPECT_EQ(ads.loads().back().request.keywords, std::vector<std::string>{"flight-game"});
      // Four frames reach 0.4 s, short of the latency, and the fifth reaches 0.5 s. The errors
      // keep to the same timing as a filled load.
      t.run(4, 0.1);
      EXPECT_FALSE(answer.answered());
      t.run(1, 0.1);
      ASSERT_TRUE(answer.answered());
      EXPECT_GE(answer.at - start, 0.45);

      if (c.code < 0) {
        ASSERT_TRUE(answer.ad);
        EXPECT_FALSE(answer.error);
        EXPECT_EQ(answer.ad->format(), format);
        EXPECT_EQ(answer.ad->unitId(), c.unit);
        EXPECT_TRUE(answer.ad->canShow());
        EXPECT_FALSE(answer.ad->responseInfo().responseId.empty());
      } else {
        EXPECT_FALSE(answer.ad);
        ASSERT_TRUE(answer.error);
        EXPECT_EQ(answer.error->code, c.code);
        EXPECT_FALSE(answer.error->message.empty());
        EXPECT_FALSE(answer.error->domain.empty());
      }
    }
  }
}

TEST_F(SimulatedAdNetworkTest, AShownAdOpensAndClosesAndARewardedOneGrantsOrWithholdsItsReward) {
  struct Case {
    AdFormat format;
    float rewardRate;
    std::vector<std::string> atClose;
  };
  // For the rewarded formats the reward line comes before the close. "reward Reward 10" is the
  // word the test's callback writes, then the reward's type and amount.
  const Case cases[] = {
      {AdFormat::AppOpen, 1, {"closed"}},
      {AdFormat::Interstitial, 1, {"closed"}},
      {AdFormat::Rewarded, 1, {"reward Reward 10", "closed"}},
      {AdFormat::Rewarded, 0, {"closed"}},
      {AdFormat::RewardedInterstitial, 1, {"reward Reward 10", "closed"}},
      {AdFormat::RewardedInterstitial, 0, {"closed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{}, reward rate {}", formatName(c.format), c.rewardRate));
    ads.simulation().behaviour(c.format).rewardRate = c.rewardRate;
    std::vector<std::string> events;
    auto ad = loaded(c.format, events);
    ASSERT_TRUE(ad);

    double shownAt = now();
    Client::show(*ad, [&](const Reward& r) {
      events.push_back(fmt::format("reward {} {}", r.type, r.amount));
    });
    // show() reports nothing before it returns, but it uses the ad up at once. The opening and the
    // impression come with the next frame.
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(ad->canShow());
    t.run(1, 0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression"}));
    EXPECT_TRUE(ads.fullScreenAdShowing());

    // One frame plus 1.8 s makes 1.9 s, still inside the 2 s showing. The further 0.2 s brings it
    // to 2.1 s, past the close.
    t.runFor(1.8, 0.1);
    EXPECT_EQ(events.size(), 2u);
    t.runFor(0.2, 0.1);
    // Drops the opening and the impression, already checked, so that what is left is what the
    // close added.
    events.erase(events.begin(), events.begin() + 2);
    EXPECT_EQ(events, c.atClose);
    EXPECT_GE(now() - shownAt, 2.0);
    EXPECT_FALSE(ads.fullScreenAdShowing());
  }
}

TEST_F(SimulatedAdNetworkTest, AFailedShowIsOneFailedToShowEventAndNothingElse) {
  // The network fails to show the ad.
  ads.simulation().interstitial.showFailureRate = 1;
  // The failure rate applies to the show and not to the load, so the ad still arrives. The 3 s
  // below outlast a normal showing, which would have revealed a stray open or close.
  std::vector<std::string> failing;
  auto ad = loaded(AdFormat::Interstitial, failing);
  ASSERT_TRUE(ad);
  Client::show(*ad);
  t.runFor(3, 0.1);
  EXPECT_EQ(failing, std::vector<std::string>{"failed 0: The ad could not be shown."});
  EXPECT_FALSE(ads.fullScreenAdShowing());

  // An ad is shown once; a second show of the same handle fails.
  std::vector<std::string> events;
  // The failure rate set above belongs to interstitials and does not touch this format. No reward
  // callback is passed to show, so no reward line appears among the events.
  auto rewarded = loaded(AdFormat::Rewarded, events);
  ASSERT_TRUE(rewarded);
  Client::show(*rewarded);
  t.runFor(2.1, 0.1);
  Client::show(*rewarded);
  t.run(1, 0.1);
  EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "closed",
                                              "failed 4: The ad has already been shown."}));

  // One full-screen ad at a time.
  std::vector<std::string> first, second;
  // Both ads are loaded before either is shown, so the clash below concerns the screen and not the
  // loading.
  auto a = loaded(AdFormat::Rewarded, first);
  auto b = loaded(AdFormat::RewardedInterstitial, second);
  ASSERT_TRUE(a && b);
  Client::show(*a);
  t.run(1, 0.1);
  Client::show(*b);
  t.runFor(2.1, 0.1);
  // The refused second show leaves the first ad's course undisturbed.
  EXPECT_EQ(first, (std::vector<std::string>{"opened", "impression", "closed"}));
  EXPECT_EQ(second,
            std::vector<std::string>{"failed 5: Another full-screen ad is already showing."});
}

TEST_F(SimulatedAdNetworkTest, ADestroyedAdGoesQuietAndFreesTheScreen) {
  std::vector<std::string> first, second;
  auto a = loaded(AdFormat::Interstitial, first);
  auto b = loaded(AdFormat::Interstitial, second);
  ASSERT_TRUE(a && b);
  Client::show(*a);
  t.run(1, 0.1);
  // Destroyed one frame into its showing. The 2.1 s that follow pass the moment it would have
  // closed, and no closed event comes.
  a->destroy();
  t.runFor(2.1, 0.1);
  EXPECT_EQ(first, (std::vector<std::string>{"opened", "impression"}));
  EXPECT_FALSE(ads.fullScreenAdShowing());

  // Had the destroyed ad kept the screen, this show would fail with code 5 as in the test before.
  Client::show(*b);
  t.runFor(2.1, 0.1);
  EXPECT_EQ(second, (std::vector<std::string>{"opened", "impression", "closed"}));

  // Showing a destroyed ad is the caller's fault, told in the log.
  Client::show(*a);
  t.run(2, 0.1);
  EXPECT_EQ(first.size(), 2u);
  EXPECT_TRUE(t.logSink->contains(engine::LogLevel::Error, "show of a destroyed interstitial"));
}

TEST_F(SimulatedAdNetworkTest, AHandlerMayDropItsAdAndLoadTheNextWhileItRuns) {
  std::vector<std::string> events;
  std::shared_ptr<FullScreenAd> held = loaded(AdFormat::Interstitial, events);
  ASSERT_TRUE(held);
  Answer next;
  // Replaces the recording handler from loaded(). It clears itself and drops the last handle while
  // it is still running, so the network has to keep what it is calling alive until the call
  // returns.
  held->onClosed = [&] {
    held->onClosed = nullptr;
    held.reset();  // the last handle: the ad goes while its own event runs
    client.load(AdFormat::Interstitial, next);
  };
  Client::show(*held);
  // The ad closes at about 2 s and only then starts the next load, due 0.45 s later. It is
  // therefore open at 2.1 s and answered by 2.6 s.
  t.runFor(2.1, 0.1);
  EXPECT_FALSE(held);
  EXPECT_FALSE(next.answered());
  t.runFor(0.5, 0.1);
  EXPECT_TRUE(next.ad);
}

// Everything a run of mixed loads and shows produced, with the moment it happened.
std::vector<std::string> trace(uint64_t seed) {
  // A new engine and network for each run, so two runs with one seed start from the same clock and
  // the same state.
  TestEngine t;
  AdSimulation s;
  s.seed = seed;
  // Middling rates make 24 rounds likely to meet each outcome. The longest load, 0.9 s, fits in
  // the 1 s that each round waits, so the local Answer is filled before it goes out of scope.
  s.rewarded = {.fillRate = 0.5f,
                .minLoadSeconds = 0.1,
                .maxLoadSeconds = 0.9,
                .showFailureRate = 0.3f,
                .rewardRate = 0.5f,
                .clickRate = 0.5f};
  SimulatedAdNetwork ads{t.engine, s};
  Client client{ads, t.engine};
  std::vector<std::string> out;
  for (int i = 0; i < 24; ++i) {
    Answer answer;
    client.load(AdFormat::Rewarded, answer);
    t.runFor(1, 0.05);
    if (!answer.ad) {
      // The time is part of the line, so two runs must agree on when an answer came as well as on
      // what it was.
      out.push_back(fmt::format("{:.2f} no fill", answer.at));
      continue;
    }
    out.push_back(fmt::format("{:.2f} {}", answer.at, answer.ad->responseInfo().text()));
    Client::listen(*answer.ad, out);
    Client::show(*answer.ad, [&](const Reward&) { out.push_back("reward"); });
    t.runFor(1.1, 0.05);
  }
  return out;
}

TEST(SimulatedAdNetworkDeterminism, OneSeedGivesOneRunAndAnotherSeedAnother) {
  std::vector<std::string> run = trace(7);
  EXPECT_EQ(run, trace(7));
  EXPECT_NE(run, trace(8));
  // The run mixes every outcome, so that the comparison covers them all.
  auto has = [&](std::string_view part) {
    return std::any_of(run.begin(), run.end(),
                       [&](const std::string& line) { return line.find(part) != line.npos; });
  };
  for (const char* part : {"no fill", "Response ID", "reward", "clicked", "closed", "failed 0"})
    EXPECT_TRUE(has(part)) << part;
}

TEST_F(SimulatedAdNetworkTest, ABannerReportsItsLoadWithResponseInfoOrItsFailure) {
  std::vector<std::string> events;
  // The banners write to one shared list, so it is cleared between the steps below.
  auto listen = [&](platform::BannerView& banner) {
    banner.onLoaded = [&] { events.push_back("loaded"); };
    banner.onImpression = [&] { events.push_back("impression"); };
    banner.onLoadFailed = [&](const AdError& e) {
      events.push_back(fmt::format("failed {}: {}", e.code, e.message));
    };
  };

  auto top = ads.createBannerView("banner-unit", platform::kStandardBanner, AdPosition::Top);
  listen(*top);
  EXPECT_EQ(top->size(), (platform::AdSize{320, 50}));
  EXPECT_EQ(top->position(), AdPosition::Top);
  // There is no response info until a load has succeeded, and a failed load leaves it empty as
  // well.
  EXPECT_FALSE(top->responseInfo());
  top->load(AdRequest{{"flight-game"}});
  t.run(4, 0.1);
  EXPECT_TRUE(events.empty());
  // The fifth frame passes 0.45 s and brings both events, the load before the impression.
  t.run(1, 0.1);
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "impression"}));
  ASSERT_TRUE(top->responseInfo());
  EXPECT_FALSE(top->responseInfo()->responseId.empty());
  EXPECT_EQ(top->responseInfo()->mediationAdapterClassName.rfind("fernhollow.ads.", 0), 0u);
  EXPECT_NE(top->responseInfo()->text().find(top->responseInfo()->responseId), std::string::npos);

  // No fill.
  events.clear();
  // Applies to loads made from here on. The top banner keeps what it has already loaded.
  ads.simulation().banner.fillRate = 0;
  auto bottom = ads.createBannerView("banner-unit", platform::kStandardBanner, AdPosition::Bottom);
  listen(*bottom);
  bottom->load(AdRequest{});
  t.runFor(0.5, 0.1);
  EXPECT_EQ(events, std::vector<std::string>{"failed 3: No fill."});
  EXPECT_FALSE(bottom->responseInfo());

  // A destroyed banner answers nothing and leaves the screen.
  events.clear();
  ads.simulation().banner.fillRate = 1;
  auto gone = ads.createBannerView("banner-unit", platform::kStandardBanner, AdPosition::Bottom);
  listen(*gone);
  gone->load(AdRequest{});
  // The count covers the filled banner, the one whose load failed and the one still loading.
  EXPECT_EQ(ads.liveBannerCount(), 3);
  gone->destroy();
  bottom->destroy();
  t.runFor(0.5, 0.1);
  EXPECT_TRUE(events.empty());
  // Only the top banner is still live, while banners() goes on listing destroyed ones.
  EXPECT_EQ(ads.liveBannerCount(), 1);
  EXPECT_EQ(ads.banners().size(), 3u);
}

TEST_F(SimulatedAdNetworkTest, AnotherLoadOfABannerSupersedesTheOneUnderWay) {
  int loads = 0;
  auto banner = ads.createBannerView("banner-unit", platform::kStandardBanner, AdPosition::Top);
  banner->onLoaded = [&] { ++loads; };
  // This load would be answered at 0.45 s. The second, made at 0.2 s, is due at 0.65 s, and the
  // run to 1.2 s passes both moments, so an answer to the first would be counted.
  banner->load(AdRequest{});
  t.run(2, 0.1);
  banner->load(AdRequest{});
  t.runFor(1, 0.1);
  EXPECT_EQ(loads, 1);
}

TEST_F(SimulatedAdNetworkTest, InitialisationReportsEveryAdapterInOrderAfterItsLatency) {
  ads.simulation().initializeSeconds = 0.3;
  // An adapter that is not ready does not hold up the initialisation. Its 30000 ms is a figure to
  // report, not a time to wait.
  ads.simulation().adapters = {
      {"net.Primary", {AdapterState::Ready, "Ready.", 12}},
      {"net.Partner", {AdapterState::NotReady, "Timeout.", 30000}},
  };
  std::vector<std::string> seen;
  int64_t completedIn = -1, ranIn = -1;
  ads.initialize([&](const platform::InitializationStatus& status) {
    completedIn = t.engine.time().frameCount();
    for (const auto& a : status.adapters)
      seen.push_back(fmt::format("{} {} {} {}", a.name, static_cast<int>(a.status.state),
                                 a.status.description, a.status.latencyMillis));
    // Work queued from inside the callback waits for the next frame, which the frame counts below
    // confirm.
    ads.runOnMainThread([&] { ranIn = t.engine.time().frameCount(); });
  });
  // Two frames make 0.2 s and four make 0.4 s. The third would land on the 0.3 s latency itself,
  // where rounding could decide, so nothing is checked there.
  t.run(2, 0.1);
  EXPECT_TRUE(seen.empty());
  t.run(2, 0.1);
  EXPECT_EQ(seen,
            (std::vector<std::string>{"net.Primary 1 Ready. 12", "net.Partner 0 Timeout. 30000"}));
  EXPECT_EQ(ranIn, completedIn + 1);
  EXPECT_EQ(ads.initializeCalls(), 1);
}

}  // namespace
