#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "SaveFixture.h"

using testing_support::SaveFixture;

namespace {

class Cli : public SaveFixture {};

TEST_F(Cli, ABadCommandLineExitsTwoWithOneLine) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"status", "--bogus"},
      {"status", "--prefs"},
      {"status", "--json=maybe"},
      {"reset", "--yes", "extra"},
      {"take-off"},
  };
  for (const auto& args : cases) {
    std::string shown;
    for (const auto& a : args)
      shown += a + " ";
    auto run = fernflight(args);
    EXPECT_EQ(run.status, 2) << shown;
    EXPECT_EQ(run.errLines().size(), 1u) << shown << "\n" << run.err;
    EXPECT_EQ(run.out, "") << shown;
  }
}

TEST_F(Cli, AnUnusableSaveExitsTwoNamingItAndIsLeftAsItIs) {
  std::string notASave = (folder.path() / "notes.txt").string();
  std::ofstream(notASave) << "not a save\n";
  std::string aFolder = folder.path().string();
  for (const std::string& file : {notASave, aFolder}) {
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
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"notes.txt"});
  std::ifstream in(notASave);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "not a save\n");
}

TEST_F(Cli, HelpExitsZero) {
  for (std::vector<std::string> args :
       {std::vector<std::string>{"--help"}, std::vector<std::string>{"status", "--help"}}) {
    auto run = fernflight(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Usage"), std::string::npos) << run.out;
  }
}

}  // namespace
