#pragma once

#include <vector>

#include "platform/NativeShare.h"

namespace platform {

/// The share sheet as it runs here: it keeps every request, in order.
class RecordingNativeShare final : public NativeShare {
 public:
  void share(const ShareRequest& request) override { requests_.push_back(request); }
  const std::vector<ShareRequest>& requests() const { return requests_; }

 private:
  std::vector<ShareRequest> requests_;
};

}  // namespace platform
