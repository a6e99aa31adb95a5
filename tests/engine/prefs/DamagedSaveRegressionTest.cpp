// The damaged saves kept in fuzz/regressions/save, opened as the game opens its save: each is
// moved aside, said in one line, and every row that can still be read reaches the fresh save.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/prefs/SqlitePreferenceStore.h"
#include "support/TestEngine.h"

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::SqlitePreferenceStore;

namespace {

// Copies the bytes unchanged. A file that cannot be opened gives an empty string, which the test
// rules out before it relies on comparing contents.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

/// Every row of `sql` on `file`, as "column|column".
std::vector<std::string> sqlRows(const fs::path& file, const char* sql) {
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  // Without the create flag a missing save fails to open and gives no rows, so the comparisons
  // below fail instead of reading a new, empty database.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
      rows.push_back(std::string("error: ") + sqlite3_errmsg(db));
    // A failed prepare leaves the statement null, so the loop is skipped and the error text is the
    // one row returned.
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
      std::string row;
      for (int c = 0; c < sqlite3_column_count(statement); ++c) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
        row += (c ? "|" : "") + std::string(text ? text : "NULL");
      }
      rows.push_back(row);
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return rows;
}

TEST(DamagedSaveRegressionTest, EachKeptDamagedSaveIsMovedAsideAndItsReadableRowsCarriedOver) {
  struct Case {
    const char* file;
    const char* damage;  // part of the one error line
    // Of the 24 fillers in the page-damaged save 18 are expected back, so the damage costs 6 of
    // them. The index-damaged save keeps its single one, since its rows can still be read without
    // the index.
    int fillersKept;     // of the "Filler<n>" rows beside the game's own (1 and 24 saved)
  };
  const Case cases[] = {
      {"index-damaged.sqlite3", "missing from index", 1},
      {"page-damaged.sqlite3", "it is damaged", 18},
  };
  // Sorted by key, as the query below returns them. Mission_3 is stored as 0, so reading it with a
  // default of 0 could not tell it from a lost row; hasKey can.
  const std::vector<std::string> gameRows = {"Mission_1|1", "Mission_2|1", "Mission_3|0",
                                             "TotalCash|71522"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path input = fs::path(FERNFLIGHT_FUZZ_REGRESSIONS) / "save" / c.file;
    const std::string original = readFile(input);
    ASSERT_FALSE(original.empty()) << input;
    // mkdtemp replaces the X's in place, so it needs a writable buffer, and the folder's path is
    // taken from the string afterwards.
    std::string pattern = (fs::temp_directory_path() / "fernflight-damaged-save-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const fs::path save = dir / "prefs.sqlite3";
    fs::copy_file(input, save);

    // Made anew for each save, so the single error line expected below cannot be left over from
    // the case before.
    testing_support::TestEngine t;
    auto result = SqlitePreferenceStore::open(save);
    ASSERT_TRUE(result.store) << result.error;
    EXPECT_TRUE(result.store->writable());
    for (const char* key : {"Mission_1", "Mission_2", "Mission_3"})
      EXPECT_TRUE(result.store->hasKey(key)) << key;
    EXPECT_EQ(result.store->getInt("TotalCash", 0), 71522);

    const std::vector<std::string> errors = t.logSink->texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].find(save.string() + ": "), 0u) << errors[0];
    EXPECT_NE(errors[0].find(c.damage), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].find('\n'), std::string::npos) << errors[0];

    // The damaged file is kept, as it was, beside the fresh save.
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.path().filename().string().starts_with("prefs.sqlite3.corrupt-"))
        aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(errors[0].find(aside[0].string()), std::string::npos) << errors[0];
    EXPECT_EQ(readFile(aside[0]), original);

    // The store keeps its file to itself while it is open, so it is closed before the test's own
    // connection reads the rows.
    result.store.reset();
    EXPECT_EQ(sqlRows(save, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    EXPECT_EQ(sqlRows(save,
                      "SELECT key, value FROM prefs WHERE key NOT LIKE 'Filler%' "
                      "ORDER BY key"),
              gameRows);
    EXPECT_EQ(sqlRows(save, "SELECT count(*) FROM prefs WHERE key LIKE 'Filler%'"),
              std::vector<std::string>{std::to_string(c.fillersKept)});
    fs::remove_all(dir);
  }
}

}  // namespace
