/*
 * Turns ad records into the texts used in log lines and looks up a mediation adapter's status by
 * name.
 */
#include "platform/AdTypes.h"

#include <fmt/format.h>

namespace platform {

std::string_view formatName(AdFormat format) {
  switch (format) {
    case AdFormat::AppOpen:
      return "app-open";
    case AdFormat::Banner:
      return "banner";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
    case AdFormat::RewardedInterstitial:
      return "rewarded interstitial";
  }
  // Reached only by a value outside the enumerators, such as the number 5 cast to `AdFormat`.
  return "unknown format";
}

const AdapterStatus* InitializationStatus::find(std::string_view name) const {
  // With duplicate names the first adapter wins. The pointer leads into `adapters`, so changing
  // that vector can invalidate it.
  for (const MediationAdapter& adapter : adapters)
    if (adapter.name == name) return &adapter.status;
  return nullptr;
}

std::string ResponseInfo::text() const {
  return fmt::format("Response ID: {}, Mediation Adapter Class Name: {}", responseId,
                     mediationAdapterClassName);
}

std::string AdError::text() const {
  return fmt::format("{} (code {}, domain {})", message, code, domain);
}

}  // namespace platform
