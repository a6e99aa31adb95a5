/*
 * Starts a program without a shell, waits for it and hands back its exit status and what it wrote.
 * runProgram sends both output streams to files in a TempFolder and reads them once the child has
 * ended; that folder goes when the function returns. runSqlite is built on it and turns a failing
 * exit into an exception.
 */
#include "RunProgram.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

extern char** environ;

namespace testing_support {
namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The names with "=" match one variable exactly, so "LANG=" leaves LANGUAGE to its own entry,
// while "LC_" takes the whole family, such as LC_TIME.
bool dropped(std::string_view entry) {
  for (std::string_view name :
       {"LANG=", "LANGUAGE=", "LC_", "FERNFLIGHT_PREFS=", "XDG_DATA_HOME="}) {
    if (entry.substr(0, name.size()) == name) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> ProgramRun::errLines() const {
  std::vector<std::string> lines;
  std::istringstream in(err);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& env,
                      const std::function<void(int pid)>& whileRunning) {
  TempFolder capture;
  std::string outFile = (capture.path() / "out").string();
  std::string errFile = (capture.path() / "err").string();

  std::vector<std::string> envStrings;
  for (char** e = environ; *e; ++e) {
    if (!dropped(*e)) envStrings.emplace_back(*e);
  }
  envStrings.emplace_back("LC_ALL=C");
  envStrings.insert(envStrings.end(), env.begin(), env.end());

  // By convention argv[0] is the program itself. The casts are there because posix_spawn takes
  // char* pointers, though it does not change the strings.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // These pointers lead into envStrings, so nothing may be added to it from here on: growing the
  // vector could move the strings.
  std::vector<char*> envp;
  for (std::string& e : envStrings)
    envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // A child that reads standard input meets the end of the file at once and cannot hang waiting
  // for a key.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // Files, unlike pipes, do not fill up, so a child with much to say cannot block while the parent
  // waits for it.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  // Returns the error number instead of setting errno. The program is given as a path; PATH is not
  // searched.
  int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + program);
  // Until waitpid collects it, a child that has already ended keeps its process id, so the
  // callback cannot signal an unrelated process.
  if (whileRunning) whileRunning(pid);

  int wait = 0;
  // A signal to the test process may interrupt the wait, which then starts again; otherwise the
  // status would be read too early.
  while (waitpid(pid, &wait, 0) < 0 && errno == EINTR) {
  }
  ProgramRun run;
  run.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
  run.out = readFile(outFile);
  run.err = readFile(errFile);
  return run;
}

std::string runSqlite(const std::filesystem::path& file, const std::string& sql) {
  ProgramRun run = runProgram("/usr/bin/sqlite3", {file.string(), sql});
  if (run.status != 0)
    throw std::runtime_error("sqlite3 failed (exit status " + std::to_string(run.status) +
                             ", -1 when killed by a signal): " + run.err + run.out);
  return run.out;
}

TempFolder::TempFolder() {
  // mkdtemp replaces the six X characters in place, so the string must be writable and holds the
  // real name afterwards.
  std::string pattern =
      (std::filesystem::temp_directory_path() / "fernflight-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // The overload with an error code does not throw on a failed removal; an exception leaving a
  // destructor would end the test program.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> TempFolder::entries() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator promises no order, so sorting makes results comparable between runs.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace testing_support
