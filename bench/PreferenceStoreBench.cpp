// The preference store against what it must not be much slower than: a read against a lookup in
// a plain hash map of the same keys (the game reads every physics step), and a write against a
// bare prepared SQLite upsert of one row with the same durability (WAL, synchronous=FULL).

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/prefs/SqlitePreferenceStore.h"

namespace fs = std::filesystem;

namespace {

/// About as many keys as the game keeps, named like them.
std::vector<std::string> gameKeys() {
  // With the two loops below this makes 12 + 17 + 11 = 40 distinct keys.
  std::vector<std::string> keys = {
      "TotalCash",       "MasterVolume",          "DefaultUnits",
      "DefaultControls", "DefaultLayout",         "DefaultQuality",
      "SessionsCount",   "MissionCompletedTimes", "LevelCompleteCounter",
      "RateUSCounter",   "DefaultRateCounter",    "TutorialLevel_01"};
  for (int i = 0; i < 17; ++i)
    keys.push_back(fmt::format("Mission_{}", i));
  for (int i = 0; i < 11; ++i)
    keys.push_back(fmt::format("Aircraft_{}", i));
  return keys;
}

/// A folder for the run's files, removed at exit.
struct TempFolder {
  TempFolder() {
    // mkdtemp overwrites the six X's in place, so it needs a writable string that ends in them.
    std::string pattern = (fs::temp_directory_path() / "fernflight-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path = pattern;
  }
  ~TempFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the process.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

// The folder is made on the first call and shared by the benchmarks here, so each needs a file
// name of its own.
const fs::path& folder() {
  static TempFolder temp;
  return temp.path;
}

std::unique_ptr<engine::SqlitePreferenceStore> openStore(const char* name) {
  auto result = engine::SqlitePreferenceStore::open(folder() / name);
  if (!result.store) {
    std::fprintf(stderr, "%s\n", result.error.c_str());
    std::abort();
  }
  return std::move(result.store);
}

void StoreReadInt(benchmark::State& state) {
  const auto keys = gameKeys();
  auto owned = openStore("read.sqlite3");
  // Every key is stored before timing starts, with values 0 to 39, so a read that returned the
  // fallback -1 would be a miss.
  for (size_t i = 0; i < keys.size(); ++i)
    owned->setInt(keys[i], static_cast<int>(i));
  engine::PreferenceStore& store = *owned;  // as the game sees it
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.getInt(keys[next], -1));
    // Wraps by comparison, which spares the timed loop a division.
    if (++next == keys.size()) next = 0;
  }
}
BENCHMARK(StoreReadInt);

void MapLookup(benchmark::State& state) {
  const auto keys = gameKeys();
  std::unordered_map<std::string, int> map;
  for (size_t i = 0; i < keys.size(); ++i)
    map[keys[i]] = static_cast<int>(i);
  size_t next = 0;
  for (auto _ : state) {
    // find leaves the map unchanged, where operator[] would insert a missing key.
    auto it = map.find(keys[next]);
    benchmark::DoNotOptimize(it == map.end() ? -1 : it->second);
    if (++next == keys.size()) next = 0;
  }
}
BENCHMARK(MapLookup);

void StoreWriteInt(benchmark::State& state) {
  const auto keys = gameKeys();
  auto store = openStore("write.sqlite3");
  size_t next = 0;
  int value = 0;
  for (auto _ : state) {
    // The rising value makes each write in a run change its row: the first key gets 1, then 41 on
    // the next round.
    store->setInt(keys[next], ++value);
    if (++next == keys.size()) next = 0;
  }
  if (!store->writable()) state.SkipWithError("the store could not write");
}
BENCHMARK(StoreWriteInt)->MinTime(2.0);

void BareSqliteUpsert(benchmark::State& state) {
  const auto keys = gameKeys();
  const fs::path path = folder() / "bare.sqlite3";
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db,
                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  sqlite3_exec(db,
               "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; "
               "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, "
               "kind TEXT NOT NULL CHECK (kind IN ('int', 'string')), value NOT NULL);",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* upsert = nullptr;
  sqlite3_prepare_v3(db,
                     "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
                     "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                     -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
  size_t next = 0;
  int value = 0;
  bool failed = false;
  for (auto _ : state) {
    const std::string& key = keys[next];
    // SQLITE_STATIC makes SQLite keep the pointer without copying, so `keys` must stay unchanged
    // and outlive the statement.
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(upsert, 2, "int", 3, SQLITE_STATIC);
    sqlite3_bind_int(upsert, 3, ++value);
    // With no open transaction, each step commits its own row. After a failure the short circuit
    // skips further steps and the flag stays set.
    failed = failed || sqlite3_step(upsert) != SQLITE_DONE;
    // A stepped statement must be reset before it can be bound again.
    sqlite3_reset(upsert);
    if (++next == keys.size()) next = 0;
  }
  // The statement goes first, since sqlite3_close refuses a connection that still has one.
  sqlite3_finalize(upsert);
  sqlite3_close(db);
  if (failed) state.SkipWithError("the upsert failed");
}
BENCHMARK(BareSqliteUpsert)->MinTime(2.0);

}  // namespace
