#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/PreferenceTable.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// The player's save: one SQLite file with the table
///   prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL CHECK (kind IN ('int', 'string')),
///         value NOT NULL)
/// in WAL mode with synchronous=FULL. Every set is on disk when it returns (a batch's sets when
/// the batch ends, in one transaction); every read is served from memory. One connection per
/// file, guarded by an exclusive lock on the file itself (whatever name reaches it) so that a
/// second running game on the same save is refused instead of diverging; since nobody else may
/// use the file meanwhile, SQLite runs in exclusive locking mode and keeps the WAL index in
/// memory (no -shm file).
///
/// Opening never loses data: a file that is not a store (not SQLite, damaged, foreign schema)
/// is moved aside to "<file>.corrupt-<UTC timestamp>" and a fresh store starts with every row
/// that could still be read from it (unless the caller asks to leave such a file alone); a
/// write that finds the file damaged later does the same with every value in memory. A row that
/// fails its check (wrong kind, a number past 32 bits, invalid UTF-8) stays in the file and
/// reads as the caller's default. When the file cannot be written (read-only place, full disk)
/// the store logs one error line, says so in `writable()`, and keeps running on the values in
/// memory.
class SqlitePreferenceStore final : public PreferenceStore {
 public:
  struct OpenResult {
    std::unique_ptr<SqlitePreferenceStore> store;  // null when the file cannot be used at all
    std::string error;                             // why, naming the file
  };

  struct OpenOptions {
    /// Whether a file that is not a store is moved aside for a fresh one (the game) or refused
    /// and left exactly as it is (a tool that only looks at the save, or resets it).
    bool moveAsideDamaged = true;
  };

  /// Opens (creating it and its folder when missing) the store at `path`. Fails when the file
  /// is locked by another running game, its folder cannot be made or read, or it is not a store
  /// and `options` say to leave it.
  static OpenResult open(const std::filesystem::path& path, OpenOptions options);
  static OpenResult open(const std::filesystem::path& path) { return open(path, {}); }

  /// The save file: `FERNFLIGHT_PREFS`, else `$XDG_DATA_HOME/fernflight/prefs.sqlite3`, else
  /// `~/.local/share/fernflight/prefs.sqlite3`.
  static std::filesystem::path defaultPath();

  ~SqlitePreferenceStore() override;

  int getInt(std::string_view key, int defaultValue) override;
  std::string getString(std::string_view key, std::string_view defaultValue) override;
  void setInt(std::string_view key, int value) override;
  void setString(std::string_view key, std::string_view value) override;
  bool hasKey(std::string_view key) override;
  void deleteKey(std::string_view key) override;
  void deleteAll() override;

  const std::filesystem::path& path() const { return path_; }
  /// Whether every change made so far (outside an open batch) is in the file: false from a
  /// failed write until the next write that works has caught up, and for good when the file
  /// could not be opened for writing.
  bool writable() const { return writable_; }

 private:
  SqlitePreferenceStore() = default;
  /// Reads the file and makes it ready for writing; returns why it refuses the file, or nothing.
  std::optional<std::string> load(const OpenOptions& options);
  /// Loads what can be read of the file and goes on in memory only; `why` says what stops the
  /// writing.
  std::optional<std::string> readOnly(const std::string& why, const OpenOptions& options);
  /// Moves the file (and its journal files, named in `companions`) to
  /// "<file>.corrupt-<UTC timestamp>" and puts an empty file, locked by this store, in its
  /// place; returns the new name of the old file, or nothing with `why` set.
  /// After a write found the file damaged: moves it aside and writes every value in memory to a
  /// fresh file; false (said in the log) when that cannot be done.
  bool replaceDamagedFile(const std::string& why);
  std::optional<std::filesystem::path> moveAside(bool walExisted, bool journalExisted,
                                                 std::string& companions, std::string& why);
  bool setUpWriting(bool createTable, std::string& why);
  void loadRows();
  bool writeRow(std::string_view key, std::string& why);
  /// Writes `key` (and whatever earlier failed writes left owed) to the file.
  bool writeThrough(std::optional<std::string_view> key, std::string& why);
  void persist(std::string_view key, bool clearAll);
  void endBatch() override;
  /// Keeps `writable()` and the log up to date after a write of `what` (failing for `why`).
  void reportWrite(bool ok, const std::string& what, const std::string& why);

  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::filesystem::path path_;
  PreferenceTable table_;
  bool writable_ = true;
};

}  // namespace engine
