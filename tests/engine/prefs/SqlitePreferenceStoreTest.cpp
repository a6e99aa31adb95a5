/*
 * Exercises the SQLite-backed preference store on real files, in a temporary folder made for each
 * fixture test. Values go in through the store, which is then closed, and the result is checked by
 * reopening it or by reading the rows over a separate connection; the order matters, since an open
 * store keeps its file to itself. Tests that need a process to be killed, to lose its rights or to
 * hit a file size limit fork a child and learn the outcome through a pipe. Others damage the bytes
 * of a save and check that it is moved aside and its readable rows carried over.
 */
#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <vector>

#include "engine/prefs/SqlitePreferenceStore.h"
#include "support/TestEngine.h"

using engine::LogLevel;
using engine::SqlitePreferenceStore;
using testing_support::TestEngine;
namespace fs = std::filesystem;

namespace {

// Tests that build their input with this tool skip themselves where the path does not exist.
constexpr const char* kSqliteTool = "/usr/bin/sqlite3";
// Has to match the store's own CREATE statement character for character: one test compares it with
// the text SQLite keeps in sqlite_schema, and buildSave uses it to make tables the store accepts
// as its own.
constexpr const char* kSchema =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, "
    "kind TEXT NOT NULL CHECK (kind IN ('int', 'string')), value NOT NULL)";

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void writeFile(const fs::path& path, std::string_view bytes) {
  // The temporary stream replaces any earlier content and is closed at the end of this statement,
  // so the bytes are in the file before the caller goes on.
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// write may take fewer bytes than asked, so the loop moves on by what was taken. On an error or a
// zero it gives up quietly, and the reader at the other end sees a short report.
void writeAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n <= 0) return;
    p += n;
    size -= static_cast<size_t>(n);
  }
}

/// Runs `sql` in the sqlite3 command-line tool against `file`; returns its exit status.
int runSqliteTool(const fs::path& file, const std::string& sql) {
  pid_t pid = fork();
  if (pid == 0) {
    // execl returns only if the tool could not be started. _exit then ends the child without
    // running the test runner's exit handlers or flushing its buffers a second time.
    execl(kSqliteTool, kSqliteTool, "-batch", file.c_str(), sql.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // An exit status lies between 0 and 255, so -1 tells a tool ended by a signal from one that
  // failed by itself.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// Runs `sql` on `file` with a connection of the test's own and returns each row as
/// "column|column|...".
std::vector<std::string> sqlRows(const fs::path& file, const char* sql) {
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  // Without the create flag a missing file is reported instead of made. Write access lets this
  // connection recover a -wal left behind by a killed process.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    // SQLite can hand back a handle even when opening fails, and that handle has to be closed too.
    sqlite3_close(db);
    return {"cannot open " + file.string()};
  }
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
    rows.push_back(std::string("error: ") + sqlite3_errmsg(db));
  } else {
    // An error while stepping ends the loop just as the last row does, so a read that breaks off
    // shows as missing rows.
    while (sqlite3_step(statement) == SQLITE_ROW) {
      std::string row;
      for (int c = 0; c < sqlite3_column_count(statement); ++c) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
        row += (c ? "|" : "") + std::string(text ? text : "NULL");
      }
      rows.push_back(row);
    }
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

std::vector<std::string> storedRows(const fs::path& file) {
  // typeof and quote show how a value is really stored: the number 42 appears as integer|42 and
  // the text as text|'42'. The order by key lets callers compare with fixed lists.
  return sqlRows(file, "SELECT key, kind, typeof(value), quote(value) FROM prefs ORDER BY key");
}

/// Runs `body` in a forked child and returns the text it reports. The child ends with `_exit`
/// and never comes back into the test runner.
std::string reportFromChild(const std::function<std::string()>& body) {
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    std::string report;
    // An exception must not leave this block, or it would unwind into the child's copy of the test
    // runner; its text becomes the report instead.
    try {
      report = body();
    } catch (const std::exception& e) {
      report = std::string("exception: ") + e.what();
    }
    writeAll(fds[1], report.data(), report.size());
    _exit(0);
  }
  // The parent gives up its own write end, because the read loop below sees the end of the report
  // only when no process holds that end open.
  close(fds[1]);
  std::string report;
  char buffer[4096];
  // The pipe is drained before the child is waited for. The other way round, a report larger than
  // the pipe's buffer would leave the child blocked in write and the parent in waitpid.
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
    report.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // Added to the text so that a child that crashed after reporting still fails the caller's exact
  // comparison.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += " [the child did not end cleanly]";
  return report;
}

/// Takes away the powers that let root write where the file modes say no, so that a read-only
/// folder is read-only for this process too. For a child process only.
bool dropFileOverrides() {
  // A pid of 0 means the calling thread. The current sets are read first so that every other
  // capability stays as it was.
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  if (syscall(SYS_capget, &header, data) != 0) return false;
  for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
    // Capabilities are kept as bits in 32-bit words: the division picks the word and the remainder
    // the bit. CAP_FOWNER, number 3, is bit 3 of word 0. Clearing the permitted set as well keeps
    // the process from raising the power again.
    data[cap / 32].effective &= ~(1u << (cap % 32));
    data[cap / 32].permitted &= ~(1u << (cap % 32));
  }
  return syscall(SYS_capset, &header, data) == 0;
}

// Gives each test an empty folder of its own and an engine whose log can be counted. Stores are
// locals of the tests, so they are closed before TearDown removes the folder.
class SqlitePreferenceStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "fernflight-prefs-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    // A test can stop half way with the folder still read-only, and then nothing in it could be
    // deleted. The error-code forms keep a failed cleanup from throwing.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }

  fs::path file() const { return dir_ / "prefs.sqlite3"; }

  // For openings that must succeed. A failure is recorded here but still returns null, so callers
  // assert on the pointer before they use it; tests that expect a refusal call
  // SqlitePreferenceStore::open directly.
  std::unique_ptr<SqlitePreferenceStore> open(const fs::path& path) {
    auto result = SqlitePreferenceStore::open(path);
    EXPECT_TRUE(result.store) << result.error;
    EXPECT_EQ(result.error, "");
    return std::move(result.store);
  }
  std::unique_ptr<SqlitePreferenceStore> open() { return open(file()); }

  // Counts lines, not occurrences: a line that holds the part twice adds 1.
  size_t linesWith(LogLevel level, std::string_view part) const {
    size_t n = 0;
    for (const auto& text : t_.logSink->texts(level))
      n += text.find(part) != std::string::npos;
    return n;
  }
  size_t lines(LogLevel level) const { return t_.logSink->texts(level).size(); }

  // A forked child works on its own copy of this engine, so lines logged there are counted in the
  // child and have to come back through its report.
  TestEngine t_;
  fs::path dir_;
};

TEST_F(SqlitePreferenceStoreTest, StartsEmptyWithTheSaveTableInANewFolder) {
  // Neither of the two folders above the file exists yet, so opening has to make both.
  fs::path nested = dir_ / "data" / "fernflight" / "prefs.sqlite3";
  auto store = open(nested);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->getInt("TotalCash", 0), 0);
  EXPECT_EQ(store->getInt("RateUSCounter", 2), 2);
  EXPECT_EQ(store->getString("DefaultVibration", "YES"), "YES");
  EXPECT_FALSE(store->hasKey("TotalCash"));
  EXPECT_TRUE(store->writable());
  EXPECT_EQ(store->path(), nested);
  // A first start with no save is normal and leaves nothing in the log.
  EXPECT_TRUE(t_.logSink->lines().empty());
  // The WAL index is kept in memory: no -shm file is mapped that a full disk could fault.
  store->setInt("TotalCash", 1);
  // The += appends to the file name without a separator, and works on a copy, so nested itself is
  // unchanged.
  EXPECT_FALSE(fs::exists(fs::path(nested) += "-shm"));
  // The game holds the file alone while it runs.
  EXPECT_NE(sqlRows(nested, "SELECT count(*) FROM prefs"), std::vector<std::string>{"1"});

  // Closing gives up the hold on the file, so the same kind of query that failed above can now
  // read it.
  store.reset();
  EXPECT_EQ(sqlRows(nested, "SELECT sql FROM sqlite_schema WHERE type = 'table'"),
            std::vector<std::string>{kSchema});
  // WAL mode is recorded in the database file itself, so a separate connection sees it after the
  // store has gone.
  EXPECT_EQ(sqlRows(nested, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
}

TEST_F(SqlitePreferenceStoreTest, KeepsBothSlotsAcrossReopening) {
  {
    auto store = open();
    ASSERT_TRUE(store);
    store->setInt("TotalCash", 12345);
    store->setInt("Lowest", INT_MIN);
    store->setInt("Highest", INT_MAX);
    store->setString("DefaultVibration", "NO");
    store->setString("Empty", "");
    store->setString("Pilot", "Zoë ✈ 飛行");
    // The length is given because a string made from the bare literal would end at the zero byte
    // and hold just "a".
    store->setString("WithZero", std::string("a\0b", 3));
    store->setInt("TotalCash", 12346);
    // One key holds one kind: a set in the other slot replaces the value.
    store->setInt("Slot", 5);
    store->setString("Slot", "five");
    EXPECT_EQ(store->getInt("Slot", -1), -1);
    EXPECT_EQ(store->getString("Slot", ""), "five");
    EXPECT_TRUE(store->writable());
  }
  // Read while no store is open, and before reopening, so the file itself is shown to hold the
  // values and each key to have one row of the kind set last.
  EXPECT_EQ(storedRows(file()),
            (std::vector<std::string>{
                "DefaultVibration|string|text|'NO'", "Empty|string|text|''",
                "Highest|int|integer|2147483647", "Lowest|int|integer|-2147483648",
                "Pilot|string|text|'Zoë ✈ 飛行'", "Slot|string|text|'five'",
                "TotalCash|int|integer|12346",
                "WithZero|string|text|'a'",  // quote() stops at the zero byte
            }));

  auto store = open();
  ASSERT_TRUE(store);
  EXPECT_EQ(store->getInt("TotalCash", 0), 12346);
  EXPECT_EQ(store->getInt("Lowest", 0), INT_MIN);
  EXPECT_EQ(store->getInt("Highest", 0), INT_MAX);
  EXPECT_EQ(store->getString("DefaultVibration", "YES"), "NO");
  // The default "x" tells a stored empty text from a missing key.
  EXPECT_EQ(store->getString("Empty", "x"), "");
  EXPECT_TRUE(store->hasKey("Empty"));
  EXPECT_EQ(store->getString("Pilot", ""), "Zoë ✈ 飛行");
  EXPECT_EQ(store->getString("WithZero", ""), std::string("a\0b", 3));
  EXPECT_EQ(store->getString("Slot", ""), "five");
  EXPECT_EQ(store->getInt("Slot", -1), -1);
  EXPECT_EQ(lines(LogLevel::Error), 0u);
}

TEST_F(SqlitePreferenceStoreTest, DeletionsReachTheFile) {
  {
    auto store = open();
    ASSERT_TRUE(store);
    store->setInt("Mission_0", 1);
    store->setInt("Mission_1", 1);
    store->setString("FacebookLiked", "true");
    store->deleteKey("Mission_1");
    // Deleting a key that was never set must do no harm; at the end the file shows no trace of it.
    store->deleteKey("NeverSet");
    EXPECT_FALSE(store->hasKey("Mission_1"));
  }
  {
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getInt("Mission_0", 0), 1);
    EXPECT_FALSE(store->hasKey("Mission_1"));
    EXPECT_EQ(store->getString("FacebookLiked", "false"), "true");
    // These rows came from the file and not from sets in this session, so the reset has to remove
    // stored rows as well as values held in memory.
    store->deleteAll();
    EXPECT_FALSE(store->hasKey("Mission_0"));
    EXPECT_EQ(store->getString("FacebookLiked", "false"), "false");
    // The store goes on after a reset.
    store->setInt("TotalCash", 50);
  }
  // One row is left: the deletions reached the file, and the set made after the reset did too.
  EXPECT_EQ(storedRows(file()), std::vector<std::string>{"TotalCash|int|integer|50"});
}

TEST_F(SqlitePreferenceStoreTest, ReadsRowsWrittenByTheSqliteTool) {
  if (!fs::exists(kSqliteTool)) GTEST_SKIP() << kSqliteTool << " is not installed";
  // The tool creates the file and fills it in one run; any exit status but 0 means the input was
  // not built, so the test stops.
  ASSERT_EQ(runSqliteTool(file(), std::string(kSchema) +
                                      "; INSERT INTO prefs VALUES "
                                      "('TotalCash', 'int', 12345), "
                                      "('DefaultVibration', 'string', 'NO'), "
                                      "('Highest', 'int', 2147483647), "
                                      "('Lowest', 'int', -2147483648), "
                                      "('Timestamp', 'string', '-8585990027724662118');"),
            0);
  auto store = open();
  ASSERT_TRUE(store);
  EXPECT_EQ(store->getInt("TotalCash", 0), 12345);
  EXPECT_EQ(store->getString("DefaultVibration", "YES"), "NO");
  EXPECT_EQ(store->getInt("Highest", 0), INT_MAX);
  EXPECT_EQ(store->getInt("Lowest", 0), INT_MIN);
  // This number is far outside 32 bits, and as text it must come back digit for digit.
  EXPECT_EQ(store->getString("Timestamp", ""), "-8585990027724662118");
  // Rows written by another program give no log line as long as kind and value agree.
  EXPECT_TRUE(t_.logSink->lines().empty());
}

TEST_F(SqlitePreferenceStoreTest, RowsThatFailTheirCheckReadAsDefaultsAndStayInTheFile) {
  if (!fs::exists(kSqliteTool)) GTEST_SKIP() << kSqliteTool << " is not installed";
  // The table is made without NOT NULL on the value, so that a NULL can go in, and then
  // given the store's own schema.
  std::string unconstrained = std::regex_replace(kSchema, std::regex("value NOT NULL"), "value");
  // The schema goes inside a quoted SQL string, so each quote in it is doubled: 'int' becomes
  // ''int''.
  std::string schema = std::regex_replace(kSchema, std::regex("'"), "''");
  // The value column has no declared type, so SQLite stores each value as given: '42' stays text
  // and 1.5 stays a real. The limits are missed by exactly one, 2147483648 and -2147483649, and
  // X'EDA080' encodes a surrogate, which UTF-8 does not allow. The CHECK on kind is switched off
  // just before the 'float' row, which it would refuse.
  ASSERT_EQ(runSqliteTool(file(), unconstrained +
                                      "; INSERT INTO prefs VALUES "
                                      "('TextInInt', 'int', '12abc'), "
                                      "('DigitsAsText', 'int', '42'), "
                                      "('Huge', 'int', 1099511627776), "
                                      "('PastHighest', 'int', 2147483648), "
                                      "('PastLowest', 'int', -2147483649), "
                                      "('Half', 'int', 1.5), "
                                      "('BlobInInt', 'int', X'0102'), "
                                      "('Nothing', 'int', NULL), "
                                      "('BadUtf8', 'string', CAST(X'FF' AS TEXT)), "
                                      "('Surrogate', 'string', CAST(X'EDA080' AS TEXT)), "
                                      "('NumberInText', 'string', 7), "
                                      "('Good', 'int', 3); "
                                      "PRAGMA ignore_check_constraints = ON; "
                                      "INSERT INTO prefs VALUES ('OddKind', 'float', 1); "
                                      "PRAGMA writable_schema = ON; "
                                      "UPDATE sqlite_schema SET sql = '" +
                                      schema + "' WHERE name = 'prefs';"),
            0);
  // Confirms that the schema text was swapped, so the store meets its own table and the rows alone
  // are at fault.
  ASSERT_EQ(sqlRows(file(), "SELECT sql FROM sqlite_schema WHERE type = 'table'"),
            std::vector<std::string>{kSchema});
  const std::vector<std::string> before = storedRows(file());
  // Twelve refused rows and Good make 13.
  ASSERT_EQ(before.size(), 13u);

  struct Case {
    const char* key;
    bool intSlot;
  };
  const Case cases[] = {{"TextInInt", true},     {"DigitsAsText", true}, {"Huge", true},
                        {"PastHighest", true},   {"PastLowest", true},   {"Half", true},
                        {"BlobInInt", true},     {"BadUtf8", false},     {"Surrogate", false},
                        {"NumberInText", false}, {"OddKind", true},      {"Nothing", true}};
  {
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getInt("Good", 0), 3);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.key);
      EXPECT_TRUE(store->hasKey(c.key));
      // The second read must give the default again without a second line, as the count after the
      // loop shows.
      for (int read = 0; read < 2; ++read) {
        if (c.intSlot) {
          EXPECT_EQ(store->getInt(c.key, -7), -7);
        } else {
          EXPECT_EQ(store->getString(c.key, "default"), "default");
        }
      }
      EXPECT_EQ(linesWith(LogLevel::Info, fmt::format("\"{}\"", c.key)), 1u);
    }
    // One line for each refused key and none besides, so Good was read without a word.
    EXPECT_EQ(lines(LogLevel::Info), std::size(cases));
    EXPECT_EQ(lines(LogLevel::Error), 0u);
    // A write of another key must not rewrite or drop the refused rows, which the comparison below
    // checks.
    store->setInt("Other", 1);
  }
  std::vector<std::string> after = storedRows(file());
  // Takes out the one row that was meant to be added; what is left has to equal the state before,
  // value types included.
  std::erase(after, "Other|int|integer|1");
  EXPECT_EQ(after, before);

  // Writing a refused key replaces it like any other.
  {
    auto store = open();
    ASSERT_TRUE(store);
    store->setInt("Huge", 8);
  }
  auto store = open();
  ASSERT_TRUE(store);
  EXPECT_EQ(store->getInt("Huge", 0), 8);
}

TEST_F(SqlitePreferenceStoreTest, AKilledGameLosesNoWriteThatHadReturned) {
  // The number of keys is even, so i and i % 40 are odd or even together and each key keeps one
  // kind: even keys hold numbers, odd ones text.
  constexpr int kKeys = 40;
  // 150 reports are three full rounds of the 40 keys and part of a fourth, so by then each key has
  // been overwritten several times.
  constexpr int kReportsBeforeKill = 150;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    auto result = SqlitePreferenceStore::open(file());
    // The exit codes 2 and 3 show up in the status of the assertion below, and tell a store that
    // did not open from a writer that ran to its end.
    if (!result.store) _exit(2);
    // Write i goes to key i % 40, even ones as numbers and odd ones as text, and is reported
    // only once the set has returned.
    for (int32_t i = 0; i < 1'000'000; ++i) {
      std::string key = fmt::format("Key{}", i % kKeys);
      if (i % 2 == 0)
        result.store->setInt(key, i);
      else
        result.store->setString(key, std::to_string(i));
      // Four bytes are far below the size up to which a pipe write is atomic, so the parent never
      // reads half a number.
      writeAll(fds[1], &i, sizeof i);
    }
    _exit(3);
  }
  close(fds[1]);
  std::map<int, int32_t> lastReported;
  int32_t highest = -1;
  int reports = 0;
  bool killed = false;
  // Reading goes on after the kill until the pipe ends, because reports already in it are for
  // writes that had returned and must count.
  for (int32_t i; ::read(fds[0], &i, sizeof i) == static_cast<ssize_t>(sizeof i);) {
    lastReported[i % kKeys] = i;
    highest = i;
    if (++reports == kReportsBeforeKill) {
      kill(pid, SIGKILL);
      killed = true;
    }
  }
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(killed) << "the writer stopped after " << reports << " writes, status " << status;
  // Makes sure the signal ended the writer, and that it did not leave by itself and close the
  // store in the normal way.
  ASSERT_TRUE(WIFSIGNALED(status));

  auto store = open();
  ASSERT_TRUE(store);
  for (auto [key, reported] : lastReported) {
    std::string name = fmt::format("Key{}", key);
    SCOPED_TRACE(name);
    int32_t stored =
        key % 2 == 0 ? store->getInt(name, -1) : std::atoi(store->getString(name, "-1").c_str());
    // The file holds the last reported write, or one that returned just before the kill.
    EXPECT_EQ(stored % kKeys, key);
    EXPECT_GE(stored, reported);
    // At most one set can have been stored without being reported. If 160 was the last report, key
    // 1 was last reported with 121 but may hold 161, which is highest + 1.
    EXPECT_LE(stored, highest + 1);
  }
  EXPECT_EQ(lines(LogLevel::Error), 0u);
}

TEST_F(SqlitePreferenceStoreTest, ABatchIsOneCommitAndAnUnchangedValueNone) {
  auto store = open();
  ASSERT_TRUE(store);
  store->setInt("TotalCash", 100);
  store->setString("MissionsScreen", "False");
  // Outside a batch each set that changes something is a commit of its own.
  ASSERT_EQ(store->commits(), 2u);

  // Writing what is already stored changes nothing.
  store->setInt("TotalCash", 100);
  store->setString("MissionsScreen", "False");
  store->deleteKey("NeverSet");
  EXPECT_EQ(store->commits(), 2u);
  // The same number in the other slot is a change.
  store->setString("TotalCash", "100");
  // The kind is part of the comparison: the text "100" is not the number 100, so this counts, and
  // setting the number back makes 4.
  EXPECT_EQ(store->commits(), 3u);
  store->setInt("TotalCash", 100);

  {
    // A batch commits when its object goes out of scope, so the braces around it decide when the
    // count moves.
    engine::PreferenceStore::Batch outer(*store);
    store->setInt("TotalCash", 1100);
    {
      engine::PreferenceStore::Batch inner(*store);  // joins the outer one
      store->setInt("Mission_4", 1);
      store->setInt("LevelCompleteCounter", 1);
    }
    EXPECT_EQ(store->commits(), 4u) << "the inner batch does not commit by itself";
    store->deleteKey("MissionsScreen");
    EXPECT_EQ(store->getInt("TotalCash", 0), 1100) << "reads see the batch's values at once";
  }
  // Three sets and a deletion across two nested batches add a single commit, from 4 to 5.
  EXPECT_EQ(store->commits(), 5u);
  {
    // The value already stored is set again, so the batch has nothing to write and ends without a
    // commit.
    engine::PreferenceStore::Batch unchanged(*store);
    store->setInt("TotalCash", 1100);
  }
  EXPECT_EQ(store->commits(), 5u);
  {
    // The deletion also covers a key set earlier in the same batch, and the set after it stands:
    // Lost never reaches the file and TotalCash is 7.
    engine::PreferenceStore::Batch reset(*store);
    store->setInt("Lost", 1);
    store->deleteAll();
    store->setInt("TotalCash", 7);
  }
  EXPECT_EQ(store->commits(), 6u);
  store.reset();
  EXPECT_EQ(storedRows(file()), std::vector<std::string>{"TotalCash|int|integer|7"});
  EXPECT_EQ(lines(LogLevel::Error), 0u);
}

TEST_F(SqlitePreferenceStoreTest, AKilledGameKeepsAMissionOutcomeWholeOrNotAtAll) {
  // Outcome n writes what a completed mission writes, each key holding n (cash n * 1000), so a
  // save holding part of an outcome shows as keys that disagree.
  const auto writeOutcome = [](SqlitePreferenceStore& store, int n) {
    // The batch lives until the lambda returns, so its seven sets go to the file in one commit.
    engine::PreferenceStore::Batch outcome(store);
    store.setInt("LevelCompleteCounter", n);
    store.setInt("DefaultRateCounter", n);
    store.setInt("RateUSCounter", n);
    store.setInt("TotalCash", n * 1000);
    store.setInt(fmt::format("Mission_{}", n), 1);
    store.setInt("MissionCompletedTimes", n);
    store.setString("Timestamp", std::to_string(n));
  };
  constexpr int kKills = 200;
  // A fixed seed repeats the same series of delays in each run; where a kill lands still depends
  // on scheduling.
  std::srand(20261225);
  int outcomesSeen = 0;
  for (int round = 0; round < kKills; ++round) {
    SCOPED_TRACE(round);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(ready[0]);
      auto result = SqlitePreferenceStore::open(file());
      if (!result.store) _exit(2);
      // The save is kept from round to round, so the writer goes on after the last outcome that
      // was stored whole.
      int first = result.store->getInt("LevelCompleteCounter", 0) + 1;
      char byte = 1;
      // Sent once the store is open, so the parent's delay is spent on outcomes and not on
      // starting up.
      writeAll(ready[1], &byte, 1);
      // The loop has no end of its own; the child stays in it until it is killed.
      for (int n = first;; ++n)
        writeOutcome(*result.store, n);
    }
    close(ready[1]);
    char byte = 0;
    // If the child leaves early, its end of the pipe closes and read returns 0 instead of waiting.
    // This relies on the parent having closed its own write end just before.
    bool started = ::read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    // Somewhere in the first few outcomes, mostly in the middle of one.
    if (started) usleep(static_cast<useconds_t>(std::rand() % 4000));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(started) << "the writer did not start, status " << status;

    // Checked over a separate connection before the store opens the file, so nothing the store
    // does on opening can hide damage.
    ASSERT_EQ(sqlRows(file(), "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    auto store = open();
    ASSERT_TRUE(store);
    int n = store->getInt("LevelCompleteCounter", 0);
    EXPECT_EQ(store->getInt("DefaultRateCounter", 0), n);
    EXPECT_EQ(store->getInt("RateUSCounter", 0), n);
    EXPECT_EQ(store->getInt("TotalCash", 0), n * 1000);
    EXPECT_EQ(store->getInt("MissionCompletedTimes", 0), n);
    EXPECT_EQ(store->getString("Timestamp", "0"), std::to_string(n));
    // Mission_<n> has a new name in each outcome, so a torn one would leave it behind. With n at
    // 12, Mission_12 must be there and Mission_13 must not.
    EXPECT_EQ(store->hasKey(fmt::format("Mission_{}", n + 1)), false);
    // n is 0 when the kills so far came before the first commit, and then there is no mission to
    // look for.
    if (n > 0) {
      EXPECT_EQ(store->getInt(fmt::format("Mission_{}", n), 0), 1);
    }
    outcomesSeen = n;
    // Stops at the first bad round, which keeps its save from being written over and its message
    // from being repeated.
    if (HasFailure()) return;
  }
  EXPECT_GT(outcomesSeen, 0) << "no outcome was ever saved before a kill";
  EXPECT_EQ(lines(LogLevel::Error), 0u);
}

TEST_F(SqlitePreferenceStoreTest, MovesAsideAFileThatIsNotAStoreAndStartsAfresh) {
  if (!fs::exists(kSqliteTool)) GTEST_SKIP() << kSqliteTool << " is not installed";
  // Makes a real store and then cuts it short. The inner braces close the store first, so its
  // pages are in the main file when the size is taken.
  const auto truncatedStore = [](const fs::path& path) {
    {
      auto result = SqlitePreferenceStore::open(path);
      ASSERT_TRUE(result.store) << result.error;
      for (int i = 0; i < 300; ++i)
        result.store->setString(fmt::format("Key{}", i),
                                std::string(100, static_cast<char>('a' + i % 26)));
    }
    ASSERT_GT(fs::file_size(path), 3 * 4096u);
    // 300 texts of 100 characters need well over three pages, so cutting the file to two leaves
    // the table pointing at pages that are gone.
    fs::resize_file(path, 2 * 4096);
  };
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    bool withJournalFiles = false;
  };
  const Case cases[] = {
      {"text", [](const fs::path& p) { writeFile(p, "TotalCash=12345\nthis is no save\n"); }},
      {"text beside a -wal and a -shm",
       [](const fs::path& p) { writeFile(p, std::string(8192, '\x5a')); }, true},
      {"truncated store", truncatedStore},
      {"prefs table with other columns",
       [](const fs::path& p) {
         ASSERT_EQ(runSqliteTool(p,
                                 "CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER, "
                                 "updated TEXT); INSERT INTO prefs VALUES ('A', 1, 'now');"),
                   0);
       }},
      {"other tables and no prefs",
       [](const fs::path& p) {
         ASSERT_EQ(runSqliteTool(p, "CREATE TABLE scores (name TEXT, points INTEGER);"), 0);
       }},
  };
  // regex_match has to cover the whole name, so the "-wal" that may be moved along is not counted
  // as a second save.
  const std::regex asideName(R"(prefs\.sqlite3\.corrupt-\d{8}T\d{6}Z)");

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture lasts for all the cases, so log and folder are emptied by hand between them.
    t_.logSink->clear();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    c.make(file());
    // An ASSERT inside make leaves just that function, so the test has to look for the failure
    // itself.
    if (HasFatalFailure()) return;
    const fs::path wal = fs::path(file()) += "-wal";
    const fs::path shm = fs::path(file()) += "-shm";
    if (c.withJournalFiles) {
      // Journal files left beside a broken save must not be applied to the fresh one.
      writeFile(wal, "wal of a broken save");
      writeFile(shm, std::string(32768, '\0'));
    }
    const std::string original = readFile(file());

    auto store = open();
    ASSERT_TRUE(store);
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(dir_))
      if (std::regex_match(entry.path().filename().string(), asideName))
        aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readFile(aside[0]), original);
    // The -wal goes along under the new name with its content, as it may hold part of the old
    // save; the -shm is just an index to it and is not kept.
    if (c.withJournalFiles) {
      EXPECT_EQ(readFile(fs::path(aside[0]) += "-wal"), "wal of a broken save");
    }
    EXPECT_FALSE(fs::exists(fs::path(aside[0]) += "-shm"));
    ASSERT_EQ(lines(LogLevel::Error), 1u);
    EXPECT_EQ(linesWith(LogLevel::Error, file().string() + ":"), 1u);
    EXPECT_EQ(linesWith(LogLevel::Error, aside[0].string()), 1u);

    EXPECT_FALSE(store->hasKey("TotalCash"));
    EXPECT_FALSE(store->hasKey("Key0"));
    store->setInt("TotalCash", 10);
    EXPECT_TRUE(store->writable());
    store.reset();
    store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getInt("TotalCash", 0), 10);
    // Still the one line from the first opening: the fresh save opens without complaint.
    EXPECT_EQ(lines(LogLevel::Error), 1u);
  }
}

/// Builds a save with the library alone, in its rollback journal mode so that every page is in
/// the file: rows "Key1" to "Key<count>" with rowids 1 to count, each holding 100 characters.
void buildSave(const fs::path& path, int count) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
  // One transaction around all the inserts spares a commit for each row.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  for (int i = 1; i <= count; ++i) {
    // The rowid is set to the number in the key, which lets a test find an index entry by its
    // bytes and know which row it points to.
    std::string sql = fmt::format(
        "INSERT INTO prefs (rowid, key, kind, value) VALUES ({0}, 'Key{0}', "
        "'string', '{1}')",
        i, std::string(100, static_cast<char>('a' + i % 26)));
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// The page size that the offsets below count in. Pages are numbered from 1, so page p starts at
// byte (p - 1) * 4096.
constexpr size_t kPageSize = 4096;

/// The numbers of the pages of `bytes` whose b-tree page type is `type` (13 = table leaf,
/// 10 = index leaf).
std::vector<size_t> pagesOfType(const std::string& bytes, char type) {
  std::vector<size_t> pages;
  // Starts at page 2, because page 1 begins with the 100-byte file header and not with a page
  // type.
  for (size_t page = 2; page * kPageSize <= bytes.size(); ++page)
    if (bytes[(page - 1) * kPageSize] == type) pages.push_back(page);
  return pages;
}

TEST_F(SqlitePreferenceStoreTest, ADamagedSaveIsMovedAsideWithEveryRowThatCanBeReadCarriedOver) {
  constexpr int kRows = 300;
  struct Case {
    const char* name;
    // Damages the file's bytes; returns the keys that can no longer be read.
    std::function<std::vector<std::string>(std::string&)> damage;
  };
  const Case cases[] = {
      {"the key index points one entry at the wrong row",
       [](std::string& bytes) {
         // An index entry is the key's text followed by its rowid: "Key20" then 20.
         for (size_t page : pagesOfType(bytes, 10)) {
           // '\x14' is 20, the rowid. The search itself does not stop at the end of the page, so
           // the next line checks that the match lies inside it.
           size_t at = bytes.find(std::string("Key20\x14"), (page - 1) * kPageSize);
           if (at != std::string::npos && at < page * kPageSize) {
             // The byte after the five characters of "Key20" is the rowid; it changes from 20 to
             // 21. The rows themselves are untouched, so the list of lost keys is empty.
             bytes[at + 5] = '\x15';
             return std::vector<std::string>{};
           }
         }
         ADD_FAILURE() << "no index entry for Key20";
         return std::vector<std::string>{};
       }},
      {"a page of rows is overwritten",
       [](std::string& bytes) {
         std::vector<size_t> leaves = pagesOfType(bytes, 13);
         if (leaves.size() < 3) {
           ADD_FAILURE() << "too few pages of rows";
           return std::vector<std::string>{};
         }
         // With at least three leaves the middle one is neither the first nor the last, so there
         // are rows on both sides for the recovery to reach.
         size_t page = leaves[leaves.size() / 2];
         // The rows of that page are the ones whose keys appear in it.
         std::vector<std::string> lost;
         std::string_view text(bytes.data() + (page - 1) * kPageSize, kPageSize);
         for (int i = 1; i <= kRows; ++i) {
           std::string key = fmt::format("Key{}", i);
           // A key is followed in its cell by its kind, 'string'. A search for "Key12" therefore
           // passes over "Key120string" and stops at "Key12string".
           size_t at = text.find(key);
           // "Key1" also begins "Key10"; a key's own cell has its text right after its type.
           while (at != std::string::npos && at + key.size() < text.size() &&
                  std::isdigit(static_cast<unsigned char>(text[at + key.size()])))
             at = text.find(key, at + 1);
           if (at != std::string::npos) lost.push_back(key);
         }
         std::fill_n(bytes.begin() + static_cast<long>((page - 1) * kPageSize), kPageSize, '\x5a');
         return lost;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t_.logSink->clear();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    buildSave(file(), kRows);
    std::string bytes = readFile(file());
    const std::vector<std::string> lost = c.damage(bytes);
    // The damage functions report with ADD_FAILURE, which does not end the test, so it is ended
    // here before an undamaged save is tried.
    if (HasFailure()) return;
    writeFile(file(), bytes);
    // Proves that the damage took; without this a change that did nothing would look like a
    // perfect recovery.
    EXPECT_NE(sqlRows(file(), "PRAGMA integrity_check"), std::vector<std::string>{"ok"});

    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->writable());
    int carried = 0;
    for (int i = 1; i <= kRows; ++i) {
      std::string key = fmt::format("Key{}", i);
      bool gone = std::find(lost.begin(), lost.end(), key) != lost.end();
      // Works both ways: a readable key must be there, and a key from the overwritten page must
      // not appear from anywhere.
      EXPECT_EQ(store->hasKey(key), !gone) << key;
      if (!gone) {
        EXPECT_EQ(store->getString(key, ""), std::string(100, static_cast<char>('a' + i % 26)));
        ++carried;
      }
    }
    // A row takes at least 110 bytes of text, 4 for the key, 6 for its kind and 100 for the value,
    // so a page of 4096 bytes holds at most 37 rows.
    EXPECT_LT(lost.size(), 40u);
    ASSERT_EQ(lines(LogLevel::Error), 1u);
    const std::string line = t_.logSink->texts(LogLevel::Error).front();
    EXPECT_NE(line.find(".corrupt-"), std::string::npos) << line;
    // The message names the keys in text order, so Key10 comes straight after Key1 and before
    // Key2.
    EXPECT_NE(line.find(fmt::format("with the {} values that could still be read: Key1, Key10,",
                                    carried)),
              std::string::npos)
        << line;
    // The fresh save holds them, and is sound.
    store->setInt("TotalCash", 5);
    store.reset();
    EXPECT_EQ(sqlRows(file(), "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    // The one extra row is the TotalCash set just before.
    EXPECT_EQ(sqlRows(file(), "SELECT count(*) FROM prefs"),
              std::vector<std::string>{std::to_string(carried + 1)});
  }
}

TEST_F(SqlitePreferenceStoreTest, AWriteThatFindsTheSaveDamagedMovesItAsideAndSavesEverything) {
  // Enough keys that the index has many pages, and the one holding "Key20" is not among those
  // a write of another key touches.
  constexpr int kRows = 20'000;
  buildSave(file(), kRows);
  auto store = open();
  ASSERT_TRUE(store);
  // Enough written that the pages read on opening have left the store's cache.
  store->setString("Big", std::string(6'000'000, 'b'));
  ASSERT_TRUE(store->writable());
  // The key index is damaged under the running game, in the file and in its -wal.
  std::string bytes = readFile(file());
  // Type 10 pages are the leaves of the key index and type 2 its inner pages; both are taken so
  // that no way through the index is left intact.
  std::vector<size_t> index = pagesOfType(bytes, 10);
  for (size_t page : pagesOfType(bytes, 2))
    index.push_back(page);
  ASSERT_FALSE(index.empty());
  for (size_t page : index)
    std::fill_n(bytes.begin() + static_cast<long>((page - 1) * kPageSize), kPageSize, '\x5a');
  // The file is rewritten in place and not replaced, so the handle the store already holds sees
  // the damaged bytes.
  writeFile(file(), bytes);
  const fs::path wal = fs::path(file()) += "-wal";
  if (fs::exists(wal)) {
    std::string frames = readFile(wal);
    // A -wal is a 32-byte header followed by frames, each a 24-byte header and one page. The first
    // frame starts at 32 and the second at 32 + 24 + 4096 = 4152.
    for (size_t at = 32; at + 24 + kPageSize <= frames.size(); at += 24 + kPageSize) {
      auto byte = [&](size_t i) {
        // Goes through unsigned char because a plain char of 0x80 or more could turn negative and
        // spoil the page number.
        return static_cast<uint32_t>(static_cast<unsigned char>(frames[at + i]));
      };
      // The first four bytes of a frame header are the page number, highest byte first. A newer
      // copy of a page in the -wal is used in place of the file's, so index pages are damaged here
      // as well.
      size_t page = (byte(0) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3);
      if (std::find(index.begin(), index.end(), page) != index.end())
        std::fill_n(frames.begin() + static_cast<long>(at + 24), kPageSize, '\x5a');
    }
    writeFile(wal, frames);
  }
  t_.logSink->clear();

  // Saving this key needs its index entry, so this write is the one that runs into the damage.
  store->setInt("Key20", 20);
  EXPECT_TRUE(store->writable());
  ASSERT_EQ(lines(LogLevel::Error), 1u);
  const std::string line = t_.logSink->texts(LogLevel::Error).front();
  EXPECT_NE(line.find("damaged while saving"), std::string::npos) << line;
  EXPECT_NE(line.find(".corrupt-"), std::string::npos) << line;
  store->setInt("TotalCash", 7);
  store.reset();

  store = open();
  ASSERT_TRUE(store);
  EXPECT_EQ(lines(LogLevel::Error), 1u) << "the fresh save is sound";
  EXPECT_EQ(store->getInt("Key20", 0), 20);
  EXPECT_EQ(store->getInt("TotalCash", 0), 7);
  // Never read or set by the test before, so it shows that all the values were saved and not just
  // the changed ones. Row 1 was built from 'a' + 1, which is 'b'.
  EXPECT_EQ(store->getString("Key1", ""), std::string(100, 'b'));
  EXPECT_EQ(store->getString("Big", "").size(), 6'000'000u);
}

TEST_F(SqlitePreferenceStoreTest, RefusesASecondGameOnTheSameSaveByWhateverName) {
  auto first = open();
  ASSERT_TRUE(first);
  first->setInt("TotalCash", 5);
  fs::create_directories(dir_ / "elsewhere");
  const fs::path symlinked = dir_ / "elsewhere" / "symlinked.sqlite3";
  // A hard link is a second name of the same file and cannot be resolved to the first by following
  // paths, so the lock has to belong to the file and not to its name.
  const fs::path hardLinked = dir_ / "elsewhere" / "hard-linked.sqlite3";
  fs::create_symlink(file(), symlinked);
  fs::create_hard_link(file(), hardLinked);

  for (const fs::path& name : {file(), symlinked, hardLinked, dir_ / "." / "prefs.sqlite3"}) {
    SCOPED_TRACE(name);
    auto second = SqlitePreferenceStore::open(name);
    EXPECT_FALSE(second.store);
    // The error starts with the path as the caller gave it, not with the name the first store
    // used.
    EXPECT_EQ(second.error.rfind(name.string() + ": ", 0), 0u) << second.error;
    EXPECT_NE(second.error.find("in use by another running game"), std::string::npos)
        << second.error;
  }
  // The refused attempts must leave the first store working, for reads here and for a write below.
  EXPECT_EQ(first->getInt("TotalCash", 0), 5);
  first->setInt("TotalCash", 6);
  EXPECT_TRUE(first->writable());

  first.reset();
  // Once the first store is closed, the name that was refused opens, and it shows the value
  // written after the refusals.
  auto third = open(hardLinked);
  ASSERT_TRUE(third);
  EXPECT_EQ(third->getInt("TotalCash", 0), 6);
  // No lock file is left beside the save.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"elsewhere", "prefs.sqlite3"}));
}

TEST_F(SqlitePreferenceStoreTest, RefusesASaveThatCannotBeOpenedToLockIt) {
  // Runs in a child because dropped capabilities cannot be taken back, and the rest of the tests
  // would have to run without them.
  std::string report = reportFromChild([&]() -> std::string {
    if (!dropFileOverrides()) return "skip";
    writeFile(file(), "");
    // With no mode bits at all even the owner is refused, once the override powers are gone.
    fs::permissions(file(), fs::perms::none);
    auto result = SqlitePreferenceStore::open(file());
    return result.store ? "opened" : result.error;
  });
  // The skip has to happen in the parent; in the child it would never reach the test runner.
  if (report == "skip") GTEST_SKIP() << "cannot give up the powers that override file modes";
  EXPECT_EQ(report, file().string() + ": cannot open the save to lock it: Permission denied");
}

TEST_F(SqlitePreferenceStoreTest, FailsToOpenWhereNoFolderCanBeMade) {
  // A plain file stands where a folder is needed, so nothing can be created below it, not even by
  // root.
  writeFile(dir_ / "plain-file", "x");
  auto result = SqlitePreferenceStore::open(dir_ / "plain-file" / "fernflight" / "prefs.sqlite3");
  EXPECT_FALSE(result.store);
  EXPECT_NE(result.error.find((dir_ / "plain-file" / "fernflight").string()), std::string::npos)
      << result.error;
}

TEST_F(SqlitePreferenceStoreTest, RunsOnMemoryInAReadOnlyFolder) {
  {
    auto store = open();
    ASSERT_TRUE(store);
    store->setInt("TotalCash", 12345);
    store->setString("DefaultVibration", "NO");
  }
  const std::string saved = readFile(file());
  // The writable file is tried as well because the folder still allows no new files, so no -wal
  // can be made beside the save.
  for (auto fileMode : {fs::perms::owner_read, fs::perms::owner_read | fs::perms::owner_write}) {
    SCOPED_TRACE(fileMode == fs::perms::owner_read ? "read-only file" : "writable file");
    fs::permissions(file(), fileMode);
    // Read and execute let files in the folder be found and opened, but none be created, renamed
    // or removed.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    std::string report = reportFromChild([&]() -> std::string {
      if (!dropFileOverrides()) return "skip";
      auto result = SqlitePreferenceStore::open(file());
      if (!result.store) return "refused: " + result.error;
      auto& store = *result.store;
      std::string out =
          fmt::format("writable={} cash={} vibration={} errors={}", store.writable(),
                      store.getInt("TotalCash", 0), store.getString("DefaultVibration", "YES"),
                      lines(LogLevel::Error));
      // These sets change memory alone: the values read back at once, while the error count has to
      // stay at 1 and not grow with each write.
      store.setInt("TotalCash", 7);
      store.setInt("Mission_3", 1);
      return out + fmt::format("; after two sets: writable={} cash={} mission={} errors={}",
                               store.writable(), store.getInt("TotalCash", 0),
                               store.getInt("Mission_3", 0), lines(LogLevel::Error));
    });
    // Put back before the skip and the checks, so that the next round can change the file's mode
    // and the cleanup can delete it.
    fs::permissions(dir_, fs::perms::owner_all);
    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
    if (report == "skip") GTEST_SKIP() << "cannot give up the powers that override file modes";
    EXPECT_EQ(report,
              "writable=false cash=12345 vibration=NO errors=1; "
              "after two sets: writable=false cash=7 mission=1 errors=1");
    // Byte for byte the same, so running on memory left the save alone.
    EXPECT_EQ(readFile(file()), saved);
  }
}

TEST_F(SqlitePreferenceStoreTest, RunsOnMemoryWhileTheDiskIsFullAndCatchesUpAfter) {
  // The child may not grow any file past its size at the moment of the limit, which is what a
  // full disk looks like to the store.
  std::string report = reportFromChild([&]() -> std::string {
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Once it is
    // ignored, the write fails with an error the store can handle.
    signal(SIGXFSZ, SIG_IGN);
    rlimit unlimited{};
    getrlimit(RLIMIT_FSIZE, &unlimited);
    // The limit applies to each file by itself, so it is set to the larger of the save and its
    // -wal, the files that exist at that moment.
    const auto fill = [&] {
      uintmax_t largest = 0;
      for (const char* suffix : {"", "-wal"}) {
        std::error_code ec;
        uintmax_t size = fs::file_size(fs::path(file()) += suffix, ec);
        // When file_size fails it returns the largest possible number, which would win the max and
        // lift the limit, so a missing -wal is passed over.
        if (!ec) largest = std::max(largest, size);
      }
      rlimit full = unlimited;
      // Only the soft limit is lowered. The hard one stays as it was, which is what allows the
      // limit to be raised again later.
      full.rlim_cur = static_cast<rlim_t>(largest);
      setrlimit(RLIMIT_FSIZE, &full);
    };
    std::string out;
    {
      auto result = SqlitePreferenceStore::open(file());
      if (!result.store) return "refused: " + result.error;
      auto& store = *result.store;
      store.setInt("TotalCash", 100);
      fill();
      // 100,000 characters cannot fit under the limit, so this is the set that sends the store to
      // memory.
      store.setString("Big", std::string(100'000, 'b'));
      store.setInt("TotalCash", 200);
      store.setInt("Mission_1", 1);
      // Set and deleted while nothing could be written; the key must not turn up in the file when
      // the store catches up.
      store.deleteKey("Mission_1");
      out += fmt::format("full: writable={} cash={} errors={}", store.writable(),
                         store.getInt("TotalCash", 0), lines(LogLevel::Error));
      setrlimit(RLIMIT_FSIZE, &unlimited);
      // The next set after space is free again brings the file up to date with everything held in
      // memory, and says so in one Info line.
      store.setInt("Mission_2", 1);
      out += fmt::format("; free: writable={} errors={} infos={}", store.writable(),
                         lines(LogLevel::Error), linesWith(LogLevel::Info, "written again"));
      fill();
      // The store had recovered in between, so a second full disk is news and gets its own error
      // line, the second in all.
      store.setString("Big", std::string(200'000, 'c'));
      out += fmt::format("; full again: errors={}", lines(LogLevel::Error));
      // No set follows, so it is the closing of the store at the end of this block that has to
      // write the 200,000 characters.
      setrlimit(RLIMIT_FSIZE, &unlimited);
    }
    auto result = SqlitePreferenceStore::open(file());
    if (!result.store) return out + "; reopen refused: " + result.error;
    auto& store = *result.store;
    return out + fmt::format("; reopened: cash={} big={} mission1={} mission2={}",
                             store.getInt("TotalCash", 0), store.getString("Big", "").size(),
                             store.hasKey("Mission_1"), store.getInt("Mission_2", 0));
  });
  EXPECT_EQ(report,
            "full: writable=false cash=200 errors=1; free: writable=true errors=1 infos=1; "
            "full again: errors=2; reopened: cash=200 big=200000 mission1=false mission2=1");
}

TEST(SqlitePreferenceStorePath, FollowsTheEnvironment) {
  struct Variable {
    const char* name;
    std::optional<std::string> saved;
  };
  // The real values are kept here and put back at the end, since the environment is shared with
  // the tests that run after this one.
  Variable variables[] = {{"FERNFLIGHT_PREFS", {}}, {"XDG_DATA_HOME", {}}, {"HOME", {}}};
  for (auto& v : variables)
    if (const char* value = std::getenv(v.name)) v.saved = value;

  struct Case {
    const char* prefs;
    const char* dataHome;
    const char* home;
    const char* expected;
  };
  // FERNFLIGHT_PREFS names the file itself and comes first, then XDG_DATA_HOME, then HOME. An
  // empty value counts as unset, and a relative XDG_DATA_HOME is passed over in favour of HOME.
  const Case cases[] = {
      {"/saves/mine.sqlite3", "/data", "/home/pilot", "/saves/mine.sqlite3"},
      {nullptr, "/data", "/home/pilot", "/data/fernflight/prefs.sqlite3"},
      {"", "/data", "/home/pilot", "/data/fernflight/prefs.sqlite3"},
      {nullptr, nullptr, "/home/pilot", "/home/pilot/.local/share/fernflight/prefs.sqlite3"},
      {nullptr, "", "/home/pilot", "/home/pilot/.local/share/fernflight/prefs.sqlite3"},
      {nullptr, "relative/data", "/home/pilot",
       "/home/pilot/.local/share/fernflight/prefs.sqlite3"},
  };
  // A null removes the variable while "" sets it to nothing, two states the cases above need to
  // tell apart.
  const auto put = [](const char* name, const char* value) {
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  };
  for (const auto& c : cases) {
    put("FERNFLIGHT_PREFS", c.prefs);
    put("XDG_DATA_HOME", c.dataHome);
    put("HOME", c.home);
    EXPECT_EQ(SqlitePreferenceStore::defaultPath(), fs::path(c.expected))
        << "FERNFLIGHT_PREFS=" << (c.prefs ? c.prefs : "(unset)")
        << " XDG_DATA_HOME=" << (c.dataHome ? c.dataHome : "(unset)");
  }
  // A variable that was not set at the start is removed again, not left empty.
  for (auto& v : variables)
    put(v.name, v.saved ? v.saved->c_str() : nullptr);
}

}  // namespace
