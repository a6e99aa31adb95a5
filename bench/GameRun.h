#pragma once

// The shipped "Game" scene as `fernflight fly` builds it, for benchmarks: the data files parsed
// once, and an engine with "Game" registered for a mission under the mission pilot and a save
// that lives in memory.

#include <memory>
#include <stdexcept>

#include "apps/fernflight/HeadlessHost.h"
#include "content/AircraftData.h"
#include "content/LevelData.h"
#include "content/SettingsData.h"
#include "content/game/GameScene.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "game/progress/GameData.h"
#include "platform/Platform.h"

namespace bench {

// The data files, parsed once: parsing is not what is measured.
struct DataFiles {
  content::LevelData::Load levels = content::LevelData::load(content::LevelData::defaultFile());
  content::AircraftData::Load aircraft =
      content::AircraftData::load(content::AircraftData::defaultFile());
  content::SettingsData::Load settings =
      content::SettingsData::load(content::SettingsData::defaultFile());

  DataFiles() {
    if (!levels.ok()) throw std::runtime_error(levels.error);
    if (!aircraft.ok()) throw std::runtime_error(aircraft.error);
    if (!settings.ok()) throw std::runtime_error(settings.error);
  }
};

inline const DataFiles& data() {
  static const DataFiles files;
  return files;
}

inline platform::PlatformSettings platformSettings() {
  platform::PlatformSettings settings;
  settings.ads = data().settings.ads;
  return settings;
}

struct GameRun {
  engine::Engine engine{{.fixedStep = app::HeadlessHost::kPhysicsStep}};
  platform::Platform platform{engine, platformSettings()};
  std::shared_ptr<content::GameScene> scene;

  explicit GameRun(int mission, int aircraft = 0) {
    engine.log().setSinks({});
    engine.setPreferences(std::make_shared<engine::MemoryPreferenceStore>());
    scene = content::GameScene::registerWith(engine, data().levels.levels, data().aircraft.aircraft,
                                             {.pilot = true});
    game::GameData::CurrentMission = mission;
    game::GameData::CurrentAircraft = aircraft;
  }
  ~GameRun() { game::GameData::CurrentMission = 0; }

  bool ended() const {
    const engine::SceneObject* done = scene->hud.completedPanel.get();
    const engine::SceneObject* failed = scene->hud.failedPanel.get();
    return (done && done->activeInHierarchy()) || (failed && failed->activeInHierarchy());
  }
  bool completed() const {
    const engine::SceneObject* done = scene->hud.completedPanel.get();
    return done && done->activeInHierarchy();
  }
};

}  // namespace bench
