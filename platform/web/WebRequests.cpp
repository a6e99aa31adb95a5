#include "platform/web/WebRequests.h"

#include <stdexcept>

namespace platform {

namespace {
WebRequests* gCurrent = nullptr;
}

WebRequests::WebRequests() : previous_(gCurrent) {
  gCurrent = this;
}

WebRequests::~WebRequests() {
  // Services may go out of order; only the current one hands the slot back.
  if (gCurrent == this) gCurrent = previous_;
}

WebRequests* WebRequests::current() {
  return gCurrent;
}

WebRequests& web() {
  if (!gCurrent) throw std::logic_error("no web service is running (make a CurlWebRequests)");
  return *gCurrent;
}

}  // namespace platform
