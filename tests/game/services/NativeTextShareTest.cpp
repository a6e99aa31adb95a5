/*
 * Checks the text sharing component against a platform that records Android calls and iOS share
 * requests instead of performing them. The fixture sets the product name, creates the component
 * with two store links and runs a frame. Both share paths wait one real second and then hand over
 * the invitation followed by the two links, in an order that depends on the path. isProcessing
 * blocks further shares meanwhile; on Android it stays set until the game regains focus.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/services/NativeTextShare.h"
#include "platform/Platform.h"
#include "support/TestEngine.h"

using game::NativeTextShare;
using testing_support::TestEngine;

namespace {

// Compared character for character with mBody. The closing newline matters because the store links
// are appended directly after it.
constexpr const char* kInvitation =
    "Hey!!\nFly around the globe completing different challenges along the way with different "
    "flights.\nCome join me in Skyward Test by Fernhollow Games\n";

struct NativeTextShareTest : ::testing::Test {
  TestEngine t;
  platform::Platform p{t.engine};
  NativeTextShare* share = nullptr;

  void SetUp() override {
    // Set before the component exists, so the name is in place whenever mBody is composed from it.
    t.engine.device().setProductName("Skyward Test");
    share = &t.engine.createObject("Share").addComponent<NativeTextShare>();
    share->StoreLinkANDROID = "https://play.example/flight";
    share->StoreLinkIOS = "https://apps.example/flight";
    t.run(1);
  }
  const std::vector<platform::StartedActivity>& started() {
    return p.recordedAndroid().startedActivities();
  }
};

TEST_F(NativeTextShareTest, TheInvitationNamesTheProductItIsBuiltUnder) {
  EXPECT_EQ(NativeTextShare::instance.get(), share);
  EXPECT_EQ(share->mBody, kInvitation);
}

TEST_F(NativeTextShareTest, OffersTheAndroidTextThroughTheSystemChooserAfterOneRealSecond) {
  t.engine.time().setTimeScale(0);  // a paused game still shares
  share->ShareText();
  EXPECT_TRUE(share->isProcessing);
  // Time scale is 0, so a wait on game time would never end. The checks at 0.95 s and 1.05 s
  // bracket the one second delay from both sides.
  t.runFor(0.95);
  EXPECT_TRUE(p.recordedAndroid().calls().empty());
  t.runFor(0.1);

  const std::string text = std::string(kInvitation) +
                           "ANDROID: https://play.example/flight\nIOS: https://apps.example/flight";
  // The same text as the call recorder prints it: wrapped in quotes, with each newline written as
  // a backslash and an n.
  const std::string quoted = std::string(
      "\"Hey!!\\nFly around the globe completing different challenges along the way "
      "with different flights.\\nCome join me in Skyward Test by Fernhollow "
      "Games\\nANDROID: https://play.example/flight\\nIOS: "
      "https://apps.example/flight\"");
  // The whole call list is compared, so an added, dropped or reordered call fails. The number
  // after # counts objects across classes: the intent is 1, the activity 2 and the chooser 3,
  // while setAction, setType and putExtra return intent 1 again.
  EXPECT_EQ(p.recordedAndroid().callTexts(),
            (std::vector<std::string>{
                "findClass android.content.Intent",
                "new android.content.Intent() -> android.content.Intent#1",
                "android.content.Intent.ACTION_SEND -> \"android.intent.action.SEND\"",
                "android.content.Intent#1.setAction(\"android.intent.action.SEND\") -> "
                "android.content.Intent#1",
                "android.content.Intent#1.setType(\"text/plain\") -> android.content.Intent#1",
                "android.content.Intent.EXTRA_SUBJECT -> \"android.intent.extra.SUBJECT\"",
                "android.content.Intent#1.putExtra(\"android.intent.extra.SUBJECT\", "
                "\"Heyy!!\") -> android.content.Intent#1",
                "android.content.Intent.EXTRA_TEXT -> \"android.intent.extra.TEXT\"",
                "android.content.Intent#1.putExtra(\"android.intent.extra.TEXT\", " + quoted +
                    ") -> android.content.Intent#1",
                "currentActivity -> android.app.Activity#2",
                "android.content.Intent.createChooser(android.content.Intent#1, \"Share "
                "download link\") -> android.content.Intent#3",
                "android.app.Activity#2.startActivity(android.content.Intent#3)",
            }));
  ASSERT_EQ(started().size(), 1u);
  EXPECT_EQ(started()[0].chooserTitle, "Share download link");
  // Asserted first because the next line dereferences the result.
  ASSERT_TRUE(started()[0].intent.extra("android.intent.extra.TEXT"));
  EXPECT_EQ(*started()[0].intent.extra("android.intent.extra.TEXT"), text);
}

TEST_F(NativeTextShareTest, OneShareAtATimeUntilThePlayerIsBackInTheGame) {
  share->ShareText();
  t.runFor(0.5);
  share->ShareText();  // a second press within the second
  // The chooser takes the screen in the frame it opens, as the phone's own sheet does.
  for (int frame = 0; frame < 60 && started().empty(); ++frame)
    t.run(1);
  ASSERT_EQ(started().size(), 1u);
  t.engine.applicationFocus(false);
  // Three seconds without focus must not release the flag; time alone does not end a share.
  t.runFor(3);
  EXPECT_TRUE(share->isProcessing);
  share->ShareText();
  // Longer than the one second delay, so a share wrongly accepted by the press above would have
  // started by now.
  t.runFor(1.5);
  EXPECT_EQ(started().size(), 1u);

  t.engine.applicationFocus(true);
  // The flag is checked one frame after focus returns, and the next press must then go through,
  // bringing the total to two.
  t.run(1);
  EXPECT_FALSE(share->isProcessing);
  share->ShareText();
  t.runFor(1.05);
  EXPECT_EQ(started().size(), 2u);
}

TEST_F(NativeTextShareTest, TheIosShareLeadsWithTheIosLinkUnderItsOwnTitle) {
  // ShareText takes the Android route in these tests, so the iOS sequence is started directly.
  share->startSequence(share->ShareTextInIOS());
  t.runFor(0.95);
  EXPECT_TRUE(p.recordedIosShare().requests().empty());
  t.runFor(0.1);
  ASSERT_EQ(p.recordedIosShare().requests().size(), 1u);
  EXPECT_EQ(p.recordedIosShare().requests()[0],
            (platform::ShareRequest{.title = "Hey!!",
                                    .text = std::string(kInvitation) +
                                            "IOS: https://apps.example/flight\nANDROID: "
                                            "https://play.example/flight"}));
  // No focus change was sent: unlike the Android path, this one clears the flag by itself once the
  // request is made.
  EXPECT_FALSE(share->isProcessing);
  EXPECT_TRUE(p.recordedAndroid().calls().empty());
}

}  // namespace
