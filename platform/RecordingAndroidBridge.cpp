/*
 * Answers a small set of Android calls in memory and logs the ones it accepts, so the sharing of
 * text can be followed step by step. Objects are bare numbers: intents and the activity draw their
 * ids from one counter, and an intent's id leads to its state in a map. The usual path is a new
 * intent, setters through call(), a chooser from callStatic(), then startActivity, which copies
 * the intent's state into the started list. A request outside the known set throws before it is
 * logged, so the log holds answered calls alone.
 */
#include "platform/RecordingAndroidBridge.h"

#include <fmt/format.h>

#include <array>

namespace platform {

namespace {

constexpr std::string_view kIntent = "android.content.Intent";
constexpr std::string_view kActivity = "android.app.Activity";

struct StaticField {
  std::string_view name;
  std::string_view value;
};
// Callers receive the value and pass it back as an action or an extra's key, so these must be the
// platform's own strings. getStatic() scans the rows in order.
constexpr std::array kIntentFields{
    StaticField{"ACTION_SEND", "android.intent.action.SEND"},
    StaticField{"ACTION_VIEW", "android.intent.action.VIEW"},
    StaticField{"EXTRA_SUBJECT", "android.intent.extra.SUBJECT"},
    StaticField{"EXTRA_TEXT", "android.intent.extra.TEXT"},
    StaticField{"EXTRA_TITLE", "android.intent.extra.TITLE"},
};

// Keeps a text on one line: a newline becomes a backslash and an n, and quotes and backslashes get
// a backslash in front. A tab or another control character passes unchanged.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\n')
      out += "\\n";
    else if (c == '"' || c == '\\')
      out += {'\\', c};
    else
      out += c;
  }
  return out + '"';
}

// An empty value and a null object both read as null. An activity with id 3 reads as
// android.app.Activity#3.
std::string valueText(const JavaValue& value) {
  if (auto* s = std::get_if<std::string>(&value)) return quoted(*s);
  if (auto* o = std::get_if<JavaObject>(&value))
    return o->isNull() ? "null" : fmt::format("{}#{}", o->className, o->id);
  return "null";
}

std::string argumentsText(const std::vector<JavaValue>& arguments) {
  std::string out;
  for (const JavaValue& a : arguments) {
    // An empty text marks the first argument. This works because valueText() never returns an
    // empty text: even an empty string comes out as two quotes.
    if (!out.empty()) out += ", ";
    out += valueText(a);
  }
  return out;
}

// getStatic() relies on the noreturn mark, as its last statement is this call with no return after
// it.
[[noreturn]] void refuse(std::string message) {
  throw JavaError("android bridge: " + message);
}

// The arguments' kinds as Java would name them in a signature: "String, Intent".
std::string signatureOf(const std::vector<JavaValue>& arguments) {
  std::string out;
  for (const JavaValue& a : arguments) {
    if (!out.empty()) out += ", ";
    if (std::holds_alternative<std::string>(a))
      out += "String";
    else if (auto* o = std::get_if<JavaObject>(&a); o && !o->isNull())
      out += o->className;
    else
      out += "null";
  }
  return out;
}

bool isString(const JavaValue& v) {
  return std::holds_alternative<std::string>(v);
}

}  // namespace

std::string JavaCall::text() const {
  // A call without a result gets no arrow, so a void startActivity ends at its closing
  // parenthesis.
  std::string arrow =
      std::holds_alternative<std::monostate>(result) ? std::string() : " -> " + valueText(result);
  switch (kind) {
    case Kind::FindClass:
      return "findClass " + className;
    case Kind::NewObject:
      return fmt::format("new {}({}){}", className, argumentsText(arguments), arrow);
    case Kind::GetStatic:
      return fmt::format("{}.{}{}", className, member, arrow);
    case Kind::Call:
      return fmt::format("{}#{}.{}({}){}", className, target, member, argumentsText(arguments),
                         arrow);
    case Kind::CallStatic:
      return fmt::format("{}.{}({}){}", className, member, argumentsText(arguments), arrow);
    case Kind::CurrentActivity:
      return "currentActivity" + arrow;
  }
  return {};
}

const std::string* IntentState::extra(std::string_view key) const {
  // Searched from the back so that a later put wins: after a and then b under one key, the answer
  // is b. The pointer leads into the vector and may dangle once another extra is put.
  for (auto it = extras.rbegin(); it != extras.rend(); ++it)
    if (it->first == key) return &it->second;
  return nullptr;
}

std::vector<std::string> RecordingAndroidBridge::callTexts() const {
  std::vector<std::string> out;
  for (const JavaCall& c : calls_)
    out.push_back(c.text());
  return out;
}

const IntentState* RecordingAndroidBridge::intent(const JavaObject& object) const {
  // The id alone decides; the class name is not compared. Entries are not erased and map nodes
  // stay in place, so the pointer holds as long as the bridge does, and it shows later changes to
  // the intent.
  auto it = intents_.find(object.id);
  return it == intents_.end() ? nullptr : &it->second.state;
}

JavaObject RecordingAndroidBridge::makeIntent() {
  // Ids start at 1, which leaves 0 free to mean no activity yet and no chooser.
  JavaObject object{nextId_++, std::string(kIntent)};
  intents_[object.id] = {};
  return object;
}

JavaClass RecordingAndroidBridge::findClass(std::string_view name) {
  if (name != kIntent && name != kActivity)
    refuse(
        fmt::format("class {} not found (this bridge knows {} and {})", name, kIntent, kActivity));
  record({.kind = JavaCall::Kind::FindClass, .className = std::string(name)});
  return {std::string(name)};
}

JavaObject RecordingAndroidBridge::newObject(const JavaClass& type,
                                             std::vector<JavaValue> arguments) {
  if (type.name != kIntent || !arguments.empty())
    refuse(fmt::format("no constructor {}({}) (known: {}())", type.name, signatureOf(arguments),
                       kIntent));
  JavaObject object = makeIntent();
  record({.kind = JavaCall::Kind::NewObject, .className = type.name, .result = object});
  return object;
}

// The known constants belong to the Intent class; any field asked of another class falls through
// to the refusal.
JavaValue RecordingAndroidBridge::getStatic(const JavaClass& type, std::string_view field) {
  if (type.name == kIntent) {
    for (const StaticField& f : kIntentFields) {
      if (f.name != field) continue;
      JavaValue value = std::string(f.value);
      record({.kind = JavaCall::Kind::GetStatic,
              .className = type.name,
              .member = std::string(field),
              .result = value});
      return value;
    }
  }
  refuse(fmt::format("no static field {}.{}", type.name, field));
}

JavaValue RecordingAndroidBridge::call(const JavaObject& target, std::string_view method,
                                       std::vector<JavaValue> arguments) {
  if (target.isNull()) refuse(fmt::format("{}() called on null", method));
  JavaValue result;
  if (auto it = intents_.find(target.id); it != intents_.end()) {
    IntentState& state = it->second.state;
    // Both the count and the kinds must fit, as in a Java signature: putExtra with a string and an
    // object is refused although the method's name is known.
    bool oneString = arguments.size() == 1 && isString(arguments[0]);
    bool twoStrings = arguments.size() == 2 && isString(arguments[0]) && isString(arguments[1]);
    if (method == "setAction" && oneString)
      state.action = std::get<std::string>(arguments[0]);
    else if (method == "setType" && oneString)
      state.type = std::get<std::string>(arguments[0]);
    else if (method == "putExtra" && twoStrings)
      state.extras.emplace_back(std::get<std::string>(arguments[0]),
                                std::get<std::string>(arguments[1]));
    else
      refuse(
          fmt::format("no method {}.{}({}) (known: setAction(String), setType(String), "
                      "putExtra(String, String))",
                      kIntent, method, signatureOf(arguments)));
    result = target;  // Intent's setters return the intent itself
  } else if (target.id == activityId_) {
    // Stays null unless there is exactly one argument and it is an object. The end iterator then
    // stands for both a wrong argument and an intent this bridge did not make.
    const JavaObject* started =
        arguments.size() == 1 ? std::get_if<JavaObject>(&arguments[0]) : nullptr;
    auto startedIntent = started ? intents_.find(started->id) : intents_.end();
    if (method != "startActivity" || startedIntent == intents_.end())
      refuse(fmt::format("no method {}.{}({}) (known: startActivity({}))", kActivity, method,
                         signatureOf(arguments), kIntent));
    const Intent& chosen = startedIntent->second;
    // A chooser is unwrapped, so the record holds the intent being shared and not the chooser's
    // own action. The state is copied at this moment: an extra put before the start is included
    // even if the chooser was made earlier, while one put afterwards is not.
    if (chosen.chooserFor != 0)
      started_.push_back({chosen.chooserTitle, intents_.at(chosen.chooserFor).state});
    else
      started_.push_back({"", chosen.state});
  } else {
    refuse(fmt::format("object {}#{} is unknown to the bridge", target.className, target.id));
  }
  // The arguments are moved into the log last, because the branches above still read them or point
  // into them.
  record({.kind = JavaCall::Kind::Call,
          .className = target.className,
          .target = target.id,
          .member = std::string(method),
          .arguments = std::move(arguments),
          .result = result});
  return result;
}

JavaValue RecordingAndroidBridge::callStatic(const JavaClass& type, std::string_view method,
                                             std::vector<JavaValue> arguments) {
  // Checks the count before the kinds, so that neither index can run past the end. A null target
  // then covers each mismatch of the arguments.
  const JavaObject* target = arguments.size() == 2 && isString(arguments[1])
                                 ? std::get_if<JavaObject>(&arguments[0])
                                 : nullptr;
  if (type.name != kIntent || method != "createChooser" || !target ||
      !intents_.contains(target->id))
    refuse(fmt::format("no static method {}.{}({}) (known: {}.createChooser({}, String))",
                       type.name, method, signatureOf(arguments), kIntent, kIntent));
  // The chooser keeps the id of its target and not a copy of its state, so setters called on the
  // target later still count when the chooser is started.
  int targetId = target->id;
  JavaObject chooser = makeIntent();
  Intent& made = intents_[chooser.id];
  made.chooserFor = targetId;
  made.chooserTitle = std::get<std::string>(arguments[1]);
  made.state.action = "android.intent.action.CHOOSER";
  record({.kind = JavaCall::Kind::CallStatic,
          .className = type.name,
          .member = std::string(method),
          .arguments = std::move(arguments),
          .result = chooser});
  return chooser;
}

JavaObject RecordingAndroidBridge::currentActivity() {
  // The activity gets its id on first use and keeps it, so repeated calls return the same object.
  // If it is asked for after two intents were made, its id is 3.
  if (activityId_ == 0) activityId_ = nextId_++;
  JavaObject activity{activityId_, std::string(kActivity)};
  record({.kind = JavaCall::Kind::CurrentActivity,
          .className = activity.className,
          .result = activity});
  return activity;
}

}  // namespace platform
