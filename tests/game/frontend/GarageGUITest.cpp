/*
 * Checks the garage: browsing the aircraft, buying, trials, unlocking by videos and starting the
 * flight. GarageScene registers a menu scene whose Build() creates the panel, the models and the
 * ad objects, so saved data must be prepared before open() loads it. Tests then call the garage's
 * button handlers directly and compare the model on show, the controls, the save and the recorded
 * analytics. Ownership, trial flags and cash live in the preferences, whereas the current and last
 * unlocked aircraft are static fields of GameData that outlast a scene and are reset around it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/frontend/GarageGUI.h"
#include "game/progress/GameData.h"
#include "game/progress/Preferences.h"
#include "game/services/AdMobCallBack.h"
#include "game/services/FirebaseInit.h"
#include "game/services/GoogleAdMobController.h"
#include "game/ui/NumberFormat.h"
#include "platform/Platform.h"
#include "support/TestEngine.h"

using game::GameData;
using game::GarageGUI;
using game::Preferences;
using testing_support::TestEngine;

namespace {

// Indexed by aircraft, so the eleven entries must stay in step with the models and names. The
// buying tests use entry 2, which costs 2500.
const std::vector<int> kPrices{0, 1000, 2500, 5000, 7500, 10000, 15000, 20000, 30000, 40000, 50000};

/// Every load answers after 0.5 s, an interstitial fills with `interstitialFill` and stays 1 s
/// on screen.
platform::PlatformSettings AdSettings(float interstitialFill) {
  platform::PlatformSettings s;
  s.ads.liveUnits = {.appOpen = "app-open",
                     .banner = "banner",
                     .interstitial = "interstitial",
                     .rewarded = "rewarded",
                     .rewardedInterstitial = "rewarded-interstitial"};
  s.ads.pushApplicationId = "6f1c2a9e-4b7d-4e21-9c3a-8d5e0f7b1a24";
  // At 0 an interstitial request is answered without an ad, which lets a test take the path where
  // none can be shown.
  s.adSimulation.interstitial.fillRate = interstitialFill;
  return s;
}

/// The menu scene as the garage sees it: the ad manager and the scene's reaction, the garage
/// panel (carrying the component) with its camera rig, one display model per aircraft, the
/// price and name labels, three rating bars, the buy and choose buttons, the try control (a
/// button with a pulsing animation; its second child is the caption), the "usable" badge and
/// the loading panel (off). "Game" is empty.
struct GarageScene {
  TestEngine t;
  // Constructed from t.engine, so it must be declared after t. It is then also destroyed first,
  // while the engine still exists.
  platform::Platform platform;
  GarageGUI* garage = nullptr;
  std::vector<engine::SceneObject*> models;
  engine::SceneObject* camera = nullptr;
  engine::Text* price = nullptr;
  engine::Text* name = nullptr;
  engine::Slider* bars[3] = {};
  engine::SceneObject* buy = nullptr;
  engine::SceneObject* choose = nullptr;
  engine::SceneObject* tryButton = nullptr;
  engine::Text* caption = nullptr;
  engine::Tween* pulse = nullptr;
  engine::SceneObject* badge = nullptr;
  engine::SceneObject* loading = nullptr;
  // How often Build() has run, so a test can tell that a reload really rebuilt the menu.
  int menuLoads = 0;

  // The run's fields outlive the scene; the next test starts from a fresh run.
  ~GarageScene() {
    GameData::CurrentMission = 0;
    GameData::CurrentAircraft = 0;
    GameData::LastPlaneUnlock = 0;
  }
  explicit GarageScene(float interstitialFill = 1)
      : platform(t.engine, AdSettings(interstitialFill)) {
    GameData::CurrentAircraft = 0;
    GameData::LastPlaneUnlock = 0;
    // Only registers the scene. Nothing is built until open(), which leaves room to set up the
    // save first.
    t.engine.registerScene("Menu", [this](engine::Engine& e) { Build(e); });
    t.engine.registerScene("Game", [](engine::Engine&) {});
  }

  void Build(engine::Engine& e) {
    ++menuLoads;
    e.createObject("Analytics").addComponent<game::FirebaseInit>();
    auto& ads = e.createObject("AdManager").addComponent<game::GoogleAdMobController>();
    ads.InterstitialAds.CloseAdCallBack.addListener(
        ads, &game::GoogleAdMobController::InterstitialReady);
    e.createObject("AdMobCallBack").addComponent<game::AdMobCallBack>();

    auto& panel = e.createObject("Garage");
    camera = &e.createObject("CameraRig");
    // Build() runs again on a reload. Without the clear, the old pointers would stay in front and
    // shown() would look at models of the previous scene.
    models.clear();
    for (int i = 0; i < GameData::kAircraftCount; ++i)
      models.push_back(&e.createObject("Aircraft" + std::to_string(i)));
    price = &panel.createChild("Price").addComponent<engine::Text>();
    name = &panel.createChild("Name").addComponent<engine::Text>();
    for (auto*& bar : bars)
      bar = &panel.createChild("Bar").addComponent<engine::Slider>();
    buy = &panel.createChild("Buy");
    buy->addComponent<engine::Button>();
    choose = &panel.createChild("Choose");
    choose->addComponent<engine::Button>();
    tryButton = &panel.createChild("Try");
    tryButton->addComponent<engine::Button>();
    pulse = &tryButton->addComponent<engine::Tween>();
    pulse->settings = {.property = engine::TweenProperty::LocalScale,
                       .to = {1.1f, 1.1f, 1},
                       .duration = 0.5f,
                       .loops = -1,
                       .loop = engine::TweenLoop::Yoyo};
    // Created ahead of the caption so that the caption becomes the second child.
    tryButton->createChild("Icon");
    caption = &tryButton->createChild("Caption").addComponent<engine::Text>();
    badge = &panel.createChild("WatchAd100");
    loading = &panel.createChild("Loading");
    loading->setActive(false);

    // Added after the objects it refers to. Its fields are filled in below, before open() runs the
    // first frame.
    garage = &panel.addComponent<GarageGUI>();
    // Position in this list is the aircraft's index, as for the prices and names.
    for (auto* model : models)
      garage->mAircrafts.add(model);
    garage->mAircraftPrice = kPrices;
    for (int i = 0; i < GameData::kAircraftCount; ++i)
      garage->mAircraftNames.push_back("Plane " + std::to_string(i));
    garage->CameraObject = camera;
    garage->AircraftPriceText = price;
    garage->AircraftNameText = name;
    garage->MaxSpeedSlider = bars[0];
    garage->HandlingSlider = bars[1];
    garage->EnginePowerSlider = bars[2];
    garage->Button_Buy = buy;
    garage->Button_Choose = choose;
    garage->WatchVideoToUnlockButton = tryButton;
    garage->WatchAd100 = badge;
    garage->LoadingGUI = loading;
  }

  void open() {
    t.engine.loadSceneNow("Menu");
    t.run(1);
  }
  void reload() {
    // One frame more than open() gives, so that the requested load has happened and the new garage
    // has started.
    t.engine.loadScene("Menu");
    t.run(2);
  }

  /// The model on show, or -1 when not exactly one is.
  int shown() const {
    int found = -1;
    for (size_t i = 0; i < models.size(); ++i) {
      if (!models[i]->activeSelf()) continue;
      // A second active model makes the answer -1. With 3 and 4 both on, found is 3 when 4 is
      // reached, so a model left on by browsing is not overlooked.
      if (found >= 0) return -1;
      found = static_cast<int>(i);
    }
    return found;
  }
  /// The controls say the aircraft may be flown (and only that).
  bool showsUsable() const {
    // This and showsLocked() both test all five controls, so a panel that was only partly updated
    // satisfies neither.
    return choose->activeSelf() && badge->activeSelf() && !buy->activeSelf() &&
           !tryButton->activeSelf() && !price->object().activeSelf();
  }
  /// The controls offer buying and a trial (and only that).
  bool showsLocked() const {
    return !choose->activeSelf() && !badge->activeSelf() && buy->activeSelf() &&
           tryButton->activeSelf() && price->object().activeSelf();
  }
  void trial() {
    // What the rewarded-video reaction does once the trial video has paid.
    Preferences::TryVehSetBool(std::to_string(garage->CurrentIndex), true);
    // The flag must be set before this call, because the garage reads it here. Without the flag
    // the aircraft stays locked.
    garage->TryVehcile();
  }
  void showAircraft(int index) {
    // Goes forward only, which ends the trial of each aircraft it arrives at: from 0 to 4 it
    // clears 1, 2, 3 and 4. A trial therefore has to be started after this call. An index outside
    // 0 to 10 would never be reached and the loop would not end.
    while (garage->CurrentIndex != index)
      garage->NextAircraft();
  }
  /// The parameters of every "flight_start" sent to the engine's analytics service.
  std::vector<std::map<std::string, int64_t>> flightStarts() {
    std::vector<std::map<std::string, int64_t>> out;
    for (const auto& r : platform.recordedAnalytics().records()) {
      // The service is compared as well, so the same event recorded for another service is not
      // counted again.
      if (r.service != platform::AnalyticsService::Engine || r.event != "flight_start") continue;
      auto& params = out.emplace_back();
      // std::get throws when a value holds another type, so a parameter that is not a 64-bit
      // integer fails the test.
      for (const auto& p : r.parameters)
        params[p.name] = std::get<int64_t>(p.value);
    }
    return out;
  }
};

TEST(GarageGUI, OpensOnTheHighestOwnedAircraftAndReportsTheStart) {
  struct Case {
    std::vector<int> owned;
    int opensOn;
  };
  // With 0, 3 and 7 owned the garage opens on 7. With only 10 owned it opens on 10, and aircraft 0
  // is still added to the save.
  for (const Case& c : {Case{{}, 0}, Case{{0, 3, 7}, 7}, Case{{10}, 10}}) {
    SCOPED_TRACE(testing::Message() << "opens on " << c.opensOn);
    GarageScene s;
    for (int i : c.owned)
      GameData::SetAircraftUnlocked(i);
    s.open();
    EXPECT_EQ(s.garage->CurrentIndex, c.opensOn);
    EXPECT_EQ(s.shown(), c.opensOn);
    EXPECT_TRUE(s.showsUsable());
    EXPECT_EQ(GameData::GetAircraftUnlocked(0), 1) << "the first aircraft is always owned";
    // The report at opening carries 1 in all three cases, whichever aircraft is on show.
    EXPECT_EQ(s.flightStarts(),
              (std::vector<std::map<std::string, int64_t>>{{{"flight_index", 1}}}));
    EXPECT_TRUE(s.t.logSink->texts(engine::LogLevel::Error).empty());
  }
}

TEST(GarageGUI, ShowsEachAircraftsModelCameraTextsAndBars) {
  GarageScene s;
  s.open();
  // Both ends and two from the middle, in rising order because showAircraft() moves forward.
  for (int i : {0, 2, 7, 10}) {
    SCOPED_TRACE(i);
    s.showAircraft(i);
    EXPECT_EQ(s.shown(), i);
    const engine::Vector3 at = s.camera->transform().localPosition();
    EXPECT_EQ(at.x, 0.f);
    EXPECT_EQ(at.y, s.garage->AircraftCameraDistanceY[static_cast<size_t>(i)]);
    EXPECT_EQ(at.z, s.garage->AircraftCameraDistanceZ[static_cast<size_t>(i)]);
    EXPECT_EQ(s.price->text(), game::FormatThousands(kPrices[static_cast<size_t>(i)]));
    EXPECT_EQ(s.name->text(), "Plane " + std::to_string(i));
    EXPECT_FLOAT_EQ(s.bars[0]->value(), s.garage->MaxSpeedValues[static_cast<size_t>(i)]);
    EXPECT_FLOAT_EQ(s.bars[1]->value(), s.garage->HandlingValues[static_cast<size_t>(i)]);
    EXPECT_FLOAT_EQ(s.bars[2]->value(), s.garage->EnginePowerValues[static_cast<size_t>(i)]);
  }
  // The loop ends on aircraft 10. The checks above read the garage's own distance table, so this
  // fixed number guards an entry of the table itself.
  EXPECT_EQ(s.camera->transform().localPosition().z, -1.5f);
}

TEST(GarageGUI, ALockedAircraftOffersBuyingAndATrialWithItsAnimationRunning) {
  GarageScene s;
  s.open();
  // Moves from 0 to 1, which a fresh save does not own.
  s.garage->NextAircraft();
  EXPECT_TRUE(s.showsLocked());
  EXPECT_EQ(s.caption->text(), "TRY AIRCRAFT");
  EXPECT_TRUE(s.tryButton->getComponent<engine::Button>()->interactable());
  EXPECT_TRUE(s.pulse->isPlaying());
}

TEST(GarageGUI, BrowsingWrapsAtBothEnds) {
  GarageScene s;
  s.open();
  // One step back from 0 must land on the last aircraft, 10.
  s.garage->PreviousAircraft();
  EXPECT_EQ(s.garage->CurrentIndex, 10);
  EXPECT_EQ(s.shown(), 10);

  // Moving past the last clears the trial flag of the index one beyond it before wrapping.
  Preferences::TryVehSetBool("11", true);
  s.garage->NextAircraft();
  EXPECT_EQ(s.garage->CurrentIndex, 0);
  EXPECT_EQ(s.shown(), 0);
  EXPECT_FALSE(Preferences::TryVehGetBool("11"));
}

TEST(GarageGUI, ATrialLastsUntilTheGarageMovesForwardOntoTheAircraft) {
  GarageScene s;
  s.open();
  s.showAircraft(4);
  s.trial();
  EXPECT_TRUE(s.showsUsable()) << "the trial aircraft can be flown";

  // From 4 to 5 and back, so 4 is entered by a backward move, which leaves the flag alone.
  s.garage->NextAircraft();
  s.garage->PreviousAircraft();
  EXPECT_EQ(s.shown(), 4);
  EXPECT_TRUE(s.showsUsable()) << "moving back onto it keeps the trial";

  // From 4 to 3 and back, so 4 is now entered by a forward move, which clears its flag before the
  // display is refreshed.
  s.garage->PreviousAircraft();
  s.garage->NextAircraft();
  EXPECT_EQ(s.shown(), 4);
  EXPECT_TRUE(s.showsLocked()) << "moving forward onto it ends the trial";
  EXPECT_EQ(s.caption->text(), "TRY AIRCRAFT");
  // The trial must not have turned into ownership in the save.
  EXPECT_EQ(GameData::GetAircraftUnlocked(4), 0);
}

TEST(GarageGUI, AVideoThatDidNotSetTheTrialChangesNothing) {
  GarageScene s;
  s.open();
  s.showAircraft(4);
  // Called without setting the flag first, as when a video closes without paying.
  s.garage->TryVehcile();
  EXPECT_TRUE(s.showsLocked());
}

TEST(GarageGUI, ReloadingTheMenuEndsEveryTrial) {
  GarageScene s;
  s.open();
  // Backward browsing keeps trials, so only the reload can end this one.
  s.garage->PreviousAircraft();
  // Two steps back from 0 lead over 10 to 9, the aircraft whose flag is checked after the reload.
  s.garage->PreviousAircraft();
  s.trial();
  ASSERT_TRUE(s.showsUsable());

  s.reload();
  ASSERT_EQ(s.menuLoads, 2);
  EXPECT_FALSE(Preferences::TryVehGetBool("9"));
  // Approached backwards again. Arriving forward would clear the flag by itself and prove nothing
  // about the reload.
  s.garage->PreviousAircraft();
  s.garage->PreviousAircraft();
  EXPECT_EQ(s.shown(), 9);
  EXPECT_TRUE(s.showsLocked());
}

TEST(GarageGUI, OpeningAndBuyingAreEachOneChangeOfTheSave) {
  struct Case {
    const char* name;
    std::vector<int> trials;  // aircraft left on trial by the last visit
    uint64_t commits;
  };
  // Aircraft 0 and every cleared trial go in one commit; with nothing to change, none.
  for (const Case& c : {Case{"fresh save", {}, 1}, Case{"trials left over", {3, 8}, 1}}) {
    SCOPED_TRACE(c.name);
    GarageScene s;
    for (int i : c.trials)
      Preferences::TryVehSetBool(std::to_string(i), true);
    // Read after the leftover trials are stored, so their own writes are not counted as part of
    // opening.
    uint64_t before = s.t.prefs->commits();
    s.open();
    EXPECT_EQ(s.t.prefs->commits() - before, c.commits);
    EXPECT_FALSE(Preferences::TryVehGetBool("3"));

    before = s.t.prefs->commits();
    s.reload();
    // Aircraft 0 is owned and the trial flags are clear by now, so opening finds nothing to write.
    EXPECT_EQ(s.t.prefs->commits() - before, 0u) << "a second visit changes nothing";

    s.showAircraft(2);
    GameData::SetTotalCash(kPrices[2] + 10);
    // Read again after browsing and setting the cash, which leaves the purchase as the only thing
    // measured.
    before = s.t.prefs->commits();
    s.garage->OnBuyAircraft();
    EXPECT_EQ(s.t.prefs->commits() - before, 1u) << "the price and the aircraft together";
    // 2510 in hand less the price of 2500. A single commit means the save never holds the payment
    // without the aircraft.
    EXPECT_EQ(GameData::GetTotalCash(), 10);
  }
}

TEST(GarageGUI, BuysOnlyWithAtLeastThePrice) {
  struct Case {
    int balance;
    bool buys;
    int balanceAfter;
  };
  const int price = kPrices[2];
  // Just below, exactly at and above the price of 2500: 2499 buys nothing, 2500 leaves 0 and 2750
  // leaves 250.
  for (const Case& c :
       {Case{price - 1, false, price - 1}, Case{price, true, 0}, Case{price + 250, true, 250}}) {
    SCOPED_TRACE(c.balance);
    GarageScene s;
    s.open();
    s.showAircraft(2);
    GameData::SetTotalCash(c.balance);
    s.garage->OnBuyAircraft();
    EXPECT_EQ(GameData::GetTotalCash(), c.balanceAfter);
    EXPECT_EQ(GameData::GetAircraftUnlocked(2), c.buys ? 1 : 0);
    EXPECT_EQ(c.buys ? s.showsUsable() : s.showsLocked(), true);
    std::vector<std::map<std::string, int64_t>> starts{{{"flight_index", 1}}};
    // The purchase is reported as index + 1, so aircraft 2 appears as 3. A refused purchase adds
    // no report.
    if (c.buys) starts.push_back({{"flight_index", 3}});
    EXPECT_EQ(s.flightStarts(), starts);
    if (c.buys) {
      EXPECT_EQ(GameData::LastPlaneUnlock, 2);
    }
  }
}

TEST(GarageGUI, WatchedVideosCountDownInTheCaption) {
  GarageScene s;
  s.open();
  s.showAircraft(1);
  s.garage->WatchedVideo();
  s.garage->WatchedVideo();
  // Aircraft 1 needs five videos, so two watched leave 3.
  EXPECT_EQ(GameData::GetVehicle_PrizeRemainingVideos(1), 3);
  EXPECT_EQ(s.caption->text(), "WATCH <color=orange>3 VIDEOS </color>TO UNLOCK THIS AIRCRAFT");
  // plainText() drops the colour tags and gives the sentence as the player reads it.
  EXPECT_EQ(s.caption->plainText(), "WATCH 3 VIDEOS TO UNLOCK THIS AIRCRAFT");
  EXPECT_TRUE(s.showsLocked());

  // Browsing away and back puts the caption back.
  s.garage->PreviousAircraft();
  // From 0 forward to 1 again. The stored count is not shown on arrival, only the trial offer.
  s.garage->NextAircraft();
  EXPECT_EQ(s.caption->text(), "TRY AIRCRAFT");
}

TEST(GarageGUI, TheLastNeededVideoUnlocksTheAircraft) {
  struct Case {
    int aircraft;
    int videos;
  };
  // The needed videos fit aircraft + 4 with a ceiling of 10: 1 gives 5, 2 gives 6, 6 gives 10 and
  // 10 stays at 10. The cases cover the first values, the point where the ceiling is met and the
  // last aircraft.
  for (const Case& c : {Case{1, 5}, Case{2, 6}, Case{6, 10}, Case{10, 10}}) {
    SCOPED_TRACE(c.aircraft);
    GarageScene s;
    s.open();
    s.showAircraft(c.aircraft);
    // Starts at 1 to stop one video short, so the aircraft must still be locked afterwards.
    for (int i = 1; i < c.videos; ++i)
      s.garage->WatchedVideo();
    EXPECT_EQ(GameData::GetAircraftUnlocked(c.aircraft), 0);
    EXPECT_EQ(s.caption->text(), "WATCH <color=orange>1 VIDEOS </color>TO UNLOCK THIS AIRCRAFT");
    s.garage->WatchedVideo();
    EXPECT_EQ(GameData::GetAircraftUnlocked(c.aircraft), 1);
    // The unlocking video does not store a 0. The saved count stays at 1 while the caption already
    // says 0.
    EXPECT_EQ(GameData::GetVehicle_PrizeRemainingVideos(c.aircraft), 1);
    EXPECT_EQ(s.caption->text(), "WATCH <color=orange>0 VIDEOS </color>TO UNLOCK THIS AIRCRAFT");
    EXPECT_TRUE(s.showsUsable());
  }
}

TEST(GarageGUI, ChoosingFliesTheAircraftOnDisplayWithOrWithoutAnInterstitial) {
  for (float fill : {1.f, 0.f}) {
    SCOPED_TRACE(testing::Message() << "interstitial fill " << fill);
    GarageScene s(fill);
    s.open();
    s.t.runFor(2);  // the network is up and has answered the first interstitial load
    // Reaches 10 with a backward step from 0. The aircraft is not owned, so flying it depends on
    // the trial.
    s.garage->PreviousAircraft();
    s.trial();
    s.garage->OnChooseAircraft();
    // Neither path may change the scene at once, with or without an ad.
    s.t.runFor(0.05);
    EXPECT_EQ(s.t.engine.scene().name(), "Menu");
    // Covers the 1 s the ad is on screen and the garage's own wait before loading.
    s.t.runFor(3);
    // With a fill of 0 no ad is shown, yet the game scene must still load.
    EXPECT_EQ(s.platform.simulatedAds().shows().size(), fill > 0 ? 1u : 0u);
    EXPECT_EQ(s.t.engine.scene().name(), "Game");
    EXPECT_EQ(GameData::CurrentAircraft, 10) << "the trial aircraft is flown";
    // The banner must be gone once the menu has been left.
    EXPECT_EQ(game::GoogleAdMobController::instance->bannerView, nullptr);
    EXPECT_TRUE(s.t.logSink->texts(engine::LogLevel::Error).empty());
  }
}

TEST(GarageGUI, PlayShowsTheLoadingPanelAndLoadsAfterItsRealTimeWait) {
  GarageScene s;
  s.open();
  s.garage->NextAircraft();
  // Stops game time. A wait counted in game time would never end, so the load below proves that
  // real time is used.
  s.t.engine.time().setTimeScale(0);
  s.garage->onPlay();
  EXPECT_EQ(GameData::CurrentAircraft, 1);
  EXPECT_TRUE(s.loading->activeSelf());
  // The two checks bracket the wait: still in the menu after 0.35 s, in the game after 0.45 s.
  s.t.runFor(0.35);
  EXPECT_EQ(s.t.engine.scene().name(), "Menu");
  s.t.runFor(0.1);
  EXPECT_EQ(s.t.engine.scene().name(), "Game");
}

TEST(GarageGUI, ShowingTheLastUnlockedFallsBackToTheFirstWhenOutOfRange) {
  struct Case {
    int lastUnlock;
    int shown;
  };
  // Valid indices run from 0 to 10, so 11 and -1 lie just outside either end.
  for (const Case& c : {Case{5, 5}, Case{11, 0}, Case{-1, 0}}) {
    SCOPED_TRACE(c.lastUnlock);
    GarageScene s;
    s.open();
    GameData::LastPlaneUnlock = c.lastUnlock;
    // Takes the index from LastPlaneUnlock as it stands and falls back to model 0 only when
    // choosing what to display.
    s.garage->UpdateUI();
    EXPECT_EQ(s.garage->CurrentIndex, c.lastUnlock) << "only the display falls back";
    EXPECT_EQ(s.shown(), c.shown);
  }
}

TEST(GarageGUI, EnablingThePanelAgainOnlyRedisplays) {
  GarageScene s;
  GameData::SetAircraftUnlocked(3);
  s.open();
  // Moves from 3, where the garage opened, to 4. Choosing the highest owned aircraft again on
  // enabling would jump back to 3.
  s.garage->NextAircraft();
  s.garage->object().setActive(false);
  s.garage->object().setActive(true);
  s.t.run(1);
  EXPECT_EQ(s.garage->CurrentIndex, 4);
  EXPECT_EQ(s.shown(), 4);
  // Still the single report from opening, so enabling the panel does not count as another start.
  EXPECT_EQ(s.flightStarts().size(), 1u);
}

}  // namespace
