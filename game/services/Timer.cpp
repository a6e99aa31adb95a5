/*
 * Counts down on game time, one step a frame, and then triggers a rewarded interstitial. Enabling
 * rearms the count, and stoptimer keeps the trigger to one request per enabling.
 */
#include "game/services/Timer.h"

#include <fmt/format.h>

#include <cmath>
#include <iterator>
#include <string_view>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/services/GoogleAdMobController.h"

namespace game {

namespace {
constexpr float kCountdownSeconds = 4;
}

void Timer::onEnable() {
  stoptimer = false;
  timeremaing = kCountdownSeconds;
}

void Timer::onStart() {
  stoptimer = false;
}

void Timer::onFrame() {
  if (stoptimer) return;
  if (timeremaing > 0) {
    timeremaing -= engine::time().deltaTime();
    // Written into a local buffer: the label changes every frame and must not allocate.
    char buffer[64];
    auto result = fmt::format_to_n(buffer, std::size(buffer),
                                   "VIDEO STARTING IN <color=Orange>{} SEC</color>",
                                   std::lround(timeremaing));
    TimeTxt->setText(std::string_view(buffer, result.size));
    // The frame that reaches zero still only updates the label: 0.25 s left minus a 0.5 s frame
    // gives -0.25, shown as 0, and the ad is requested on the next frame.
    return;
  }
  GoogleAdMobController& ads = *GoogleAdMobController::instance;
  // The purpose is set before the call because the manager takes it from this field, not from an
  // argument.
  ads.rewardedinterstitalAdIndex = AdCount;
  ads.ShowRewardedInterstitialAd();
  stoptimer = true;
}

void Timer::onDisable() {
  stoptimer = true;
}

}  // namespace game
