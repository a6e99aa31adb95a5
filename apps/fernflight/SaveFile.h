#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace CLI {
class App;
}

namespace engine {
class PreferenceStore;
class SqlitePreferenceStore;
}  // namespace engine

namespace app {

/// The save a command works on: `--prefs FILE` when given, else the default save.
class SaveFile {
 public:
  /// Declares `--prefs FILE` on `command`.
  void addOption(CLI::App& command);

  /// The file: the `--prefs` value, else `FERNFLIGHT_PREFS`, else the save under
  /// `XDG_DATA_HOME` or the home folder.
  std::filesystem::path path() const;

  /// What is on disk at `path()`, looked at without opening it.
  struct Check {
    bool hasProgress = false;  // false when the file is missing or empty
    std::string error;         // set when the file cannot be used, naming it
  };
  Check check() const;

  /// Opens the save (which must have passed `check()`); null with `error` set, naming the file,
  /// when it cannot be used. Only the game itself (`forTheGame`) moves a file that is not a save
  /// aside for a fresh one; for the other commands such a file is an error and stays as it is.
  std::shared_ptr<engine::SqlitePreferenceStore> open(std::string& error, bool forTheGame) const;

 private:
  std::string option_;
};

/// Runs `body` inside an engine whose preference store is `store`, so that the game's saved
/// data accessors read and write it. Returns what `body` returns.
int runWithStore(std::shared_ptr<engine::PreferenceStore> store, const std::function<int()>& body);

}  // namespace app
