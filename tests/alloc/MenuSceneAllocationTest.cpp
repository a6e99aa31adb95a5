#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "alloc/AllocationCounter.h"
#include "content/AircraftData.h"
#include "content/SettingsData.h"
#include "content/menu/MenuScene.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WallClock.h"
#include "engine/ui/Button.h"
#include "platform/Platform.h"
#include "support/TestEngine.h"

namespace {

using alloc_test::AllocationCounter;
using alloc_test::kCountsAllocations;
using content::MenuScene;

// The "Menu" scene as the game ships it, left open on the main menu: the daily reward pulsing,
// the cash display, the cross promotion, the ad manager with its ads loaded.
TEST(MenuSceneAllocations, AnOpenMainMenuAllocatesNothing) {
  if (!kCountsAllocations)
    GTEST_SKIP() << "AddressSanitizer owns malloc, so heap allocations cannot be counted here";
  testing_support::TestEngine t;
  // June 2026: the daily reward is offered, so its animation runs.
  t.clock->setUtc(engine::kUnixEpochTicks + 1'780'000'000LL * engine::kTicksPerSecond);
  content::SettingsData::Load settings =
      content::SettingsData::load(content::SettingsData::defaultFile());
  ASSERT_TRUE(settings.ok()) << settings.error;
  platform::PlatformSettings account;
  account.ads = settings.ads;
  platform::Platform platform{t.engine, account};
  content::MenuContent content{.aircraft = {}, .links = settings.links, .developer = false};
  for (const content::AircraftData& a :
       content::AircraftData::load(content::AircraftData::defaultFile()).aircraft)
    content.aircraft.push_back({.name = a.name, .price = a.price});
  std::shared_ptr<MenuScene> menu = MenuScene::registerWith(t.engine, std::move(content));
  t.engine.loadSceneNow(MenuScene::kSceneName);
  // Past the ads' loading, the card's draws and the cash row's layout.
  t.runFor(5);
  ASSERT_TRUE(menu->dailyReward->isPressable());

  int64_t allocations;
  {
    AllocationCounter counter;
    t.run(1000);
    allocations = counter.count();
  }
  EXPECT_EQ(allocations, 0);
  EXPECT_TRUE(t.logSink->texts(engine::LogLevel::Error).empty());
}

}  // namespace
