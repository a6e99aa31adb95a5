/*
 * Loads the level, aircraft and settings data, then builds an engine from it with its preferences,
 * platform services and splash, menu and game scenes. Loading reports a failure through the error
 * field instead of stopping, so a caller checks that field before building a session. The
 * constructor registers the scenes but opens none of them.
 */
#include "apps/fernflight/GameSession.h"

#include <iostream>

#include "apps/fernflight/CommandLines.h"
#include "apps/fernflight/HeadlessHost.h"
#include "content/game/GameScene.h"
#include "content/menu/MenuScene.h"
#include "content/splash/SplashSceneBuilder.h"
#include "engine/core/Log.h"
#include "engine/prefs/SqlitePreferenceStore.h"

namespace app {
namespace {

platform::PlatformSettings platformSettings(const GameSessionOptions& options,
                                            platform::AdSettings ads) {
  platform::PlatformSettings settings;
  settings.ads = std::move(ads);
  settings.adSimulation.seed = options.seed;
  // All or nothing: each format listed gets a fill rate of 1 or 0.
  float fill = options.adsFill ? 1.f : 0.f;
  for (auto format :
       {platform::AdFormat::AppOpen, platform::AdFormat::Banner, platform::AdFormat::Interstitial,
        platform::AdFormat::Rewarded, platform::AdFormat::RewardedInterstitial})
    settings.adSimulation.behaviour(format).fillRate = fill;
  return settings;
}

// Hands back the engine it was given, so the call fits in the initialiser of `platform` and the
// store and log are attached before the platform receives the engine.
engine::Engine& withStore(engine::Engine& engine,
                          std::shared_ptr<engine::SqlitePreferenceStore> store) {
  engine.setPreferences(std::move(store));
  // The game's info lines would bury a command's report; its errors still reach standard error.
  CommandLines::attach(engine.log(), false);
  return engine;
}

}  // namespace

GameFiles GameFiles::load() {
  GameFiles files;
  files.levels = content::LevelData::load(content::LevelData::defaultFile());
  files.aircraftFile = content::AircraftData::defaultFile();
  files.aircraft = content::AircraftData::load(files.aircraftFile);
  files.settings = content::SettingsData::load(content::SettingsData::defaultFile());
  // All three loads have already run; the first error in this order is kept, so if levels and
  // settings both fail, only the levels message is reported.
  for (const std::string* error :
       {&files.levels.error, &files.aircraft.error, &files.settings.error}) {
    if (!error->empty()) {
      files.error = *error;
      break;
    }
  }
  return files;
}

// The initialiser of `platform` uses `engine`, so `engine` must stay declared ahead of it. The one
// seed drives both the engine and the ad simulation.
GameSession::GameSession(const GameFiles& files,
                         std::shared_ptr<engine::SqlitePreferenceStore> store,
                         const GameSessionOptions& options)
    : engine({.fixedStep = HeadlessHost::kPhysicsStep, .seed = options.seed}),
      platform(withStore(engine, std::move(store)), platformSettings(options, files.settings.ads)),
      // The icon ad fetches its picture from the web when a player opens the house ads.
      web(engine) {
  content::SplashSceneBuilder::registerWith(engine);
  content::MenuContent menuContent{
      .aircraft = {}, .links = files.settings.links, .developer = options.developer};
  // Keeps the loaded order, so index 2 here is the same aircraft as index 2 in the list the game
  // scene gets.
  for (const content::AircraftData& a : files.aircraft.aircraft)
    menuContent.aircraft.push_back({.name = a.name, .price = a.price, .look = a.look});
  menu = content::MenuScene::registerWith(engine, std::move(menuContent));
  game = content::GameScene::registerWith(engine, files.levels.levels, files.aircraft.aircraft,
                                          {.pilot = options.pilot, .links = files.settings.links});
}

GameSession::~GameSession() = default;

}  // namespace app
