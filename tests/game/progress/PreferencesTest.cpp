/*
 * Checks the saved flags and counters of Preferences against the raw store beneath them. A test
 * writes on one side and reads on the other, with a setter followed by t.prefs or t.prefs followed
 * by a getter, so the stored spelling and the reading rules are both pinned. The accessors are
 * static and take no store, so a TestEngine must exist before the first call. Loops over several
 * keys or stored texts build a new one on each pass, which keeps values and log lines of one case
 * out of the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/progress/Preferences.h"
#include "support/TestEngine.h"

using engine::LogLevel;
using game::Preferences;
using testing_support::TestEngine;

namespace {

// Ties a key to its two accessors so that the flag tests run the same checks on every row of
// kFlags; another flag stored as text needs only a new row.
struct Flag {
  const char* key;
  std::function<void(bool)> set;
  std::function<bool()> get;
};
const Flag kFlags[] = {
    {"MissionsScreen", Preferences::SetMissionsScreen, Preferences::MissionsScreen},
    {"ShowInterstitial", Preferences::SetShowInterstitial, Preferences::ShowInterstitial},
};

TEST(Preferences, EmptyStoreReadsTheDefaults) {
  TestEngine t;
  EXPECT_FALSE(Preferences::MissionsScreen());
  EXPECT_FALSE(Preferences::ShowInterstitial());
  EXPECT_EQ(Preferences::LevelCompleteCounter(), 0);
  EXPECT_EQ(Preferences::DefaultRateCounter(), 0);
  // This default is 2 while the other two counters start at 0, so one shared fallback for all
  // counters would fail here.
  EXPECT_EQ(Preferences::RateUSCounter(), 2);
  EXPECT_TRUE(t.logSink->lines().empty());
}

TEST(Preferences, FlagsAreStoredAsTrueOrFalseText) {
  for (const Flag& flag : kFlags) {
    TestEngine t;
    flag.set(true);
    // The raw text is compared because the getter ignores case and could not show a change from
    // "True" to "true".
    EXPECT_EQ(t.prefs->getString(flag.key, ""), "True") << flag.key;
    EXPECT_TRUE(flag.get()) << flag.key;
    flag.set(false);
    EXPECT_EQ(t.prefs->getString(flag.key, ""), "False") << flag.key;
    EXPECT_FALSE(flag.get()) << flag.key;
  }
}

TEST(Preferences, FlagsReadInAnyCaseAndIgnoreSurroundingSpace) {
  struct Case {
    const char* stored;
    bool reads;
  };
  // Space is dropped at both ends and case is ignored: "\ttRuE\r\n" loses the tab and the line end
  // and then matches as "true".
  const Case cases[] = {{"True", true},
                        {"TRUE", true},
                        {"true", true},
                        {" true ", true},
                        {"\ttRuE\r\n", true},
                        {"False", false},
                        {"FALSE", false},
                        {"  false", false},
                        // White space beyond ASCII: no-break, ideographic, line and paragraph
                        // separators, narrow no-break.
                        {"\u00A0True\u00A0", true},
                        {"\u3000true", true},
                        {"TRUE\u2028", true},
                        {"\u2029 false\u202F", false},
                        {"\u2003\u3000False\u0085", false}};
  for (const Flag& flag : kFlags) {
    for (const Case& c : cases) {
      TestEngine t;
      // Written past the setter, which stores just the two spellings "True" and "False".
      t.prefs->setString(flag.key, c.stored);
      EXPECT_EQ(flag.get(), c.reads) << flag.key << " holding \"" << c.stored << "\"";
      // An unknown word also reads false, so for the false rows only the silent log proves that
      // the text was recognised.
      EXPECT_TRUE(t.logSink->lines().empty()) << c.stored;
    }
  }
}

TEST(Preferences, AFlagThatIsNeitherWordReadsFalseWithOneInfoLine) {
  // "true false" and "T rue" show that inner space is kept, and "True\xC2" ends in an incomplete
  // UTF-8 sequence, which must not be dropped as if it were space.
  for (const char* stored : {"yes", "1", "", "tru", "true false", "True!", "T rue",
                             // not white space: a zero-width space and a letter with an accent
                             "\u200BTrue", "Truè", "True\xC2"}) {
    for (const Flag& flag : kFlags) {
      TestEngine t;
      t.prefs->setString(flag.key, stored);
      EXPECT_FALSE(flag.get()) << flag.key << " holding \"" << stored << "\"";
      // Stops here if nothing was logged, as lines()[0] below needs an entry.
      ASSERT_EQ(t.logSink->lines().size(), 1u) << stored;
      EXPECT_EQ(t.logSink->lines()[0].level, LogLevel::Info);
      EXPECT_NE(t.logSink->lines()[0].text.find(flag.key), std::string::npos)
          << t.logSink->lines()[0].text;
    }
  }
}

TEST(Preferences, CountersLiveUnderTheirKeys) {
  struct Counter {
    const char* key;
    std::function<void(int)> set;
    std::function<int()> get;
  };
  const Counter counters[] = {
      {"LevelCompleteCounter", Preferences::SetLevelCompleteCounter,
       Preferences::LevelCompleteCounter},
      {"DefaultRateCounter", Preferences::SetDefaultRateCounter, Preferences::DefaultRateCounter},
      {"RateUSCounter", Preferences::SetRateUSCounter, Preferences::RateUSCounter},
  };
  for (const Counter& c : counters) {
    TestEngine t;
    c.set(9);
    EXPECT_EQ(t.prefs->getInt(c.key, -1), 9) << c.key;
    // A stored 0 must come back as 0; for RateUSCounter this tells a saved zero from a missing
    // key, which would read 2.
    t.prefs->setInt(c.key, 0);
    EXPECT_EQ(c.get(), 0) << c.key;
  }
}

TEST(Preferences, TrialFlagsAreOneOrZeroUnderTheCallersKey) {
  TestEngine t;
  EXPECT_FALSE(Preferences::TryVehGetBool("3"));

  Preferences::TryVehSetBool("3", true);
  EXPECT_EQ(t.prefs->getInt("3", -1), 1);
  EXPECT_TRUE(Preferences::TryVehGetBool("3"));
  EXPECT_FALSE(Preferences::TryVehGetBool("4"));

  Preferences::TryVehSetBool("3", false);
  // Switching off writes 0 and keeps the key; a removed key would give the fallback -1.
  EXPECT_EQ(t.prefs->getInt("3", -1), 0);
  EXPECT_FALSE(Preferences::TryVehGetBool("3"));

  // Only exactly 1 means on trial.
  t.prefs->setInt("3", 2);
  EXPECT_FALSE(Preferences::TryVehGetBool("3"));
}

}  // namespace
