#pragma once

#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/PreferenceTable.h"

namespace engine {

/// A preference store that lives as long as the process: for tests and for runs that must not
/// touch the player's save.
class MemoryPreferenceStore final : public PreferenceStore {
 public:
  int getInt(std::string_view key, int defaultValue) override {
    return table_.getInt(key, defaultValue);
  }
  std::string getString(std::string_view key, std::string_view defaultValue) override {
    return table_.getString(key, defaultValue);
  }
  void setInt(std::string_view key, int value) override { table_.setInt(key, value); }
  void setString(std::string_view key, std::string_view value) override {
    table_.setString(key, value);
  }
  bool hasKey(std::string_view key) override { return table_.has(key); }
  void deleteKey(std::string_view key) override { table_.erase(key); }
  void deleteAll() override { table_.clear(); }

  PreferenceTable& table() { return table_; }

 private:
  PreferenceTable table_;
};

}  // namespace engine
