/*
 * Accepts an application id when it has the dashed layout of a UUID, and otherwise logs what is
 * wrong and where. Starting does no more than count the call and store the id.
 */
#include "platform/RecordingPushNotifications.h"

#include <fmt/format.h>

#include <cctype>

#include "engine/core/Log.h"

namespace platform {

namespace {
constexpr std::string_view kShape =
    "a 36-character UUID such as 1b4e28ba-2fa1-11d2-883f-0016d3cca427";

// The cast matters: isxdigit is undefined for negative values, which a plain char may hold.
bool isHexDigit(char c) {
  return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}
}  // namespace

std::optional<std::string> RecordingPushNotifications::checkApplicationId(std::string_view id) {
  if (id.empty()) return fmt::format("the application id is empty; expected {}", kShape);
  if (id.size() != 36)
    return fmt::format("the application id \"{}\" has {} characters; expected {}", id, id.size(),
                       kShape);
  for (size_t i = 0; i < id.size(); ++i) {
    // Dashes part the groups of 8, 4, 4, 4 and 12 digits; the message counts characters from 1, so
    // index 8 is reported as 9.
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? id[i] != '-' : !isHexDigit(id[i])) {
      return fmt::format(
          "the application id \"{}\" has '{}' at character {} where {} belongs; "
          "expected {}",
          id, id[i], i + 1, dash ? "'-'" : "a hexadecimal digit", kShape);
    }
  }
  return std::nullopt;
}

void RecordingPushNotifications::initialize(std::string_view applicationId) {
  ++initializeCalls_;
  if (auto fault = checkApplicationId(applicationId)) {
    engine::log().error(fmt::format("push notifications not started: {}", *fault));
    return;
  }
  // A later faulty id returns above and leaves this one in force.
  applicationId_ = applicationId;
}

}  // namespace platform
