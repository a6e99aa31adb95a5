/*
 * Pins the contents of the MissionData tables, which hold a title, a briefing and a reward for
 * each of sixteen missions, indexed from 0. The tests read the tables directly, without an engine
 * or a scene. Reordering entries or retyping a quote or a line break therefore shows up here. The
 * text checks compare raw bytes, so a lookalike character does not pass.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "game/missions/MissionData.h"

using game::MissionData;

namespace {

// Steps one byte past each hit, so overlapping matches count too: "aa" is found twice in "aaa".
size_t Count(std::string_view text, std::string_view part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1))
    ++n;
  return n;
}

TEST(MissionData, SixteenMissionsPayingSeventyThousandFiveHundred) {
  ASSERT_EQ(MissionData::MissionHeader.size(), 16u);
  ASSERT_EQ(MissionData::MissionInfo.size(), 16u);
  ASSERT_EQ(MissionData::MissionReward.size(), 16u);
  EXPECT_EQ(
      std::accumulate(MissionData::MissionReward.begin(), MissionData::MissionReward.end(), 0),
      70500);
  EXPECT_EQ(MissionData::MissionReward[0], 1000);
  EXPECT_EQ(MissionData::MissionReward[1], 1000);
  EXPECT_EQ(MissionData::MissionReward[2], 1000);
  EXPECT_EQ(MissionData::MissionReward[15], 10000);
}

TEST(MissionData, TwoRescueMissionsAreToldApartByNumberOnly) {
  EXPECT_EQ(MissionData::MissionHeader[7], "Rescue");
  EXPECT_EQ(MissionData::MissionHeader[12], "Rescue");
  EXPECT_NE(MissionData::MissionInfo[7], MissionData::MissionInfo[12]);
}

TEST(MissionData, WingPointsBreaksItsLineWithABareCarriageReturn) {
  EXPECT_EQ(MissionData::MissionInfo[2],
            "Fly through the targets to break them and get the wing points\x0D"
            "inside.");
  // Index 2 is skipped because it holds the one permitted break, checked in full above.
  for (size_t i = 0; i < 16; ++i) {
    if (i == 2) continue;
    EXPECT_EQ(MissionData::MissionInfo[i].find_first_of("\r\n"), std::string_view::npos) << i;
  }
}

TEST(MissionData, ApostrophesAreTypographic) {
  const std::string_view kRightQuote = "\xE2\x80\x99";  // U+2019 in UTF-8
  // Entries not set below stay 0, so a typographic quote added to another briefing fails as well.
  size_t expected[16] = {};
  expected[7] = expected[8] = expected[9] = expected[12] = 1;
  expected[15] = 2;
  for (size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(Count(MissionData::MissionInfo[i], kRightQuote), expected[i]) << i;
    EXPECT_EQ(Count(MissionData::MissionInfo[i], "'"), 0u) << i;
    EXPECT_EQ(Count(MissionData::MissionHeader[i], "'"), 0u) << i;
  }
  EXPECT_EQ(MissionData::MissionInfo[8],
            "Help a carrier that\xE2\x80\x99s surrounded by rocks and out of fuel");
}

}  // namespace
