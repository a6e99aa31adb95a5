#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/PushNotifications.h"

namespace platform {

/// The push service as it runs here: it checks the application id and remembers it.
class RecordingPushNotifications final : public PushNotifications {
 public:
  void initialize(std::string_view applicationId) override;

  /// The fault in `applicationId`, or none when it is a well-formed UUID text.
  static std::optional<std::string> checkApplicationId(std::string_view applicationId);

  /// Started with a well-formed id.
  bool initialized() const { return !applicationId_.empty(); }
  /// The id of the last successful start; empty before one.
  const std::string& applicationId() const { return applicationId_; }
  /// Every call to `initialize`, well-formed or not.
  int initializeCalls() const { return initializeCalls_; }

 private:
  std::string applicationId_;
  int initializeCalls_ = 0;
};

}  // namespace platform
