/*
 * Builds an invitation text with both store links and hands it to the platform's share interface.
 * The shared text starts with mBody, which onStart fills, so a share belongs after start-up.
 * ShareText is the guarded entry to the Android sequence, whose state lives in isProcessing and
 * isFocus across frames; the iOS sequence uses neither.
 */
#include "game/services/NativeTextShare.h"

#include <utility>

#include "engine/device/Device.h"
#include "platform/Platform.h"

namespace game {

void NativeTextShare::onCreate() {
  instance = this;
}

void NativeTextShare::onStart() {
  mBody =
      "Hey!!\nFly around the globe completing different challenges along the way with different "
      "flights.\nCome join me in " +
      engine::device().productName() + " by Fernhollow Games\n";
}

void NativeTextShare::onApplicationFocus(bool focused) {
  isFocus = focused;
}

void NativeTextShare::ShareText() {
  // The flag is held from the sequence's first step to its last, so repeated taps in between open
  // no second chooser.
  if (isProcessing) return;
  startSequence(ShareTextInAnroid());
}

engine::Sequence NativeTextShare::ShareTextInAnroid() {
  isProcessing = true;
  co_await engine::WaitRealSeconds{1};
  std::string text = mBody + "ANDROID: " + StoreLinkANDROID + "\nIOS: " + StoreLinkIOS;

  auto& android = platform::services().android();
  platform::JavaClass intentClass = android.findClass("android.content.Intent");
  platform::JavaObject intent = android.newObject(intentClass);
  android.call(intent, "setAction", {android.getStatic(intentClass, "ACTION_SEND")});
  android.call(intent, "setType", {std::string("text/plain")});
  android.call(intent, "putExtra",
               {android.getStatic(intentClass, "EXTRA_SUBJECT"), std::string("Heyy!!")});
  android.call(intent, "putExtra", {android.getStatic(intentClass, "EXTRA_TEXT"), std::move(text)});
  platform::JavaObject activity = android.currentActivity();
  // The send intent is wrapped in a chooser intent, and it is the chooser that the activity
  // starts, so the player picks the receiving app.
  platform::JavaValue chooser = android.callStatic(intentClass, "createChooser",
                                                   {intent, std::string("Share download link")});
  android.call(activity, "startActivity", {chooser});

  // The chooser takes the screen; the share is over once the player is back in the game.
  co_await engine::WaitUntil{[this] { return isFocus; }};
  isProcessing = false;
}

engine::Sequence NativeTextShare::ShareTextInIOS() {
  co_await engine::WaitRealSeconds{1};
  platform::services().iosShare().share(
      {.title = "Hey!!",
       .text = mBody + "IOS: " + StoreLinkIOS + "\nANDROID: " + StoreLinkANDROID});
}

}  // namespace game
