/*
 * Checks how RichText reads tags: plain() drops those it knows, runs() turns them into styled
 * pieces of text, and parseColor() reads colour values. A Text uses the plain reading only while
 * its rich text is on. A tag that is malformed or unknown stays in the text as written.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

using engine::Color;
using engine::RichText;

namespace {

TEST(RichText, PlainReadingDropsTheTagsAndKeepsEverythingElse) {
  struct Case {
    const char* raw;
    const char* plain;
  };
  // A tag counts only when its name and value both fit: b takes no value, and size needs a number
  // above 0. In the last row only the b tag goes; the brackets around it are text.
  const Case cases[] = {
      {"VIDEO STARTING IN <color=Orange>3 SEC</color>", "VIDEO STARTING IN 3 SEC"},
      {"WATCH <color=orange>3 VIDEOS </color>TO UNLOCK THIS AIRCRAFT",
       "WATCH 3 VIDEOS TO UNLOCK THIS AIRCRAFT"},
      {"<COLOR=#FFA500CC>X</Color><b>2</b> <i>fast</i> <size=40>big</size>", "X2 fast big"},
      {"<color=\"red\">quoted</color>", "quoted"},
      {"", ""},
      {"a < b and c > d", "a < b and c > d"},
      {"<color=red", "<color=red"},                      // never closed
      {"<color=reddish>x</color>", "<color=reddish>x"},  // no such colour: shown as written
      {"<colour=red>x", "<colour=red>x"},                // no such tag
      {"<b=1>x<size=0>y<size=big>z", "<b=1>x<size=0>y<size=big>z"},
      {"</color>unopened", "unopened"},
      {"<<b>x>", "<x>"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RichText::plain(c.raw), c.plain) << c.raw;
}

TEST(RichText, RunsCarryTheStyleOfTheirTags) {
  const Color base = Color::white();
  const Color orange = Color::fromBytes(255, 165, 0);
  // Colours nest: closing the blue one returns to orange, so d is orange and bold, and closing
  // orange brings back the base.
  auto runs =
      RichText::runs("a<color=orange>b<color=#0000ff>c</color><b>d</b></color>e<i></i>f", base);
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0].text, "a");
  EXPECT_EQ(runs[0].color, base);
  EXPECT_EQ(runs[1].text, "b");
  EXPECT_EQ(runs[1].color, orange);
  EXPECT_EQ(runs[2].text, "c");
  EXPECT_EQ(runs[2].color, Color::blue());
  EXPECT_EQ(runs[3].text, "d");
  EXPECT_EQ(runs[3].color, orange);
  EXPECT_TRUE(runs[3].bold);
  EXPECT_EQ(runs[4].text, "ef");  // an empty pair of tags does not split a run
  EXPECT_EQ(runs[4].color, base);
  EXPECT_FALSE(runs[4].bold);

  auto sized = RichText::runs("<size=40>4</size> SEC", base);
  ASSERT_EQ(sized.size(), 2u);
  EXPECT_EQ(sized[0].size, 40);
  // 0 means that no size tag applies; such a run is drawn in the label's font size.
  EXPECT_EQ(sized[1].size, 0);
}

TEST(RichText, ColoursAreWebNamesOrHexDigits) {
  EXPECT_EQ(RichText::parseColor("Orange"), Color::fromBytes(255, 165, 0));
  EXPECT_EQ(RichText::parseColor("#ffa50080"), Color::fromBytes(255, 165, 0, 128));
  // Hex colours need six or eight digits, and a name must match as a whole.
  for (const char* bad : {"", "#", "#ffa5", "#ffa50g", "orangey", "#ffa500801"})
    EXPECT_FALSE(RichText::parseColor(bad).has_value()) << bad;
}

TEST(RichText, ATextReadsPlainOnlyWhileItsRichTextIsOn) {
  engine::Text label("<color=Orange>3 SEC</color>");
  EXPECT_EQ(label.plainText(), "3 SEC");
  EXPECT_EQ(label.text(), "<color=Orange>3 SEC</color>");
  label.setRichText(false);
  EXPECT_EQ(label.plainText(), "<color=Orange>3 SEC</color>");
}

}  // namespace
