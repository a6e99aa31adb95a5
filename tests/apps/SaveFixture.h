#pragma once

#include <gtest/gtest.h>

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
  /// Every row of the save, one "key|kind|value" line each, in key order.
  std::string rows() { return runSqlite(save, "SELECT key, kind, value FROM prefs ORDER BY key;"); }

  TempFolder folder;
  std::string save = (folder.path() / "prefs.sqlite3").string();
};

}  // namespace testing_support
