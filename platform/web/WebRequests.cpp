/*
 * Turns the possibly null current web service into a reference for game code: `web()` asks
 * `WebRequests::current()` and throws when there is none.
 */
#include "platform/web/WebRequests.h"

#include <stdexcept>

namespace platform {

WebRequests::WebRequests() = default;

WebRequests::~WebRequests() = default;

WebRequests* WebRequests::current() {
  return engine::CurrentInstance<WebRequests>::current();
}

WebRequests& web() {
  WebRequests* service = WebRequests::current();
  if (!service) throw std::logic_error("no web service is running (make a CurlWebRequests)");
  return *service;
}

}  // namespace platform
