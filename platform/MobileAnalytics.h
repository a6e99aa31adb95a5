#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

/// One named value sent with an analytics event.
struct AnalyticsParameter {
  std::string name{};
  std::variant<int64_t, double, std::string> value{};
  bool operator==(const AnalyticsParameter&) const = default;
};

/// The mobile analytics SDK. Event and parameter names are 1 to 40 characters: a letter, then
/// letters, digits or underscores; an event with a bad name is an error line and is not sent.
class MobileAnalytics {
 public:
  virtual ~MobileAnalytics() = default;
  /// Switches collection on or off; events logged while it is off are not sent.
  virtual void setCollectionEnabled(bool enabled) = 0;
  /// The SDK's predefined login event.
  virtual void logLoginEvent() = 0;
  virtual void logEvent(std::string_view name, std::vector<AnalyticsParameter> parameters = {}) = 0;
};

}  // namespace platform
