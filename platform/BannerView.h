#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/AdTypes.h"

namespace platform {

/// A banner on screen: made by `AdNetwork::createBannerView`, filled by `load`. Its events are
/// raised on the engine's main thread, in a frame after the call that caused them, and never
/// after `destroy()`. A banner that is not destroyed stays on screen even when its handle goes.
class BannerView {
 public:
  virtual ~BannerView() = default;

  virtual const std::string& unitId() const = 0;
  virtual AdSize size() const = 0;
  virtual AdPosition position() const = 0;
  /// Requests an ad for the banner; a later load supersedes one still under way.
  virtual void load(const AdRequest& request) = 0;
  /// Which response filled the banner; none until a load succeeded.
  virtual std::optional<ResponseInfo> responseInfo() const = 0;
  /// Takes the banner off the screen for good.
  virtual void destroy() = 0;
  virtual bool destroyed() const = 0;

  /// The banner shows an ad.
  std::function<void()> onLoaded;
  /// The load failed; the banner stays empty.
  std::function<void(const AdError&)> onLoadFailed;
  std::function<void()> onImpression;
  std::function<void()> onClicked;
};

}  // namespace platform
