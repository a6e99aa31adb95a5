#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "content/AircraftData.h"
#include "content/LevelData.h"
#include "content/SettingsData.h"
#include "engine/core/Engine.h"
#include "platform/Platform.h"
#include "platform/web/CurlWebRequests.h"

namespace engine {
class SqlitePreferenceStore;
}

namespace content {
struct GameScene;
struct MenuScene;
}  // namespace content

namespace app {

/// The game's data files, read and checked before anything touches the save.
struct GameFiles {
  content::LevelData::Load levels;
  content::AircraftData::Load aircraft;
  std::filesystem::path aircraftFile;
  content::SettingsData::Load settings;
  /// The first file's error, naming the file, the entry and the field; empty when all are good.
  std::string error;
  bool ok() const { return error.empty(); }

  /// Reads the levels, the aircraft and the settings from the game's data folder.
  static GameFiles load();
};

struct GameSessionOptions {
  /// Shows the developer controls of the menus.
  bool developer = false;
  /// Gives the game scene its autopilot.
  bool pilot = true;
  /// Whether the simulated ad network fills every request (else none).
  bool adsFill = true;
  uint64_t seed = 1;
};

/// The whole game in one engine, as a player's run has it: the save, the platform services (ads
/// simulated, the web for the icon ad), the splash, "Menu" and "Game" scenes. The engine takes
/// 50 physics steps per second of game time; its error lines go to standard error.
class GameSession {
 public:
  GameSession(const GameFiles& files, std::shared_ptr<engine::SqlitePreferenceStore> store,
              const GameSessionOptions& options);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  engine::Engine engine;
  platform::Platform platform;
  platform::CurlWebRequests web;
  std::shared_ptr<content::MenuScene> menu;
  std::shared_ptr<content::GameScene> game;
};

}  // namespace app
