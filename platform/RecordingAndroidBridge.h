#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/AndroidBridge.h"

namespace platform {

/// One call the bridge answered, in order.
struct JavaCall {
  enum class Kind { FindClass, NewObject, GetStatic, Call, CallStatic, CurrentActivity };
  Kind kind = Kind::FindClass;
  std::string className{};  // the class, or the class of the target object
  int target = 0;           // the target object of a `Call`
  std::string member{};     // the field or method
  std::vector<JavaValue> arguments{};
  JavaValue result{};
  /// One readable line, e.g. `android.content.Intent#1.setType("text/plain") ->
  /// android.content.Intent#1`.
  std::string text() const;
};

/// What an intent object holds.
struct IntentState {
  std::string action{};
  std::string type{};
  std::vector<std::pair<std::string, std::string>> extras{};  // in the order they were put
  /// The extra under `key` (the last one put), or null.
  const std::string* extra(std::string_view key) const;
};

/// An activity the game started: the chooser's title (empty when started without one) and the
/// intent the player chooses an app for.
struct StartedActivity {
  std::string chooserTitle{};
  IntentState intent{};
};

/// The bridge as it runs here: it answers the Android calls of sending text through the system
/// chooser and records them. It knows "android.content.Intent" (constructor; ACTION_SEND,
/// ACTION_VIEW, EXTRA_SUBJECT, EXTRA_TEXT, EXTRA_TITLE; setAction, setType, putExtra of two
/// strings; static createChooser) and the current activity's startActivity. Anything else
/// throws `JavaError`, as the Java side would.
class RecordingAndroidBridge final : public AndroidBridge {
 public:
  JavaClass findClass(std::string_view name) override;
  JavaObject newObject(const JavaClass& type, std::vector<JavaValue> arguments = {}) override;
  JavaValue getStatic(const JavaClass& type, std::string_view field) override;
  JavaValue call(const JavaObject& target, std::string_view method,
                 std::vector<JavaValue> arguments = {}) override;
  JavaValue callStatic(const JavaClass& type, std::string_view method,
                       std::vector<JavaValue> arguments = {}) override;
  JavaObject currentActivity() override;

  const std::vector<JavaCall>& calls() const { return calls_; }
  /// `JavaCall::text()` of every call, in order.
  std::vector<std::string> callTexts() const;
  const std::vector<StartedActivity>& startedActivities() const { return started_; }
  /// The state of an intent the bridge made, or null for any other object.
  const IntentState* intent(const JavaObject& object) const;

 private:
  struct Intent {
    IntentState state;
    int chooserFor = 0;  // the intent a chooser offers apps for
    std::string chooserTitle;
  };
  JavaObject makeIntent();
  void record(JavaCall call) { calls_.push_back(std::move(call)); }

  std::vector<JavaCall> calls_;
  std::map<int, Intent> intents_;
  std::vector<StartedActivity> started_;
  int nextId_ = 1;
  int activityId_ = 0;
};

}  // namespace platform
