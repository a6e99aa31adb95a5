/*
 * Checks that fitToColumns shortens a UTF-8 line to fewer characters than the terminal has
 * columns, marks the cut with an ellipsis and never leaves a broken character. Two helpers judge
 * the result independently of the code under test: one counts characters, the other validates the
 * byte sequences.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "apps/fernflight/TerminalLine.h"

namespace app {
namespace {

// Counts the bytes that are not of the form 10xxxxxx, which is one per character: "é" has two
// bytes and "…" three, and each counts as 1.
int characters(const std::string& s) {
  int n = 0;
  for (char c : s)
    n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

bool wholeCharacters(const std::string& s) {
  // Every lead byte is followed by as many continuation bytes as it announces.
  for (size_t i = 0; i < s.size();) {
    auto lead = static_cast<unsigned char>(s[i]);
    // A stray continuation byte, 0x80 to 0xBF, gets length 0 and is refused on the next line,
    // which also keeps the loop from standing still.
    size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || i + length > s.size()) return false;
    for (size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

TEST(TerminalLineTest, FitsOneRowCutAtASpace) {
  const std::string progress =
      "00:12  speed  41.0  altitude  120.5  checkpoint 2 of 9  Fly through the rings and land "
      "on the runway";
  struct Case {
    const char* name;
    std::string line;
    int columns;
    std::string fitted;
  };
  const Case cases[] = {
      {"short line at 80 is kept", "splash…", 80, "splash…"},
      {"a line one short of the width is kept", std::string(79, 'x'), 80, std::string(79, 'x')},
      {"the last column stays free", std::string(80, 'x'), 80, std::string(78, 'x') + "…"},
      {"long instruction at 80", progress, 80,
       "00:12  speed  41.0  altitude  120.5  checkpoint 2 of 9  Fly through the rings…"},
      {"long instruction at 40", progress, 40, "00:12  speed  41.0  altitude  120.5…"},
      {"accented words cut between words", "Überfliege die Brücke über dem Fluss", 20,
       "Überfliege die…"},
      {"a word with no space is cut between characters", "ééééééééééé", 6, "éééé…"},
      {"no room at all", "splash", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string fitted = fitToColumns(c.line, c.columns);
    EXPECT_EQ(fitted, c.fitted);
    // Strictly less, since the last column stays free: "éééé…" is 5 characters for 6 columns.
    EXPECT_LT(characters(fitted), std::max(c.columns, 1));
    EXPECT_TRUE(wholeCharacters(fitted));
  }
}

TEST(TerminalLineTest, ThreeAndFourByteCharactersAreNeverSplit) {
  // Each width lands the cut at a different byte of the characters.
  const std::string line = "✈✈✈✈🛬🛬🛬🛬✈🛬✈🛬";
  // Starts at 2, where a single character is the most that may come back.
  for (int columns = 2; columns < 14; ++columns) {
    SCOPED_TRACE(columns);
    std::string fitted = fitToColumns(line, columns);
    EXPECT_TRUE(wholeCharacters(fitted));
    EXPECT_LT(characters(fitted), columns);
  }
}

}  // namespace
}  // namespace app
