/*
 * Runs the `fernflight` program with various arguments and checks its exit status, standard output
 * and standard error. Refusals must give status 2, a single line of error and no output, while
 * help and version requests must give status 0. The tests get a folder and the means to run the
 * program from `SaveFixture`, and use a text file in that folder as a save that can't be read.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "SaveFixture.h"

using testing_support::SaveFixture;

namespace {

class Cli : public SaveFixture {};

// Every refusal is one line on standard error, "fernflight <command>: <what>", and nothing on
// standard output.
TEST_F(Cli, EachRefusalExitsTwoWithOneLineInOneGrammar) {
  // The temporary stream closes at the end of the statement, so the text is on disk before any
  // program runs.
  std::ofstream(folder.path() / "notes.txt") << "not a save\n";
  std::string notASave = (folder.path() / "notes.txt").string();
  struct Case {
    std::vector<std::string> args;
    std::string firstLine;  // the start of the one line
  };
  // Some rows have two faults and so fix which is reported first: with an unusable save, `reset`
  // without `--yes` still answers about the deletion, and `fly --aircraft 11` about the aircraft.
  // Others fix when a suggestion is made: "stauts" is close enough to a command to get one,
  // "take-off" is not.
  const Case cases[] = {
      {{"stauts"}, "fernflight: \"stauts\" is not a command; did you mean status?"},
      {{"take-off"}, "fernflight: \"take-off\" is not a command (see fernflight --help)"},
      {{"help", "fyl"}, "fernflight: \"fyl\" is not a command; did you mean fly?"},
      {{"-x"}, "fernflight: unknown option -x"},
      {{"--verison"}, "fernflight: unknown option --verison; did you mean --version?"},
      {{"status", "--bogus"}, "fernflight status: unknown option --bogus (see fernflight status"},
      {{"status", "--jsn"}, "fernflight status: unknown option --jsn; did you mean --json?"},
      {{"fly", "--mision=3"}, "fernflight fly: unknown option --mision; did you mean --mission?"},
      {{"status", "--prefs"}, "fernflight status: --prefs"},
      {{"status", "--json=maybe"}, "fernflight status: "},
      {{"reset", "--yes", "extra"}, "fernflight reset: unexpected argument \"extra\""},
      {{"reset", "--prefs", notASave}, "fernflight reset: this deletes all saved progress"},
      {{"lab", "--aircraft", "-1"}, "fernflight lab: --aircraft: \"-1\" is not a whole number"},
      {{"lab", "--aircraft", "99"}, "fernflight lab: --aircraft 99: "},
      {{"fly", "--ads", "sometimes"}, "fernflight fly: --ads: sometimes not in {fill,nofill}"},
      {{"fly", "--mission", "17"}, "fernflight fly: --mission 17: expected a mission index"},
      {{"fly", "--mission", "two"}, "fernflight fly: --mission two: expected a mission index"},
      {{"fly", "--aircraft", "11", "--prefs", notASave}, "fernflight fly: --aircraft 11: "},
      {{"fly", "--prefs", notASave}, "fernflight fly: \"" + notASave + "\" is not a save file"},
      {{"status", "--prefs", notASave},
       "fernflight status: \"" + notASave + "\" is not a save file"},
      {{"play", "--size", "12"}, "fernflight play: --size 12: expected WIDTHxHEIGHT"},
      {{"play", "--mission", "17"}, "fernflight play: --mission 17: expected a mission index"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const auto& a : c.args)
      shown += a + " ";
    auto run = fernflight(c.args);
    EXPECT_EQ(run.status, 2) << shown;
    // An assertion, not an expectation, because the next line reads element 0, which must exist.
    ASSERT_EQ(run.errLines().size(), 1u) << shown << "\n" << run.err;
    // Compares only as much of the line as the case spells out. A line shorter than that makes
    // `substr` return less, which fails the comparison without throwing.
    EXPECT_EQ(run.errLines()[0].substr(0, c.firstLine.size()), c.firstLine) << shown;
    EXPECT_EQ(run.out, "") << shown;
  }
}

TEST_F(Cli, UsageAndVersionExitZero) {
  // No arguments at all count as a request for help, not as a mistake.
  for (std::vector<std::string> args :
       {std::vector<std::string>{}, std::vector<std::string>{"help"},
        std::vector<std::string>{"--help"}}) {
    auto run = fernflight(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    for (const char* part : {"Usage: fernflight", "status", "fly", "FERNFLIGHT_PREFS",
                             "FERNFLIGHT_DATA", "XDG_DATA_HOME", "Exit status"})
      EXPECT_NE(run.out.find(part), std::string::npos) << part << " in\n" << run.out;
  }
  auto version = fernflight({"--version"});
  EXPECT_EQ(version.status, 0);
  // The 11 characters are the 10 of the program's name and the space before the version.
  EXPECT_EQ(version.out.substr(0, 11), "fernflight ");
  // The first newline must also be the last character, so the output is exactly one line: in 15
  // characters it has to stand at index 14. Empty output would make both sides `npos`, but the
  // check above already fails on that.
  EXPECT_EQ(version.out.find('\n'), version.out.size() - 1) << version.out;

  auto fly = fernflight({"help", "fly"});
  EXPECT_EQ(fly.status, 0);
  EXPECT_NE(fly.out.find("Usage: fernflight fly"), std::string::npos) << fly.out;
  EXPECT_NE(fly.out.find("--ads fill|nofill=fill"), std::string::npos) << fly.out;
}

TEST_F(Cli, AnUnusableSaveExitsTwoNamingItAndIsLeftAsItIs) {
  std::string notASave = (folder.path() / "notes.txt").string();
  std::ofstream(notASave) << "not a save\n";
  std::string aFolder = folder.path().string();
  // Two kinds of unusable save: a file with the wrong content, and a folder where a file is
  // expected.
  for (const std::string& file : {notASave, aFolder}) {
    // `--yes` gets `reset` past its question about deleting, so here the state of the save itself
    // has to stop it. `--json` must not move the error to standard output.
    for (std::vector<std::string> args :
         {std::vector<std::string>{"status", "--prefs", file},
          std::vector<std::string>{"status", "--json", "--prefs", file},
          std::vector<std::string>{"reset", "--yes", "--prefs", file}}) {
      auto run = fernflight(args);
      EXPECT_EQ(run.status, 2) << args[0] << " " << file;
      ASSERT_EQ(run.errLines().size(), 1u) << run.err;
      EXPECT_NE(run.err.find(file), std::string::npos) << run.err;
      EXPECT_EQ(run.out, "");
    }
  }
  // The folder must still hold that one file, which rules out a backup, a temporary file or a new
  // save left behind; the text is then compared to show it was not rewritten.
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"notes.txt"});
  std::ifstream in(notASave);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "not a save\n");
}

TEST_F(Cli, CommandHelpExitsZero) {
  for (std::vector<std::string> args :
       {std::vector<std::string>{"--help"}, std::vector<std::string>{"status", "--help"}}) {
    auto run = fernflight(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Usage"), std::string::npos) << run.out;
  }
}

}  // namespace
