#pragma once

#include <string_view>

namespace platform {

/// The push-notification service. The game only starts it.
class PushNotifications {
 public:
  virtual ~PushNotifications() = default;
  /// Starts the service for the application `applicationId`, a 36-character UUID text
  /// (8-4-4-4-12 hexadecimal digits). A malformed id is an error line in the engine's log
  /// that names the fault; the service then stays off.
  virtual void initialize(std::string_view applicationId) = 0;
};

}  // namespace platform
