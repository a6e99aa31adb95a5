#pragma once

#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/PreferenceTable.h"

namespace engine {

/// A preference store that lives as long as the process: for tests and for runs that must not
/// touch the player's save. It counts its commits as a file-backed store would make them.
class MemoryPreferenceStore final : public PreferenceStore {
 public:
  int getInt(std::string_view key, int defaultValue) override {
    return table_.getInt(key, defaultValue);
  }
  std::string getString(std::string_view key, std::string_view defaultValue) override {
    return table_.getString(key, defaultValue);
  }
  void setInt(std::string_view key, int value) override {
    if (table_.holdsInt(key, value)) return;
    table_.setInt(key, value);
    countChange();
  }
  void setString(std::string_view key, std::string_view value) override {
    if (table_.holdsString(key, value)) return;
    table_.setString(key, value);
    countChange();
  }
  bool hasKey(std::string_view key) override { return table_.has(key); }
  void deleteKey(std::string_view key) override {
    if (!table_.has(key)) return;
    table_.erase(key);
    countChange();
  }
  void deleteAll() override {
    table_.clear();
    countChange();
  }

  PreferenceTable& table() { return table_; }

 private:
  PreferenceTable table_;
};

}  // namespace engine
