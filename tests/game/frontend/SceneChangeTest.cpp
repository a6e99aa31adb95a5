/*
 * Checks how a scene change behaves when it is started from a menu component and from the mission
 * flow component. A rig registers two scenes whose build callbacks count loads and hand out
 * pointers to the component and loading panel just built. A test opens one scene, starts the
 * loading sequence, then advances the clock to just before and just after the expected wait. The
 * banner and panel are read straight after the start, because both must already have changed
 * before the wait runs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/frontend/SceneChange.h"
#include "game/missions/GameManager.h"
#include "game/services/FirebaseInit.h"
#include "game/services/GoogleAdMobController.h"
#include "platform/Platform.h"
#include "support/TestEngine.h"

using game::GoogleAdMobController;
using game::SceneChange;
using testing_support::TestEngine;

namespace {

/// A menu controller that changes scenes as the main menu, garage and settings screen do.
struct MenuController : engine::Component {
  // The missing-panel test looks for this name in the error log, so the two must stay the same.
  engine::Ref<engine::SceneObject> LoadingGUI{this, "LoadingGUI"};
  SceneChange::Style style;
  engine::Sequence LoadAsyncScene(std::string sceneIndex) {
    return SceneChange::LoadAsyncScene(std::move(sceneIndex), LoadingGUI, style);
  }
};

platform::PlatformSettings settings() {
  platform::PlatformSettings s;
  s.ads.pushApplicationId = "6f1c2a9e-4b7d-4e21-9c3a-8d5e0f7b1a24";
  return s;
}

/// "Menu" holds a menu controller, "Game" the mission flow; each has its loading panel,
/// switched off. The ad manager lives across both, with a banner up.
struct Rig {
  // Declared before the platform, whose initialiser takes this engine; members are built in
  // declaration order.
  TestEngine t;
  platform::Platform platform{t.engine, settings()};
  MenuController* menu = nullptr;
  game::GameManager* flow = nullptr;
  engine::SceneObject* panel = nullptr;
  int loads = 0;

  Rig() {
    t.engine.registerScene("Menu", [this](engine::Engine& e) {
      ++loads;
      auto& o = e.createObject("MenuGUI");
      menu = &o.addComponent<MenuController>();
      panel = &o.createChild("Loading");
      panel->setActive(false);
      menu->LoadingGUI = panel;
    });
    t.engine.registerScene("Game", [this](engine::Engine& e) {
      ++loads;
      auto& o = e.createObject("GameManager");
      flow = &o.addComponent<game::GameManager>();
      panel = &o.createChild("Loading");
      panel->setActive(false);
      flow->LoadingGUI = panel;
    });
  }
  // Adds the services after the load and runs a frame before using the ad manager's `instance` to
  // put a banner up. The load count is cleared last, so later checks count just the change under
  // test.
  void open(const char* scene) {
    t.engine.loadSceneNow(scene);
    t.engine.createObject("Analytics").addComponent<game::FirebaseInit>();
    t.engine.createObject("Ads").addComponent<GoogleAdMobController>();
    t.run(1);
    GoogleAdMobController::instance->RequestBannerAd(0);
    loads = 0;
  }
  bool bannerUp() const { return GoogleAdMobController::instance->bannerView != nullptr; }
  std::string scene() { return t.engine.scene().name(); }
};

TEST(SceneChange, EachOwnerShowsItsPanelAndLoadsAfterItsRealTimeWait) {
  struct Case {
    const char* owner;
    const char* from;
    const char* to;
    SceneChange::Style style;  // for the menu controllers
    bool removesBanner;
    double wait;
  };
  const Case cases[] = {
      {"MainMenuGUI", "Menu", "Game", SceneChange::kMainMenuGUI, false, 0.4},
      {"GarageGUI", "Menu", "Game", SceneChange::kGarageGUI, true, 0.4},
      {"SettingsController", "Menu", "Game", SceneChange::kSettingsController, false, 0.4},
      {"GameManager", "Game", "Menu", {}, true, 0.2},
      {"GameManager", "Game", "Game", {}, true, 0.2},
  };
  for (const Case& c : cases) {
    // At time scale 0 game time stands still, so a load that still happens shows that the wait
    // runs on real time.
    for (float timeScale : {1.f, 0.f}) {
      SCOPED_TRACE(testing::Message() << c.owner << " to " << c.to << ", time scale " << timeScale);
      Rig rig;
      rig.open(c.from);
      rig.t.engine.time().setTimeScale(timeScale);
      // Opening "Game" leaves `menu` null, which selects the flow component instead.
      if (rig.menu) {
        rig.menu->style = c.style;
        rig.menu->startSequence(rig.menu->LoadAsyncScene(c.to));
      } else {
        rig.flow->startSequence(rig.flow->LoadAsyncScene(c.to));
      }
      EXPECT_EQ(rig.bannerUp(), !c.removesBanner);
      EXPECT_TRUE(rig.panel->activeSelf());

      // For a 0.4 s wait this stops at 0.35 s and the next run ends at 0.45 s; for 0.2 s the two
      // points are 0.15 s and 0.25 s.
      rig.t.runFor(c.wait - 0.05);
      EXPECT_EQ(rig.loads, 0);
      EXPECT_TRUE(rig.panel->activeSelf()) << "the panel stays until the scene goes";
      rig.t.runFor(0.1);
      EXPECT_EQ(rig.loads, 1);
      EXPECT_EQ(rig.scene(), c.to);
      EXPECT_TRUE(GoogleAdMobController::instance.get()) << "the ad manager survives";
      EXPECT_TRUE(rig.t.logSink->texts(engine::LogLevel::Error).empty());
    }
  }
}

TEST(SceneChange, TwoQuickTapsLoadTheSceneOnce) {
  Rig rig;
  rig.open("Game");
  rig.flow->startSequence(rig.flow->LoadAsyncScene("Menu"));
  rig.t.run(2);
  // The first change is still waiting here, so the two requests overlap.
  rig.flow->startSequence(rig.flow->LoadAsyncScene("Menu"));
  rig.t.runFor(1);
  EXPECT_EQ(rig.loads, 1);
  EXPECT_EQ(rig.scene(), "Menu");
}

TEST(SceneChange, AMissingPanelStopsTheChangeAfterTheBannerIsGone) {
  Rig rig;
  rig.open("Menu");
  rig.menu->style = SceneChange::kGarageGUI;
  rig.menu->LoadingGUI = nullptr;
  // The guard runs the call on the component's behalf, so the error is expected in the log and not
  // thrown into the test. The garage style drops the banner before the panel is needed, hence no
  // banner although nothing loads.
  rig.t.engine.guard(*rig.menu, "onPlay",
                     [&] { rig.menu->startSequence(rig.menu->LoadAsyncScene("Game")); });
  rig.t.runFor(1);
  EXPECT_FALSE(rig.bannerUp());
  EXPECT_EQ(rig.loads, 0);
  EXPECT_TRUE(rig.t.logSink->contains(engine::LogLevel::Error, "LoadingGUI"));
}

}  // namespace
