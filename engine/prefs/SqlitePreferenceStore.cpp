#include "engine/prefs/SqlitePreferenceStore.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <limits>
#include <optional>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSchema =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, "
    "kind TEXT NOT NULL CHECK (kind IN ('int', 'string')), value NOT NULL)";
// A writer that finds the file busy (someone inspecting the save with a tool) waits this long.
constexpr int kBusyTimeoutMs = 2000;

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

fs::path withSuffix(const fs::path& path, std::string_view suffix) {
  fs::path out = path;
  out += std::string(suffix);
  return out;
}

bool pathExists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

std::string utcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

bool isValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    size_t length;
    uint32_t codePoint;
    if ((lead & 0xE0) == 0xC0) {
      length = 2;
      codePoint = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      codePoint = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      codePoint = lead & 0x07u;
    } else {
      return false;
    }
    if (text.size() - i < length) return false;
    for (size_t k = 1; k < length; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < kSmallest[length] || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF))
      return false;
    i += length;
  }
  return true;
}

/// `path` as the path part of an SQLite file URI.
std::string uriPath(const fs::path& path) {
  std::string out;
  for (char c : path.string()) {
    auto byte = static_cast<unsigned char>(c);
    if (c == '%' || c == '?' || c == '#' || byte < 0x20 || byte >= 0x7F)
      out += fmt::format("%{:02X}", byte);
    else
      out += c;
  }
  return out;
}

std::string_view columnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  if (!text) return {};
  return {text, static_cast<size_t>(sqlite3_column_bytes(statement, column))};
}

/// What a stored value that is not the kind of its row looks like, for the info line.
std::string describeValue(sqlite3_stmt* row, int column) {
  switch (sqlite3_column_type(row, column)) {
    case SQLITE_INTEGER:
      return fmt::format("the number {}", sqlite3_column_int64(row, column));
    case SQLITE_FLOAT:
      return fmt::format("the real number {}", sqlite3_column_double(row, column));
    case SQLITE_TEXT: {
      std::string_view text = columnText(row, column);
      if (!isValidUtf8(text) || text.size() > 40) return "text";
      return fmt::format("the text \"{}\"", text);
    }
    case SQLITE_BLOB:
      return fmt::format("a blob ({} bytes)", sqlite3_column_bytes(row, column));
    default:
      return "NULL";
  }
}

/// Runs `sql` and hands each result row to `onRow`; returns the SQLite result code and fills
/// `message` on failure.
int query(sqlite3* db, const char* sql, std::string& message,
          const std::function<void(sqlite3_stmt*)>& onRow = {}) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  Statement statement(raw);
  while (rc == SQLITE_OK) {
    int step = sqlite3_step(raw);
    if (step == SQLITE_DONE) break;
    if (step != SQLITE_ROW) {
      rc = step;
      break;
    }
    if (onRow) onRow(raw);
  }
  if (rc != SQLITE_OK) message = sqlite3_errmsg(db);
  return rc;
}

bool isDamage(int rc) {
  int primary = rc & 0xFF;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

enum class Verdict {
  Store,      // holds the prefs table
  Empty,      // a new or empty SQLite file: the table is still to be made
  NotAStore,  // damaged or foreign: must be moved aside
  Failed,     // could not be read for another reason (I/O, permissions, busy)
};

/// Looks at what the open file holds without changing it.
Verdict inspect(sqlite3* db, std::string& why) {
  // A row that breaks the table's constraints (an unknown kind, a NULL) is the loader's to
  // refuse; only damage to the file itself makes it no store. The full check, because the quick
  // one does not compare the key index with the table, and a damaged index turns writes away.
  std::vector<std::string> problems;
  std::string ignored;
  query(db, "PRAGMA ignore_check_constraints = ON", ignored);
  int rc = query(db, "PRAGMA integrity_check", why, [&](sqlite3_stmt* row) {
    std::string_view line = columnText(row, 0);
    if (line != "ok" && !line.starts_with("NULL value in prefs.")) problems.emplace_back(line);
  });
  query(db, "PRAGMA ignore_check_constraints = OFF", ignored);
  if (rc != SQLITE_OK && isDamage(rc)) {
    if ((rc & 0xFF) == SQLITE_CORRUPT) why = "it is damaged: " + why;
    return Verdict::NotAStore;
  }
  if (rc != SQLITE_OK) return Verdict::Failed;
  if (!problems.empty()) {
    why = "it is damaged: " + problems.front();
    return Verdict::NotAStore;
  }

  std::vector<std::string> tables;
  rc = query(db,
             "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite!_%' "
             "ESCAPE '!' ORDER BY name",
             why, [&](sqlite3_stmt* row) { tables.emplace_back(columnText(row, 0)); });
  if (rc != SQLITE_OK) return isDamage(rc) ? Verdict::NotAStore : Verdict::Failed;
  bool hasPrefs = false;
  for (const auto& name : tables)
    hasPrefs = hasPrefs || name == "prefs";
  if (!hasPrefs) {
    if (tables.empty()) return Verdict::Empty;
    why = fmt::format("it holds the tables {} but no prefs table", fmt::join(tables, ", "));
    return Verdict::NotAStore;
  }

  struct Column {
    std::string name, type;
    bool notNull;
    int primaryKey;
    bool operator==(const Column&) const = default;
  };
  static const std::vector<Column> kExpected = {
      {"key", "TEXT", true, 1}, {"kind", "TEXT", true, 0}, {"value", "", true, 0}};
  std::vector<Column> columns;
  rc = query(db, "PRAGMA table_info(prefs)", why, [&](sqlite3_stmt* row) {
    std::string type(columnText(row, 2));
    for (char& c : type)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    columns.push_back({std::string(columnText(row, 1)), std::move(type),
                       sqlite3_column_int(row, 3) != 0, sqlite3_column_int(row, 5)});
  });
  if (rc != SQLITE_OK) return isDamage(rc) ? Verdict::NotAStore : Verdict::Failed;
  if (columns != kExpected) {
    std::vector<std::string> names;
    for (const auto& c : columns)
      names.push_back(c.type.empty() ? c.name : c.name + " " + c.type);
    why =
        fmt::format("its prefs table has the columns ({}) instead of (key TEXT, kind TEXT, value)",
                    fmt::join(names, ", "));
    return Verdict::NotAStore;
  }
  return Verdict::Store;
}

struct ValueDeleter {
  void operator()(sqlite3_value* value) const { sqlite3_value_free(value); }
};
using Value = std::unique_ptr<sqlite3_value, ValueDeleter>;

/// A row of the prefs table as it was read, whatever it holds.
struct SalvagedRow {
  Value key, kind, value;
};

/// Every row of the prefs table that can still be read from a damaged file, in rowid order. The
/// scan reads the table itself, not its key index; past a page that cannot be read it goes on
/// from the lowest rowid beyond that a seek still reaches.
std::vector<SalvagedRow> salvageRows(sqlite3* db) {
  std::vector<SalvagedRow> rows;
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db,
                         "SELECT rowid, key, kind, value FROM prefs WHERE rowid >= ?1 "
                         "ORDER BY rowid",
                         -1, &raw, nullptr) != SQLITE_OK)
    return rows;
  Statement scan(raw);
  constexpr int64_t kLast = std::numeric_limits<int64_t>::max();
  const auto seek = [&](int64_t from) {
    sqlite3_reset(raw);
    sqlite3_bind_int64(raw, 1, from);
    return sqlite3_step(raw);
  };
  const auto reaches = [&](int64_t from) {
    int rc = seek(from);
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
  };
  int64_t from = std::numeric_limits<int64_t>::min();
  int rc = seek(from);
  // Each damaged stretch costs at most two searches of 63 seeks; a file this damaged gives up.
  for (int stretches = 0; stretches < 1000; ++stretches) {
    while (rc == SQLITE_ROW) {
      sqlite3_int64 rowid = sqlite3_column_int64(raw, 0);
      rows.push_back({Value(sqlite3_value_dup(sqlite3_column_value(raw, 1))),
                      Value(sqlite3_value_dup(sqlite3_column_value(raw, 2))),
                      Value(sqlite3_value_dup(sqlite3_column_value(raw, 3)))});
      if (rowid == kLast) return rows;
      from = rowid + 1;
      rc = sqlite3_step(raw);
    }
    if (rc == SQLITE_DONE) return rows;
    // Seeks into the damaged stretch fail and seeks past it succeed: widen the step until one
    // succeeds, then narrow down to the first rowid that does.
    int64_t bad = from;
    int64_t good = bad;
    for (int64_t step = 1;; step *= 2) {
      good = step > kLast - bad ? kLast : bad + step;
      if (reaches(good)) break;
      if (good == kLast) return rows;
      bad = good;
      if (step > kLast / 2) return rows;
    }
    while (good - bad > 1) {
      int64_t middle = bad + (good - bad) / 2;
      if (reaches(middle))
        good = middle;
      else
        bad = middle;
    }
    from = good;
    rc = seek(from);
  }
  return rows;
}

/// Writes rows read from a damaged file into the fresh store `db`, in one transaction; returns
/// the keys that went in, sorted.
std::vector<std::string> carryRows(sqlite3* db, const std::vector<SalvagedRow>& rows) {
  std::vector<std::string> carried;
  if (rows.empty()) return carried;
  sqlite3_stmt* raw = nullptr;
  // A row that breaks the table's rules, or repeats a key, stays behind in the old file.
  if (sqlite3_prepare_v2(db, "INSERT OR IGNORE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)",
                         -1, &raw, nullptr) != SQLITE_OK)
    return carried;
  Statement insert(raw);
  if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return carried;
  for (const SalvagedRow& row : rows) {
    sqlite3_bind_value(raw, 1, row.key.get());
    sqlite3_bind_value(raw, 2, row.kind.get());
    sqlite3_bind_value(raw, 3, row.value.get());
    bool added = sqlite3_step(raw) == SQLITE_DONE && sqlite3_changes(db) > 0;
    sqlite3_reset(raw);
    if (added) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(row.key.get()));
      std::string_view key =
          text ? std::string_view(text, static_cast<size_t>(sqlite3_value_bytes(row.key.get())))
               : std::string_view();
      carried.push_back(isValidUtf8(key) ? std::string(key) : std::string("?"));
    }
  }
  if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    carried.clear();
  }
  std::sort(carried.begin(), carried.end());
  return carried;
}

}  // namespace

struct SqlitePreferenceStore::Impl {
  sqlite3* db = nullptr;
  int lockFd = -1;
  // Whether `db` is a read-write connection with the statements below ready; false means the
  // store runs on memory alone and said so once when it opened.
  bool canWrite = false;
  Statement upsert, deleteOne, deleteAll, begin, commit, rollback;

  // Changes that did not reach the file (a full disk): written with the next write that works.
  std::unordered_set<std::string> pendingKeys;
  bool pendingClear = false;
  bool failureReported = false;
  // The result code of the last statement that failed.
  int lastError = SQLITE_OK;

  ~Impl() {
    closeDb();
    if (lockFd >= 0) ::close(lockFd);
  }

  void closeDb() {
    for (Statement* statement : {&upsert, &deleteOne, &deleteAll, &begin, &commit, &rollback})
      statement->reset();
    canWrite = false;
    if (db) sqlite3_close_v2(db);
    db = nullptr;
  }

  int connect(const std::string& name, int flags, std::string& why) {
    closeDb();
    int rc = sqlite3_open_v2(name.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
      why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
      closeDb();
      return rc;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // The game holds the save alone (see the lock), so the WAL index lives in this process's
    // memory from the first access on: no -shm file is made or mapped, and none can fault.
    std::string ignored;
    query(db, "PRAGMA locking_mode = EXCLUSIVE", ignored);
    // Until the file has proved to be a store, closing must not fold a -wal into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return rc;
  }

  bool prepare(Statement& statement, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    statement.reset(raw);
    return rc == SQLITE_OK;
  }

  /// Steps a statement that returns no rows and makes it ready for the next use.
  int run(sqlite3_stmt* statement, std::string& why) {
    int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) {
      why = sqlite3_errmsg(db);
      lastError = rc;
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }
};

namespace {

/// Opens the save file at `path` (making an empty one when missing) and locks it for this
/// process; returns the descriptor that holds the lock, or -1 with `error` set. The lock sits
/// on the file itself, whatever name reaches it (a symbolic or a hard link), and is taken
/// before anything is read, so that a second game never mends or reads a save that the first
/// one is writing. A read-only file is locked through a read-only descriptor.
int lockSave(const fs::path& path, std::string& error) {
  // A file replaced under its name between the open and the lock (a game moving a damaged
  // save aside) is opened again.
  for (int attempt = 0; attempt < 5; ++attempt) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
      fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      error = fmt::format("{}: cannot open the save to lock it: {}", path.string(),
                          std::strerror(errno));
      return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      int why = errno;
      ::close(fd);
      error = why == EWOULDBLOCK
                  ? fmt::format(
                        "{}: the save is in use by another running game; close that game "
                        "first, or choose another save file",
                        path.string())
                  : fmt::format("{}: cannot lock the save: {}", path.string(), std::strerror(why));
      return -1;
    }
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino)
      return fd;
    ::close(fd);
  }
  error = fmt::format("{}: the save keeps being replaced while it is opened", path.string());
  return -1;
}

}  // namespace

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::open(const fs::path& path,
                                                              OpenOptions options) {
  if (path.empty()) return {nullptr, "no save file given"};
  fs::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec)
    return {nullptr,
            fmt::format("{}: cannot make the save folder: {}", folder.string(), ec.message())};
  if (::access(folder.c_str(), R_OK | X_OK) != 0)
    return {nullptr, fmt::format("{}: cannot read the save folder: {}", folder.string(),
                                 std::strerror(errno))};

  std::string error;
  int lockFd = lockSave(path, error);
  if (lockFd < 0) return {nullptr, error};

  std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore);
  store->impl_ = std::make_unique<Impl>();
  store->impl_->lockFd = lockFd;
  store->path_ = path;
  if (std::optional<std::string> refused = store->load(options)) return {nullptr, *refused};
  return {std::move(store), {}};
}

fs::path SqlitePreferenceStore::defaultPath() {
  if (const char* file = std::getenv("FERNFLIGHT_PREFS"); file && *file) return file;
  const fs::path tail = fs::path("fernflight") / "prefs.sqlite3";
  // A relative data home is not meant to be used.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
    return fs::path(data) / tail;
  std::string home;
  if (const char* h = std::getenv("HOME"); h && *h) {
    home = h;
  } else {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir)
      home = found->pw_dir;
  }
  if (home.empty()) home = ".";
  return fs::path(home) / ".local" / "share" / tail;
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
  if (!impl_) return;
  if (impl_->canWrite && (impl_->pendingClear || !impl_->pendingKeys.empty())) {
    std::string why;
    if (!writeThrough({}, why)) {
      std::vector<std::string> lost;
      if (impl_->pendingClear) lost.emplace_back("the reset");
      for (const auto& key : impl_->pendingKeys)
        lost.push_back(fmt::format("\"{}\"", key));
      log().error(fmt::format("{}: changes made in this run could not be saved ({}): {}",
                              path_.string(), why, fmt::join(lost, ", ")));
    }
  }
}

std::optional<std::string> SqlitePreferenceStore::load(const OpenOptions& options) {
  Impl& impl = *impl_;
  const fs::path wal = withSuffix(path_, "-wal");
  const fs::path journal = withSuffix(path_, "-journal");
  const bool walExisted = pathExists(wal);
  const bool journalExisted = pathExists(journal);
  const bool shmExisted = pathExists(withSuffix(path_, "-shm"));

  std::string why;
  int rc = impl.connect(path_.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, why);
  Verdict verdict = Verdict::Failed;
  if (rc == SQLITE_OK) {
    if (sqlite3_db_readonly(impl.db, "main") == 1) {
      why = "the file is read-only";
    } else {
      verdict = inspect(impl.db, why);
    }
  }

  if (verdict == Verdict::NotAStore && !options.moveAsideDamaged) {
    impl.closeDb();
    // The look inside may have made empty journal files; they go with it.
    std::error_code ec;
    if (!walExisted) fs::remove(wal, ec);
    if (!shmExisted) fs::remove(withSuffix(path_, "-shm"), ec);
    return fmt::format("{}: the file is not a save this game can read ({}); it is left as it is",
                       path_.string(), why);
  }

  if (verdict == Verdict::NotAStore) {
    // What can still be read of the prefs table goes into the fresh save.
    std::vector<SalvagedRow> salvaged;
    if (impl.db) salvaged = salvageRows(impl.db);
    impl.closeDb();
    std::string companions, moveWhy;
    std::optional<fs::path> aside = moveAside(walExisted, journalExisted, companions, moveWhy);
    if (!aside) {
      log().error(
          fmt::format("{}: the file is not a save this game can read ({}), and it cannot "
                      "be moved aside ({}); the game goes on with an empty save in "
                      "memory, and nothing of this run will be kept",
                      path_.string(), why, moveWhy));
      writable_ = false;
      return {};
    }
    std::string freshWhy;
    rc = impl.connect(path_.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, freshWhy);
    verdict = rc == SQLITE_OK ? inspect(impl.db, freshWhy) : Verdict::Failed;
    std::vector<std::string> carried;
    if (verdict == Verdict::Empty && setUpWriting(true, freshWhy)) {
      carried = carryRows(impl.db, salvaged);
      loadRows();
    }
    std::string kept = carried.empty()
                           ? std::string()
                           : fmt::format(" with the {} values that could still be read: {}",
                                         carried.size(), fmt::join(carried, ", "));
    log().error(
        fmt::format("{}: the file is not a save this game can read ({}); moved it to "
                    "{}{} and started a fresh save{}",
                    path_.string(), why, aside->string(), companions, kept));
    if (impl.canWrite) return {};
    why = freshWhy;
  }

  if (verdict == Verdict::Failed) return readOnly(why, options);
  if (!setUpWriting(verdict == Verdict::Empty, why)) return readOnly(why, options);
  loadRows();
  return {};
}

bool SqlitePreferenceStore::replaceDamagedFile(const std::string& why) {
  Impl& impl = *impl_;
  impl.lastError = SQLITE_OK;
  const bool walExisted = pathExists(withSuffix(path_, "-wal"));
  const bool journalExisted = pathExists(withSuffix(path_, "-journal"));
  // Nothing more is folded into the damaged file as the connection closes.
  if (impl.db) sqlite3_db_config(impl.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  impl.closeDb();
  std::string companions, moveWhy;
  std::optional<fs::path> aside = moveAside(walExisted, journalExisted, companions, moveWhy);
  if (!aside) {
    log().error(fmt::format(
        "{}: the save turned out damaged while saving ({}), and it cannot be moved aside ({}); "
        "the game goes on with the values in memory, and nothing more of this run will be kept",
        path_.string(), why, moveWhy));
    impl.failureReported = true;
    return false;
  }
  std::string freshWhy;
  bool ok = impl.connect(path_.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, freshWhy) ==
                SQLITE_OK &&
            inspect(impl.db, freshWhy) == Verdict::Empty && setUpWriting(true, freshWhy);
  // Every value the game holds goes into the fresh file at once.
  std::vector<std::string> keys = table_.keys();
  ok = ok && impl.run(impl.begin.get(), freshWhy) == SQLITE_OK;
  for (size_t i = 0; ok && i < keys.size(); ++i)
    ok = writeRow(keys[i], freshWhy);
  ok = ok && impl.run(impl.commit.get(), freshWhy) == SQLITE_OK;
  if (ok) {
    impl.pendingKeys.clear();
    impl.pendingClear = false;
    log().error(fmt::format(
        "{}: the save turned out damaged while saving ({}); moved it to {}{} and saved the "
        "game's {} values in a fresh file",
        path_.string(), why, aside->string(), companions, keys.size()));
    return true;
  }
  if (impl.db && !sqlite3_get_autocommit(impl.db)) {
    std::string ignored;
    impl.run(impl.rollback.get(), ignored);
  }
  log().error(fmt::format(
      "{}: the save turned out damaged while saving ({}); moved it to {}{}, but the fresh file "
      "cannot be written ({}); the game goes on with the values in memory",
      path_.string(), why, aside->string(), companions, freshWhy));
  impl.failureReported = true;
  return false;
}

std::optional<fs::path> SqlitePreferenceStore::moveAside(bool walExisted, bool journalExisted,
                                                         std::string& companions,
                                                         std::string& why) {
  Impl& impl = *impl_;
  std::string stamp = utcStamp();
  fs::path aside = withSuffix(path_, ".corrupt-" + stamp);
  for (int n = 2; pathExists(aside); ++n)
    aside = withSuffix(path_, fmt::format(".corrupt-{}-{}", stamp, n));
  // The fresh file is made and locked under a name of its own before it takes the save's name,
  // so that the name never leads another game to a file without this game's lock on it.
  const fs::path fresh = withSuffix(path_, ".fresh");
  std::error_code ec;
  fs::remove(fresh, ec);
  int fd = ::open(fresh.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    why = fmt::format("cannot make {}: {}", fresh.string(), std::strerror(errno));
    if (fd >= 0) ::close(fd);
    fs::remove(fresh, ec);
    return std::nullopt;
  }
  // A second name for the old file keeps the save's name in place until the fresh file
  // replaces it; where the file system has no links, the old file is renamed.
  bool linked = ::link(path_.c_str(), aside.c_str()) == 0;
  if (!linked) {
    fs::rename(path_, aside, ec);
    if (ec) {
      why = fmt::format("cannot rename it to {}: {}", aside.string(), ec.message());
      ::close(fd);
      fs::remove(fresh, ec);
      return std::nullopt;
    }
  }
  fs::rename(fresh, path_, ec);
  if (ec) {
    why = fmt::format("cannot put a fresh file in its place: {}", ec.message());
    std::error_code ignored;
    if (linked)
      fs::remove(aside, ignored);
    else
      fs::rename(aside, path_, ignored);
    ::close(fd);
    fs::remove(fresh, ignored);
    return std::nullopt;
  }
  // The journal files belong to the moved file; a fresh save must neither replay nor keep
  // them. The -shm is only an index and is rebuilt from the -wal.
  const fs::path wal = withSuffix(path_, "-wal");
  const fs::path journal = withSuffix(path_, "-journal");
  if (walExisted) {
    fs::rename(wal, withSuffix(aside, "-wal"), ec);
    if (!ec) companions += " (with its -wal)";
  } else {
    fs::remove(wal, ec);  // made by the look inside; it holds nothing
  }
  if (journalExisted) {
    fs::rename(journal, withSuffix(aside, "-journal"), ec);
    if (!ec) companions += " (with its -journal)";
  }
  fs::remove(withSuffix(path_, "-shm"), ec);
  if (impl.lockFd >= 0) ::close(impl.lockFd);
  impl.lockFd = fd;
  return aside;
}

std::optional<std::string> SqlitePreferenceStore::readOnly(const std::string& why,
                                                           const OpenOptions& options) {
  Impl& impl = *impl_;
  writable_ = false;
  std::string readWhy;
  Verdict verdict = Verdict::Failed;
  if (impl.connect(path_.string(), SQLITE_OPEN_READONLY, readWhy) == SQLITE_OK)
    verdict = inspect(impl.db, readWhy);
  // In a read-only folder SQLite cannot make the index of a WAL file, even to read it. With no
  // -wal beside it the file itself holds every value, and nobody can be changing it: it can be
  // read as a file that does not change.
  std::error_code ec;
  const fs::path wal = withSuffix(path_, "-wal");
  if (verdict == Verdict::Failed && (!pathExists(wal) || fs::file_size(wal, ec) == 0)) {
    std::string uri = "file:" + uriPath(path_) + "?immutable=1";
    std::string immutableWhy;
    if (impl.connect(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, immutableWhy) == SQLITE_OK) {
      Verdict immutable = inspect(impl.db, immutableWhy);
      if (immutable != Verdict::Failed) verdict = immutable;
    }
  }
  if (verdict == Verdict::NotAStore && !options.moveAsideDamaged) {
    impl.closeDb();
    return fmt::format("{}: the file is not a save this game can read ({}); it is left as it is",
                       path_.string(), readWhy);
  }
  if (verdict == Verdict::Store) loadRows();
  impl.closeDb();
  if (verdict == Verdict::Store || verdict == Verdict::Empty) {
    log().error(
        fmt::format("{}: the save cannot be written ({}); the game goes on with the "
                    "values in memory, and changes made in this run will not be kept",
                    path_.string(), why));
  } else if (verdict == Verdict::NotAStore) {
    log().error(
        fmt::format("{}: the file is not a save this game can read ({}), and it cannot be "
                    "moved aside or replaced ({}); it is left as it is and the game goes "
                    "on with an empty save in memory",
                    path_.string(), readWhy, why));
  } else {
    log().error(
        fmt::format("{}: the save can be neither written ({}) nor read ({}); the game "
                    "goes on with an empty save in memory",
                    path_.string(), why, readWhy));
  }
  return {};
}

bool SqlitePreferenceStore::setUpWriting(bool createTable, std::string& why) {
  Impl& impl = *impl_;
  std::string mode;
  if (query(impl.db, "PRAGMA journal_mode = WAL", why,
            [&](sqlite3_stmt* row) { mode = columnText(row, 0); }) != SQLITE_OK)
    return false;
  if (mode != "wal") {
    why =
        fmt::format("the journal stays in {} mode, probably because the folder is read-only", mode);
    return false;
  }
  if (query(impl.db, "PRAGMA synchronous = FULL", why) != SQLITE_OK) return false;
  if (createTable && query(impl.db, kSchema, why) != SQLITE_OK) return false;
  if (!impl.prepare(
          impl.upsert,
          "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
          "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value") ||
      !impl.prepare(impl.deleteOne, "DELETE FROM prefs WHERE key = ?1") ||
      !impl.prepare(impl.deleteAll, "DELETE FROM prefs") ||
      !impl.prepare(impl.begin, "BEGIN IMMEDIATE") || !impl.prepare(impl.commit, "COMMIT") ||
      !impl.prepare(impl.rollback, "ROLLBACK")) {
    why = sqlite3_errmsg(impl.db);
    return false;
  }
  // The file is a store now: closing may fold the -wal back into it.
  sqlite3_db_config(impl.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  impl.canWrite = true;
  return true;
}

void SqlitePreferenceStore::loadRows() {
  std::string why;
  int skipped = 0;
  int rc = query(impl_->db, "SELECT key, kind, value FROM prefs", why, [&](sqlite3_stmt* row) {
    // The game only ever asks for text keys; a row under another kind of key cannot be read
    // and is left alone.
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
      ++skipped;
      return;
    }
    std::string_view key = columnText(row, 0);
    std::string_view kind = columnText(row, 1);
    int type = sqlite3_column_type(row, 2);
    if (kind == "int") {
      if (type != SQLITE_INTEGER) {
        table_.setInvalid(key, fmt::format("holds {} in a number row", describeValue(row, 2)));
        return;
      }
      sqlite3_int64 value = sqlite3_column_int64(row, 2);
      if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        table_.setInvalid(key, fmt::format("holds {}, which does not fit in 32 bits", value));
        return;
      }
      table_.setInt(key, static_cast<int>(value));
    } else if (kind == "string") {
      if (type != SQLITE_TEXT) {
        table_.setInvalid(key, fmt::format("holds {} in a text row", describeValue(row, 2)));
        return;
      }
      std::string_view text = columnText(row, 2);
      if (!isValidUtf8(text)) {
        table_.setInvalid(key, "holds text that is not valid UTF-8");
        return;
      }
      table_.setString(key, text);
    } else {
      table_.setInvalid(
          key, fmt::format("has a row of the unknown kind \"{}\"", isValidUtf8(kind) ? kind : "?"));
    }
  });
  if (rc != SQLITE_OK)
    log().error(
        fmt::format("{}: could not read every preference ({}); the missing ones read "
                    "as their defaults",
                    path_.string(), why));
  if (skipped > 0)
    log().info(
        fmt::format("{}: left {} rows whose key is not text unread", path_.string(), skipped));
}

bool SqlitePreferenceStore::writeRow(std::string_view key, std::string& why) {
  Impl& impl = *impl_;
  const PreferenceTable::Entry* entry = table_.find(key);
  sqlite3_stmt* statement;
  if (!entry) {
    statement = impl.deleteOne.get();
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  } else if (entry->kind == PreferenceTable::Kind::Int) {
    statement = impl.upsert.get();
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(statement, 2, "int", 3, SQLITE_STATIC);
    sqlite3_bind_int(statement, 3, entry->intValue);
  } else if (entry->kind == PreferenceTable::Kind::String) {
    statement = impl.upsert.get();
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(statement, 2, "string", 6, SQLITE_STATIC);
    sqlite3_bind_text(statement, 3, entry->stringValue.data(),
                      static_cast<int>(entry->stringValue.size()), SQLITE_STATIC);
  } else {
    return true;  // a refused row from the file stays as it is
  }
  return impl.run(statement, why) == SQLITE_OK;
}

bool SqlitePreferenceStore::writeThrough(std::optional<std::string_view> key, std::string& why) {
  Impl& impl = *impl_;
  if (!impl.pendingClear && impl.pendingKeys.empty()) {
    if (!key) return true;
    return writeRow(*key, why);
  }
  // Catching up after failed writes: everything in one transaction, so that the file moves from
  // one state the game had to another.
  if (impl.run(impl.begin.get(), why) != SQLITE_OK) return false;
  bool ok = !impl.pendingClear || impl.run(impl.deleteAll.get(), why) == SQLITE_OK;
  for (auto it = impl.pendingKeys.begin(); ok && it != impl.pendingKeys.end(); ++it)
    ok = writeRow(*it, why);
  if (ok && key) ok = writeRow(*key, why);
  if (ok) ok = impl.run(impl.commit.get(), why) == SQLITE_OK;
  if (!ok) {
    if (!sqlite3_get_autocommit(impl.db)) {
      std::string ignored;
      impl.run(impl.rollback.get(), ignored);
    }
    return false;
  }
  impl.pendingKeys.clear();
  impl.pendingClear = false;
  return true;
}

void SqlitePreferenceStore::persist(std::string_view key, bool clearAll) {
  Impl& impl = *impl_;
  if (!impl.canWrite) return;  // said once when the store opened
  if (inBatch()) {
    // Owed until the batch ends, and then written in one transaction with the rest.
    if (clearAll) {
      impl.pendingKeys.clear();
      impl.pendingClear = true;
    } else {
      impl.pendingKeys.emplace(key);
    }
    return;
  }
  std::string why;
  bool ok;
  if (clearAll) {
    // Whatever was waiting is gone from memory too; only the reset itself may still be owed.
    impl.pendingKeys.clear();
    ok = impl.run(impl.deleteAll.get(), why) == SQLITE_OK;
    impl.pendingClear = !ok;
  } else {
    ok = writeThrough(key, why);
    if (!ok) impl.pendingKeys.emplace(key);
  }
  reportWrite(ok, clearAll ? std::string("the reset") : fmt::format("\"{}\"", key), why);
}

void SqlitePreferenceStore::endBatch() {
  Impl& impl = *impl_;
  if (!impl.canWrite || (!impl.pendingClear && impl.pendingKeys.empty())) return;
  std::string what = impl.pendingClear ? std::string("the reset") : std::string();
  for (const auto& key : impl.pendingKeys)
    what += fmt::format("{}\"{}\"", what.empty() ? "" : ", ", key);
  std::string why;
  reportWrite(writeThrough({}, why), what, why);
}

void SqlitePreferenceStore::reportWrite(bool ok, const std::string& what, const std::string& why) {
  Impl& impl = *impl_;
  // A file found damaged only now, by a write, goes aside like one found damaged on opening.
  if (!ok && isDamage(impl.lastError)) ok = replaceDamagedFile(why);
  if (ok) {
    if (impl.failureReported)
      log().info(
          fmt::format("{}: the save can be written again; the changes kept in memory are "
                      "saved",
                      path_.string()));
    impl.failureReported = false;
    writable_ = true;
    return;
  }
  writable_ = false;
  if (impl.failureReported) return;
  impl.failureReported = true;
  log().error(
      fmt::format("{}: could not save {} ({}); the game goes on with the values in "
                  "memory and saves them once the file can be written again",
                  path_.string(), what, why));
}

int SqlitePreferenceStore::getInt(std::string_view key, int defaultValue) {
  return table_.getInt(key, defaultValue);
}

std::string SqlitePreferenceStore::getString(std::string_view key, std::string_view defaultValue) {
  return table_.getString(key, defaultValue);
}

void SqlitePreferenceStore::setInt(std::string_view key, int value) {
  if (table_.holdsInt(key, value)) return;
  table_.setInt(key, value);
  countChange();
  persist(key, false);
}

void SqlitePreferenceStore::setString(std::string_view key, std::string_view value) {
  if (table_.holdsString(key, value)) return;
  table_.setString(key, value);
  countChange();
  persist(key, false);
}

bool SqlitePreferenceStore::hasKey(std::string_view key) {
  return table_.has(key);
}

void SqlitePreferenceStore::deleteKey(std::string_view key) {
  // A key the file cannot hold needs no write.
  bool inFile = table_.has(key) || impl_->pendingKeys.count(std::string(key)) > 0;
  table_.erase(key);
  if (!inFile) return;
  countChange();
  persist(key, false);
}

void SqlitePreferenceStore::deleteAll() {
  table_.clear();
  countChange();
  persist({}, true);
}

}  // namespace engine
