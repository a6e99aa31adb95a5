/*
 * Checks number formatting in two halves: reading a locale's separator and group sizes, and
 * applying them to an integer. LocaleDigitGrouping returns an empty optional for a locale the
 * machine lacks, so its result is tested before it is dereferenced.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "game/ui/NumberFormat.h"

using game::DigitGrouping;
using game::FormatThousands;
using game::LocaleDigitGrouping;

namespace {

TEST(NumberFormat, LocalesWithoutGroupingUseACommaEveryThreeDigits) {
  struct Case {
    int64_t value;
    const char* text;
  };
  // -999 shows that the sign does not count as a digit, or a comma would follow it. INT64_MIN has
  // no positive counterpart in 64 bits, so simply negating it would overflow.
  const Case cases[] = {{0, "0"},
                        {999, "999"},
                        {1000, "1,000"},
                        {70500, "70,500"},
                        {1234567, "1,234,567"},
                        {-1234, "-1,234"},
                        {-999, "-999"},
                        {INT64_MIN, "-9,223,372,036,854,775,808"}};
  for (const char* locale : {"C", "POSIX", "C.UTF-8"}) {
    std::optional<DigitGrouping> grouping = LocaleDigitGrouping(locale);
    ASSERT_TRUE(grouping) << locale;
    for (const Case& c : cases)
      EXPECT_EQ(FormatThousands(c.value, *grouping), c.text) << locale;
  }
}

TEST(NumberFormat, FollowsTheGroupingItIsGiven) {
  struct Case {
    DigitGrouping grouping;
    int64_t value;
    const char* text;
  };
  // Each byte of the grouping string is a group size, counted from the right, and the last size
  // repeats. With 3 then 2, 123456789 splits into 789, 56, 34 and 12. An empty string means no
  // grouping, so the comma default for the C locales comes from LocaleDigitGrouping, not from
  // FormatThousands.
  const Case cases[] = {
      // A separator of several bytes: the narrow no-break space some locales use.
      {{"\u202F", "\3"}, 1234567, "1\u202F234\u202F567"},
      {{".", "\3"}, 999, "999"},
      // Groups of three, then of two.
      {{",", "\3\2"}, 123456789, "12,34,56,789"},
      // CHAR_MAX ends grouping after the first group.
      {{",", std::string{'\3', CHAR_MAX}}, 1234567, "1234,567"},
      {{",", ""}, 1234567, "1234567"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatThousands(c.value, c.grouping), c.text) << c.text;
}

TEST(NumberFormat, ALocaleThatIsNotInstalledGivesNothing) {
  EXPECT_FALSE(LocaleDigitGrouping("xx_NOWHERE.UTF-8"));
}

// Runs only where the machine has one of these locales installed.
TEST(NumberFormat, ReadsTheSeparatorOfAnInstalledLocale) {
  struct Case {
    const char* locale;
    const char* text;
  };
  const Case cases[] = {{"de_DE.UTF-8", "1.234.567"},
                        {"de_DE.utf8", "1.234.567"},
                        {"it_IT.UTF-8", "1.234.567"},
                        {"en_US.UTF-8", "1,234,567"}};
  // Tells a pass from a run in which no locale was found, which is reported as skipped.
  bool tested = false;
  for (const Case& c : cases) {
    std::optional<DigitGrouping> grouping = LocaleDigitGrouping(c.locale);
    if (!grouping) continue;
    tested = true;
    EXPECT_EQ(FormatThousands(1234567, *grouping), c.text) << c.locale;
  }
  if (!tested) GTEST_SKIP() << "none of the locales is installed";
}

}  // namespace
