#include "platform/AdSettings.h"

namespace platform {

const std::string& AdUnitIds::forFormat(AdFormat format) const {
  switch (format) {
    case AdFormat::AppOpen:
      return appOpen;
    case AdFormat::Banner:
      return banner;
    case AdFormat::Interstitial:
      return interstitial;
    case AdFormat::Rewarded:
      return rewarded;
    case AdFormat::RewardedInterstitial:
      return rewardedInterstitial;
  }
  return interstitial;
}

}  // namespace platform
