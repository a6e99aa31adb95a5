/*
 * Drives the ad-offer countdown through a real engine and a simulated ad platform. An Offer builds
 * the panel switched off and gives the ad one second to load; a test then switches the panel on,
 * runs frames and reads the label and the number of rewarded interstitials shown. Switching the
 * panel on starts the count, so fields such as AdCount and the ad index are set before that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/services/FirebaseInit.h"
#include "game/services/GoogleAdMobController.h"
#include "game/services/Timer.h"
#include "platform/Platform.h"
#include "support/TestEngine.h"
#include "support/heap/HeapCounter.h"

using game::Timer;
using testing_support::TestEngine;

namespace {

platform::PlatformSettings Settings() {
  platform::PlatformSettings s;
  s.ads.pushApplicationId = "6f1c2a9e-4b7d-4e21-9c3a-8d5e0f7b1a24";
  s.ads.liveUnits.rewardedInterstitial = "rewarded-interstitial";
  return s;
}

// The double-reward offer with its countdown, switched off as the completion panel holds it,
// and an ad manager whose rewarded interstitial has loaded.
struct Offer {
  Offer() {
    t.engine.createObject("Analytics").addComponent<game::FirebaseInit>();
    ads = &t.engine.createObject("Ads").addComponent<game::GoogleAdMobController>();
    panel = &t.engine.createObject("X2Offer");
    // Off before the Timer is added, so the second run below loads the ad without using up any
    // countdown.
    panel->setActive(false);
    label = &panel->addComponent<engine::Text>("VIDEO");
    timer = &panel->addComponent<Timer>();
    timer->TimeTxt = label;
    timer->AdCount = 0;
    t.runFor(1);
  }
  size_t Requests() {
    size_t n = 0;
    for (const auto& show : p.simulatedAds().shows())
      n += show.format == platform::AdFormat::RewardedInterstitial;
    return n;
  }
  // Runs frames until the label changes, and returns the new text.
  std::string NextLabel() {
    // The 600-frame limit ends the wait if the label sticks; the old text then comes back and the
    // caller's comparison fails instead of hanging.
    const std::string before = label->text();
    for (int i = 0; i < 600 && label->text() == before; ++i)
      t.run(1);
    return label->text();
  }

  TestEngine t;
  platform::Platform p{t.engine, Settings()};
  game::GoogleAdMobController* ads = nullptr;
  engine::SceneObject* panel = nullptr;
  engine::Text* label = nullptr;
  Timer* timer = nullptr;
};

std::string Label(int seconds) {
  return "VIDEO STARTING IN <color=Orange>" + std::to_string(seconds) + " SEC</color>";
}

TEST(Timer, CountsFourSecondsDownThenAsksForTheRewardedInterstitialOnce) {
  Offer o;
  // Any value but 0 would do: the 0 expected later must then have been written during the
  // countdown.
  o.ads->rewardedinterstitalAdIndex = 7;
  o.timer->AdCount = 0;
  o.panel->setActive(true);
  o.t.run(1);
  std::vector<std::string> shown{o.label->text()};
  for (int i = 0; i < 4; ++i)
    shown.push_back(o.NextLabel());
  EXPECT_EQ(shown, (std::vector<std::string>{Label(4), Label(3), Label(2), Label(1), Label(0)}));
  // The label reaches 0 before the ad is asked for; the request must follow within the next 0.6
  // seconds.
  EXPECT_EQ(o.Requests(), 0u);
  o.t.runFor(0.6);
  EXPECT_EQ(o.Requests(), 1u);
  EXPECT_EQ(o.ads->rewardedinterstitalAdIndex, 0);
  EXPECT_TRUE(o.timer->Stopped());
  o.t.runFor(10);
  EXPECT_EQ(o.Requests(), 1u);
}

TEST(Timer, HidingThePanelCancelsAndShowingItAgainRestartsFromFour) {
  Offer o;
  o.panel->setActive(true);
  o.t.runFor(2);
  o.panel->setActive(false);
  o.t.runFor(10);
  EXPECT_EQ(o.Requests(), 0u);
  o.panel->setActive(true);
  // Read before any frame has run, so the reset has to happen in the switching on itself.
  EXPECT_EQ(o.timer->timeremaing, 4);
  o.t.run(1);
  EXPECT_EQ(o.label->text(), Label(4));
  o.t.runFor(3.9);
  EXPECT_EQ(o.Requests(), 0u);
  o.t.runFor(0.2);
  EXPECT_EQ(o.Requests(), 1u);
}

TEST(Timer, ACountdownFrameAllocatesNothing) {
  Offer o;
  o.panel->setActive(true);
  // This frame writes the first label outside the count. Calling onFrame directly afterwards keeps
  // the engine's own frame work out of it.
  o.t.run(1);
  testing_support::HeapCounter count;
  for (int i = 0; i < 100; ++i)
    o.timer->onFrame();
  EXPECT_EQ(count.count(), 0);
  EXPECT_EQ(o.Requests(), 0u);
}

TEST(Timer, StandsStillWhileTheGameClockIsStopped) {
  Offer o;
  o.panel->setActive(true);
  o.t.runFor(1);
  o.t.engine.time().setTimeScale(0);
  const float left = o.timer->timeremaing;
  o.t.runFor(20);
  EXPECT_EQ(o.timer->timeremaing, left);
  EXPECT_EQ(o.Requests(), 0u);
}

}  // namespace
