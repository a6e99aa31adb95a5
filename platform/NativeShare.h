#pragma once

#include <string>

namespace platform {

/// What the player is offered to share: a title and the text itself.
struct ShareRequest {
  std::string title{};
  std::string text{};
  bool operator==(const ShareRequest&) const = default;
};

/// The phone's own share sheet on iOS. Nothing comes back: a cancelled sheet and a finished
/// share look the same.
class NativeShare {
 public:
  virtual ~NativeShare() = default;
  virtual void share(const ShareRequest& request) = 0;
};

}  // namespace platform
