/*
 * Serves typed reads from one map of entries, falling back to the caller's default when a key is
 * absent or holds another kind. A mismatched read also puts its key in a second set, which
 * silences repeats until a setter, an erase or a clear takes it out. Lookups work on the view
 * itself; a string is built when a key is stored.
 */
#include "engine/prefs/PreferenceTable.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {

// The pointer leads into the map's own node: it survives rehashing, but not the erasure of its
// key.
const PreferenceTable::Entry* PreferenceTable::find(std::string_view key) const {
  auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : &it->second;
}

void PreferenceTable::reportMismatch(std::string_view key, const Entry& entry, const char* wanted) {
  if (reported_.find(key) != reported_.end()) return;
  reported_.emplace(key);
  // An Invalid entry's text continues the sentence after the key, as in: preference "x" holds text
  // that is not valid UTF-8; reading the default instead.
  if (entry.kind == Kind::Invalid) {
    log().info(
        fmt::format("preference \"{}\" {}; reading the default instead", key, entry.stringValue));
  } else {
    log().info(
        fmt::format("preference \"{}\" holds {} where {} was expected; reading the "
                    "default instead",
                    key, entry.kind == Kind::Int ? "a number" : "text", wanted));
  }
}

int PreferenceTable::getInt(std::string_view key, int defaultValue) {
  const Entry* e = find(key);
  if (!e) return defaultValue;
  if (e->kind == Kind::Int) return e->intValue;
  reportMismatch(key, *e, "a number");
  return defaultValue;
}

std::string PreferenceTable::getString(std::string_view key, std::string_view defaultValue) {
  const Entry* e = find(key);
  if (!e) return std::string(defaultValue);
  if (e->kind == Kind::String) return e->stringValue;
  reportMismatch(key, *e, "text");
  return std::string(defaultValue);
}

void PreferenceTable::setInt(std::string_view key, int value) {
  auto it = entries_.find(key);
  if (it == entries_.end()) it = entries_.emplace(std::string(key), Entry{}).first;
  it->second.kind = Kind::Int;
  it->second.intValue = value;
  // Drops the text or refusal reason a former entry left.
  it->second.stringValue.clear();
  forgetReport(key);
}

void PreferenceTable::setString(std::string_view key, std::string_view value) {
  auto it = entries_.find(key);
  if (it == entries_.end()) it = entries_.emplace(std::string(key), Entry{}).first;
  it->second.kind = Kind::String;
  it->second.intValue = 0;
  it->second.stringValue.assign(value);
  forgetReport(key);
}

// Replaces the whole entry but, unlike the setters, leaves an earlier report of the key standing.
void PreferenceTable::setInvalid(std::string_view key, std::string reason) {
  entries_[std::string(key)] = Entry{Kind::Invalid, 0, std::move(reason)};
}

void PreferenceTable::erase(std::string_view key) {
  auto it = entries_.find(key);
  if (it != entries_.end()) entries_.erase(it);
  forgetReport(key);
}

void PreferenceTable::forgetReport(std::string_view key) {
  if (reported_.empty()) return;
  auto r = reported_.find(key);
  if (r != reported_.end()) reported_.erase(r);
}

void PreferenceTable::clear() {
  entries_.clear();
  reported_.clear();
}

}  // namespace engine
