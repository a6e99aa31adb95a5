#pragma once

#include <string>
#include <string_view>

namespace engine {

/// The persistent key/value store of the player's progress and settings: an integer slot and a
/// string slot under text keys. Each key holds one kind at a time; setting it in the other slot
/// replaces it. Reads take the caller's default for a missing key, and also for a value of the
/// other kind or one that did not survive a check on load: such a read logs one info line naming
/// the key (once per key until it is written again) and never fails.
/// All calls come from the engine's main thread.
class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;

  virtual int getInt(std::string_view key, int defaultValue) = 0;
  virtual std::string getString(std::string_view key, std::string_view defaultValue) = 0;
  /// Stores the value; a persistent store has written it through when this returns (a failure
  /// is logged, and the value is kept in memory for the rest of the run).
  virtual void setInt(std::string_view key, int value) = 0;
  virtual void setString(std::string_view key, std::string_view value) = 0;
  virtual bool hasKey(std::string_view key) = 0;
  virtual void deleteKey(std::string_view key) = 0;
  /// Removes every key.
  virtual void deleteAll() = 0;
};

/// The preference store of the running engine.
PreferenceStore& preferences();

}  // namespace engine
