/*
 * Turns ad format codes into analytics event names and sends them, along with a login event at
 * start-up and the icon-ad click. The three ad methods share one path: each picks its own name
 * table, and sendByFormat indexes it by the code.
 */
#include "game/services/FirebaseInit.h"

#include <array>
#include <string_view>

#include "platform/Platform.h"

namespace game {

namespace {

// Event names by ad format code, one table per moment of the ad's life.
constexpr std::array<std::string_view, 5> kRequested{
    "Ad_Requested_AppOpen", "Ad_Requested_Banner", "Ad_Requested_Interstitial",
    "Ad_Requested_Rewarded", "Ad_Requested_RewardedInterstitial"};
// The names must stand in the order of the format codes in all three tables: code 2 has to find
// the interstitial name in each.
constexpr std::array<std::string_view, 5> kDisplayed{
    "Ad_Displayed_AppOpen", "Ad_Displayed_Banner", "Ad_Displayed_Interstitial",
    "Ad_Displayed_Rewarded", "Ad_Displayed_RewardedInterstitial"};
constexpr std::array<std::string_view, 5> kFailed{"Ad_Failed_AppOpen", "Ad_Failed_Banner",
                                                  "Ad_Failed_Interstitial", "Ad_Failed_Rewarded",
                                                  "Ad_Failed_RewardedInterstitial"};

void sendByFormat(const std::array<std::string_view, 5>& names, int code) {
  // Codes outside 0 to 4 are dropped before the cast below, where a negative code would turn into
  // a huge index.
  if (code < 0 || code >= static_cast<int>(names.size())) return;
  platform::services().analytics().logEvent(names[static_cast<size_t>(code)]);
}

}  // namespace

void FirebaseInit::onCreate() {
  Agent = this;
}

void FirebaseInit::onStart() {
  auto& analytics = platform::services().analytics();
  // Collection is switched on first, so that it is already enabled when the login event is logged.
  analytics.setCollectionEnabled(true);
  analytics.logLoginEvent();
}

void FirebaseInit::OnAdRequested(int val) {
  sendByFormat(kRequested, val);
}

void FirebaseInit::OnAdDisplayed(int val) {
  sendByFormat(kDisplayed, val);
}

void FirebaseInit::OnAdFailed(int val) {
  sendByFormat(kFailed, val);
}

void FirebaseInit::IconAdClicked() {
  platform::services().analytics().logEvent("IconAdClicked");
}

void FirebaseInit::LogLevelStartEvent(const std::string& /*LevelIndex*/) {}
void FirebaseInit::LogLevelFailedEvent(const std::string& /*LevelIndex*/) {}
void FirebaseInit::LogLevelCompletedEvent(const std::string& /*LevelIndex*/) {}
void FirebaseInit::OnRiderSelection(const std::string& /*RiderIndex*/) {}
void FirebaseInit::OnBicycleSelection(const std::string& /*BicycleIndex*/) {}

}  // namespace game
