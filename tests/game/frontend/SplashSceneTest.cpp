/*
 * Checks that the splash scene moves on to the menu 0.7 s of real time after its clip's length,
 * and that it stays put when its video player is not set.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/device/VideoPlayer.h"
#include "game/frontend/SplashScene.h"
#include "support/TestEngine.h"

using testing_support::TestEngine;

namespace {

TEST(SplashScene, LoadsTheMenuOnceTheClipAndSevenTenthsOfASecondHavePassed) {
  struct Case {
    double clip;
    float timeScale;  // the wait is in real time
  };
  // An empty clip leaves just the fixed delay, and the last case stops game time to show that
  // neither part of the wait depends on it.
  for (Case c : {Case{0, 1}, Case{3.5, 1}, Case{2, 0}}) {
    SCOPED_TRACE(testing::Message() << "clip " << c.clip << " s, time scale " << c.timeScale);
    TestEngine t;
    engine::VideoPlayer* player = nullptr;
    t.engine.registerScene("Splash", [&](engine::Engine& e) {
      auto& o = e.createObject("Splash");
      player = &o.addComponent<engine::VideoPlayer>();
      player->setClip({"intro", c.clip});
      o.addComponent<game::SplashScene>().vp = player;
    });
    int menuLoads = 0;
    t.engine.registerScene("Menu", [&](engine::Engine&) { ++menuLoads; });
    t.engine.loadScene(0);
    t.engine.time().setTimeScale(c.timeScale);
    t.run(1);
    ASSERT_EQ(t.engine.scene().name(), "Splash");
    if (c.clip > 0) {
      EXPECT_TRUE(player->isPlaying()) << "the player starts the clip by itself";
    }

    // With the 3.5 s clip the load is due at 4.2 s: this run stops at about 4.15 s and the next
    // one at about 4.25 s.
    t.runFor(c.clip + 0.65);
    EXPECT_EQ(menuLoads, 0);
    t.runFor(0.1);
    EXPECT_EQ(menuLoads, 1);
    EXPECT_EQ(t.engine.scene().name(), "Menu");
  }
}

TEST(SplashScene, AMissingPlayerIsAContentErrorAndTheSplashStays) {
  TestEngine t;
  t.engine.registerScene("Splash", [](engine::Engine& e) {
    e.createObject("Splash").addComponent<game::SplashScene>();
  });
  t.engine.registerScene("Menu", [](engine::Engine&) {});
  t.engine.loadScene(0);
  // Two seconds are well past the 0.7 s delay, so a change to the menu would have happened by now.
  t.runFor(2);
  EXPECT_EQ(t.engine.scene().name(), "Splash");
  EXPECT_TRUE(t.logSink->contains(engine::LogLevel::Error, "vp"));
}

}  // namespace
