#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

/// The in-memory copy of a preference store that every read is served from. It also holds
/// values that failed their check when the store was loaded, so that the file keeps them while
/// the game reads the caller's defaults.
class PreferenceTable {
 public:
  enum class Kind { Int, String, Invalid };
  struct Entry {
    Kind kind = Kind::Int;
    int intValue = 0;
    std::string stringValue;  // the text, or for Invalid why the stored value was refused
  };

  /// `key`'s integer, or `defaultValue` (logging one info line when the key holds something
  /// else).
  int getInt(std::string_view key, int defaultValue);
  std::string getString(std::string_view key, std::string_view defaultValue);
  void setInt(std::string_view key, int value);
  void setString(std::string_view key, std::string_view value);
  /// Keeps a value that failed its check on load; reads of `key` take their default.
  void setInvalid(std::string_view key, std::string reason);
  bool has(std::string_view key) const { return find(key) != nullptr; }
  /// Whether `key` already holds exactly this integer (or text), so that setting it changes
  /// nothing.
  bool holdsInt(std::string_view key, int value) const {
    const Entry* e = find(key);
    return e && e->kind == Kind::Int && e->intValue == value;
  }
  bool holdsString(std::string_view key, std::string_view value) const {
    const Entry* e = find(key);
    return e && e->kind == Kind::String && e->stringValue == value;
  }
  void erase(std::string_view key);
  void clear();
  size_t size() const { return entries_.size(); }
  /// Every key held, in no particular order.
  std::vector<std::string> keys() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& [key, entry] : entries_)
      out.push_back(key);
    return out;
  }
  const Entry* find(std::string_view key) const;

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  void forgetReport(std::string_view key);
  void reportMismatch(std::string_view key, const Entry& entry, const char* wanted);

  std::unordered_map<std::string, Entry, Hash, std::equal_to<>> entries_;
  std::unordered_set<std::string, Hash, std::equal_to<>> reported_;
};

}  // namespace engine
