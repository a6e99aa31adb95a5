/*
 * Checks that collecting the UI into a `UiDrawList` allocates nothing once the list has warmed up,
 * for the flight scene and for the open main menu. Each test builds its scene, runs some frames
 * whose count it drops, then requires a count of 0 from 1000 more frames with the same list. A
 * last check shows that something was drawn, as an empty list would pass just as well.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "alloc/AllocationCounter.h"
#include "content/AircraftData.h"
#include "content/LevelData.h"
#include "content/SettingsData.h"
#include "content/game/GameScene.h"
#include "content/menu/MenuScene.h"
#include "engine/core/Engine.h"
#include "engine/core/WallClock.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "game/progress/GameData.h"
#include "platform/Platform.h"
#include "support/TestEngine.h"

namespace {

using alloc_test::AllocationCounter;
using alloc_test::kCountsAllocations;

constexpr int kFrames = 1000;

platform::PlatformSettings adAccount() {
  platform::PlatformSettings settings;
  settings.ads = content::SettingsData::load(content::SettingsData::defaultFile()).ads;
  return settings;
}

// Runs `frames` frames, collecting the UI after each as a window host does, and counts the
// allocations of the collecting alone: the game's own frames are pinned elsewhere.
int64_t collectingAllocations(testing_support::TestEngine& t, engine::UiDrawList& list,
                              int frames) {
  int64_t allocations = 0;
  for (int frame = 0; frame < frames; ++frame) {
    t.engine.tick(1.0 / 60);
    // Made after the tick and gone at the end of the loop body, so what `tick` allocates stays out
    // of the sum.
    AllocationCounter counter;
    list.collect(t.engine, {1280, 720});
    allocations += counter.count();
  }
  return allocations;
}

TEST(UiDrawListAllocations, TheFlightHudIsCollectedWithoutAllocating) {
  if (!kCountsAllocations)
    GTEST_SKIP() << "AddressSanitizer owns malloc, so heap allocations cannot be counted here";
  testing_support::TestEngine t{{.fixedStep = 0.02f}};
  platform::Platform platform{t.engine, adAccount()};
  auto levels = content::LevelData::load(content::LevelData::defaultFile());
  auto aircraft = content::AircraftData::load(content::AircraftData::defaultFile());
  ASSERT_TRUE(levels.ok()) << levels.error;
  ASSERT_TRUE(aircraft.ok()) << aircraft.error;
  auto scene =
      content::GameScene::registerWith(t.engine, levels.levels, aircraft.aircraft, {.pilot = true});
  // Both are statics that outlast a test, so they are set here instead of relying on what ran
  // before.
  game::GameData::CurrentMission = 0;
  game::GameData::CurrentAircraft = 0;
  t.engine.loadSceneNow(content::GameScene::kSceneName);
  // The warm-up and the measured frames have to share this list: a fresh one would start without
  // the storage gained in the warm-up.
  engine::UiDrawList list;
  // The take-off roll: the speed, altitude and clock readouts change every frame.
  collectingAllocations(t, list, 60);
  // 1000 frames of 1/60 s are about 16.7 s of the scene, after a warm-up of 1 s.
  EXPECT_EQ(collectingAllocations(t, list, kFrames), 0);
  const engine::UiDrawCommand* speed = list.find(*scene->hud.speed);
  ASSERT_NE(speed, nullptr);
  EXPECT_FALSE(list.runs(*speed).empty()) << "the speed readout was drawn";
}

TEST(UiDrawListAllocations, TheOpenMainMenuIsCollectedWithoutAllocating) {
  if (!kCountsAllocations)
    GTEST_SKIP() << "AddressSanitizer owns malloc, so heap allocations cannot be counted here";
  testing_support::TestEngine t;
  // June 2026: the daily reward is offered, so its button pulses.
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
  auto menu = content::MenuScene::registerWith(t.engine, std::move(content));
  t.engine.loadSceneNow(content::MenuScene::kSceneName);
  engine::UiDrawList list;
  // 300 frames of 1/60 s give the menu 5 s to settle; allocations are allowed here, so the result
  // is dropped.
  collectingAllocations(t, list, 5 * 60);
  EXPECT_EQ(collectingAllocations(t, list, kFrames), 0);
  EXPECT_GT(list.commands().size(), 20u);
}

}  // namespace
