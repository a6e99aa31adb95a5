/*
 * Drives the recording bridge through the share sequence a game would run on Android and through
 * calls that Java would reject. The first test compares the whole call log as text, then reads
 * back the activity that was started. The second runs a table of bad calls and expects each to
 * throw a JavaError with a telling message and to start nothing. Values returned by one call feed
 * the next, so the order of calls shows up in the object numbers of the log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/RecordingAndroidBridge.h"

using platform::JavaClass;
using platform::JavaError;
using platform::JavaObject;
using platform::JavaValue;
using platform::RecordingAndroidBridge;

namespace {

// The calls that send a text through the system chooser, as the share button makes them.
void shareThroughChooser(platform::AndroidBridge& android, const std::string& text) {
  JavaClass intentClass = android.findClass("android.content.Intent");
  JavaObject intent = android.newObject(intentClass);
  // The static field is read while the argument list is built, so the log shows the ACTION_SEND
  // line before the setAction line. The putExtra calls below follow the same pattern.
  android.call(intent, "setAction", {android.getStatic(intentClass, "ACTION_SEND")});
  android.call(intent, "setType", {"text/plain"});
  android.call(intent, "putExtra", {android.getStatic(intentClass, "EXTRA_SUBJECT"), "Heyy!!"});
  android.call(intent, "putExtra", {android.getStatic(intentClass, "EXTRA_TEXT"), text});
  JavaObject activity = android.currentActivity();
  // createChooser hands back a second Intent that wraps the first. That wrapper, not the intent
  // filled in above, is what gets started.
  JavaValue chooser =
      android.callStatic(intentClass, "createChooser", {intent, "Share download link"});
  android.call(activity, "startActivity", {chooser});
}

TEST(RecordingAndroidBridge, RecordsTheChooserSequenceInOrderAndWhatWasStarted) {
  RecordingAndroidBridge android;
  shareThroughChooser(android, "Come fly\nANDROID: link");

  // Objects share one running number across classes: the intent is #1, the activity #2 and the
  // chooser #3. Texts are logged in quotes with a newline written as \n, and startActivity has no
  // arrow because it returns nothing.
  EXPECT_EQ(android.callTexts(),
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
                "android.content.Intent#1.putExtra(\"android.intent.extra.TEXT\", \"Come "
                "fly\\nANDROID: link\") -> android.content.Intent#1",
                "currentActivity -> android.app.Activity#2",
                "android.content.Intent.createChooser(android.content.Intent#1, \"Share "
                "download link\") -> android.content.Intent#3",
                "android.app.Activity#2.startActivity(android.content.Intent#3)",
            }));

  // The size must be asserted before the first element is taken by reference.
  ASSERT_EQ(android.startedActivities().size(), 1u);
  const platform::StartedActivity& started = android.startedActivities()[0];
  // The record looks through the chooser: its title is kept apart, and intent is the wrapped one
  // with its action, type and extras.
  EXPECT_EQ(started.chooserTitle, "Share download link");
  EXPECT_EQ(started.intent.action, "android.intent.action.SEND");
  EXPECT_EQ(started.intent.type, "text/plain");
  ASSERT_TRUE(started.intent.extra("android.intent.extra.TEXT"));
  EXPECT_EQ(*started.intent.extra("android.intent.extra.TEXT"), "Come fly\nANDROID: link");
  EXPECT_EQ(*started.intent.extra("android.intent.extra.SUBJECT"), "Heyy!!");
}

TEST(RecordingAndroidBridge, RefusesWhatJavaWouldRefuseAndRecordsNothingForIt) {
  struct Case {
    const char* name;
    std::function<void(RecordingAndroidBridge&)> call;
    const char* message;
  };
  // Built directly rather than through findClass, so the cases that use it reach the call under
  // test without a lookup first.
  const JavaClass intentClass{"android.content.Intent"};
  const Case cases[] = {
      {"misspelt class", [](auto& a) { a.findClass("android.content.Intnet"); },
       "class android.content.Intnet not found"},
      {"unknown static", [&](auto& a) { a.getStatic(intentClass, "ACTION_SHARE"); },
       "no static field android.content.Intent.ACTION_SHARE"},
      {"extra without a value",
       [&](auto& a) {
         // The receiver is a valid new intent, so the refusal comes from the argument list alone:
         // putExtra needs a name and a value, and the message names the types it was given.
         a.call(a.newObject(intentClass), "putExtra", {"android.intent.extra.TEXT"});
       },
       "no method android.content.Intent.putExtra(String)"},
      {"starting a text",
       [](auto& a) { a.call(a.currentActivity(), "startActivity", {"text/plain"}); },
       "no method android.app.Activity.startActivity(String)"},
      {"call on null", [](auto& a) { a.call(JavaObject{}, "setType", {"text/plain"}); },
       "setType() called on null"},
      {"chooser of a text",
       [&](auto& a) {
         a.callStatic(intentClass, "createChooser", {"text", "title"});
       },
       "no static method android.content.Intent.createChooser(String, String)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh bridge per case keeps one refusal from affecting the next.
    RecordingAndroidBridge android;
    try {
      c.call(android);
      ADD_FAILURE() << "no JavaError";
    } catch (const JavaError& e) {
      // A substring is enough, so the error may carry more text around the expected part.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_TRUE(android.startedActivities().empty());
  }
}

}  // namespace
