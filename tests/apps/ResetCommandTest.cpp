#include <gtest/gtest.h>

#include <string>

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
  EXPECT_EQ(rows(), "");
}

TEST_F(ResetCommand, OnAMissingSaveCreatesNothing) {
  auto run = fernflight({"reset", "--yes", "--prefs", save});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(folder.entries().empty());
}

}  // namespace
