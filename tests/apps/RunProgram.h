#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

struct ProgramRun {
  int status = -1;  // the exit status, or -1 when the program did not exit normally
  std::string out;
  std::string err;
  /// The lines written to standard error.
  std::vector<std::string> errLines() const;
};

/// Runs `program` with `args` (no shell) and waits for it. The child sees the test's environment
/// without locale, save-path and data-home settings, plus LC_ALL=C and `env` ("NAME=value").
/// `whileRunning`, when given, is called with the child's process id once it has started, before
/// the wait (to signal it, for instance).
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& env = {},
                      const std::function<void(int pid)>& whileRunning = {});

/// Runs `sql` on the database `file` with the sqlite3 tool and returns what it prints; throws
/// when the tool fails.
std::string runSqlite(const std::filesystem::path& file, const std::string& sql);

/// A fresh folder under the system's temporary folder, removed with everything in it when the
/// object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  /// The names of the entries in the folder, sorted.
  std::vector<std::string> entries() const;

 private:
  std::filesystem::path path_;
};

}  // namespace testing_support
