/*
 * Runs the reset command on a save in the test's own folder and compares the table's rows before
 * and after. Without --yes, or when the file cannot be written, the rows must stay the same and
 * the exit status is 2. With --yes they go, and a save that does not exist is not created.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "SaveFixture.h"

using testing_support::SaveFixture;

namespace {

class ResetCommand : public SaveFixture {};

TEST_F(ResetCommand, AsksForYesAndChangesNothingWithoutIt) {
  writeSave("('TotalCash', 'int', 5000), ('Mission_1', 'int', 1)");
  std::string before = rows();

  auto run = fernflight({"reset", "--prefs", save});
  EXPECT_EQ(run.status, 2);
  ASSERT_EQ(run.errLines().size(), 1u) << run.err;
  EXPECT_NE(run.err.find("--yes"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(save), std::string::npos) << run.err;
  EXPECT_EQ(rows(), before);
}

TEST_F(ResetCommand, WithYesDeletesAllSavedProgress) {
  writeSave("('TotalCash', 'int', 5000), ('Mission_1', 'int', 1), ('Timestamp', 'string', '5')");
  auto run = fernflight({"reset", "--prefs", save, "--yes"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The query throws if the table is gone, so this also shows that reset empties the table and
  // keeps it.
  EXPECT_EQ(rows(), "");
}

TEST_F(ResetCommand, OnAMissingSaveCreatesNothing) {
  auto run = fernflight({"reset", "--yes", "--prefs", save});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(folder.entries().empty());
}

TEST_F(ResetCommand, ASaveItCannotWriteIsOneLineAndKeepsItsProgress) {
  writeSave("('TotalCash', 'int', 5000), ('Mission_1', 'int', 1)");
  std::string before = rows();
  // In a folder that cannot be written, the save opens read-only.
  std::string program = FERNFLIGHT_BINARY;
  std::vector<std::string> args = {"reset", "--yes", "--prefs", save};
  // Permission bits do not hold root back, so the read-only folder below would have no effect on
  // it.
  if (geteuid() == 0) {
    // Root writes anywhere: the command runs as nobody, who owns the save but not the folder.
    if (access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "needs setpriv to leave root";
    // The save was made by root, and without this the new user would be stopped by the file
    // itself, which is not the case under test.
    ASSERT_EQ(chown(save.c_str(), 65534, 65534), 0);
    // setpriv takes its own options first and then the command, so the line becomes setpriv, three
    // options, the binary, reset --yes and the rest.
    args.insert(args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", program});
    program = "/usr/bin/setpriv";
  }
  // Takes away the right to create files here, but leaves reading and entering to other users;
  // mkdtemp makes the folder for its owner alone, which would keep nobody out.
  ASSERT_EQ(chmod(folder.path().c_str(), 0555), 0);
  auto run = testing_support::runProgram(program, args);
  // Put back before the checks, since a failed ASSERT leaves the test at once and TempFolder could
  // not delete the save from a read-only folder.
  chmod(folder.path().c_str(), 0755);

  EXPECT_EQ(run.status, 2) << run.err;
  ASSERT_EQ(run.errLines().size(), 1u) << run.err;
  EXPECT_NE(run.err.find("fernflight reset: could not write \"" + save + "\""), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("its progress is kept"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(rows(), before);
}

}  // namespace
