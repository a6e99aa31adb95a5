#pragma once

#include <map>
#include <string>
#include <string_view>

namespace platform {

/// The engine's analytics service: custom events with integer parameters. An event without a
/// name is an error line and is not sent.
class EngineAnalytics {
 public:
  virtual ~EngineAnalytics() = default;
  virtual void customEvent(std::string_view name,
                           const std::map<std::string, int>& parameters = {}) = 0;
};

}  // namespace platform
