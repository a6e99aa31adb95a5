#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "RunProgram.h"

namespace testing_support {

/// A test with its own folder for a save file, and the fernflight binary to run on it.
class SaveFixture : public ::testing::Test {
 protected:
  /// Runs `fernflight args...`.
  ProgramRun fernflight(const std::vector<std::string>& args,
                        const std::vector<std::string>& env = {}) {
    return runProgram(FERNFLIGHT_BINARY, args, env);
  }
  /// Creates the save with the store's table and the given rows, as "('key', 'int', 1), ...".
  void writeSave(const std::string& rows) {
    runSqlite(save,
              "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL CHECK "
              "(kind IN ('int', 'string')), value NOT NULL); INSERT INTO prefs VALUES " +
                  rows + ";");
  }
  /// Creates the save with the store's table and `count` rows of 100 characters each, so that
  /// the table spans many pages.
  void writeBigSave(int count) {
    writeSave("('TotalCash', 'int', 4321)");
    runSqlite(save,
              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                  std::to_string(count) +
                  ") INSERT INTO prefs SELECT 'Key' || i, 'string', hex(zeroblob(50)) FROM n;");
  }
  /// Overwrites page `page` (counted from 1) of the save with bytes that are no page.
  void damagePage(int page) {
    std::fstream file(save, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(page - 1) * 4096);
    std::string junk(4096, '\x5a');
    file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  /// The bytes of `path`.
  static std::string bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  /// Every row of the save, one "key|kind|value" line each, in key order.
  std::string rows() { return runSqlite(save, "SELECT key, kind, value FROM prefs ORDER BY key;"); }

  TempFolder folder;
  std::string save = (folder.path() / "prefs.sqlite3").string();
};

}  // namespace testing_support
