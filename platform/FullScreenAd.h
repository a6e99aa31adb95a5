#pragma once

#include <functional>
#include <string>

#include "platform/AdTypes.h"

namespace platform {

/// A loaded full-screen ad (app-open, interstitial, rewarded, rewarded interstitial). An ad is
/// shown at most once. Its events are raised on the engine's main thread, in a frame after the
/// call that caused them, and never after `destroy()`. Set the handlers before showing.
class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;

  virtual AdFormat format() const = 0;
  virtual const std::string& unitId() const = 0;
  /// Which response served this ad.
  virtual const ResponseInfo& responseInfo() const = 0;
  /// True while the ad has been neither shown nor destroyed.
  virtual bool canShow() const = 0;
  /// Releases the ad: it can no longer be shown and raises no more events. The handle stays
  /// usable for queries.
  virtual void destroy() = 0;
  virtual bool destroyed() const = 0;

  /// The ad covers the screen.
  std::function<void()> onOpened;
  /// The network counted an impression.
  std::function<void()> onImpression;
  /// The player touched the ad.
  std::function<void()> onClicked;
  /// The player dismissed the ad; the game has the screen again.
  std::function<void()> onClosed;
  /// The ad could not be shown; no other event follows.
  std::function<void(const AdError&)> onFailedToShow;
};

}  // namespace platform
