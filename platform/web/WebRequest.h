#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/ui/Texture.h"
#include "platform/web/XmlDocument.h"

namespace platform {

/// One web request of result type `Result`, as the game sees it: not done until its completion
/// reaches the main thread, then either a result or an error text naming the URL and what went
/// wrong ("http://host/icon.png: HTTP 404"). Read it on the main thread only.
template <class Result>
class WebRequestOf {
 public:
  explicit WebRequestOf(std::string url) : url_(std::move(url)) {}

  const std::string& url() const { return url_; }
  /// True once the request has completed, well or not.
  bool done() const { return done_; }
  /// True when done without an error.
  bool succeeded() const { return done_ && error_.empty(); }
  /// The failure, or empty while pending or after a success.
  const std::string& error() const { return error_; }
  /// The result; null unless succeeded.
  const std::shared_ptr<const Result>& result() const { return result_; }

  /// Completes the request; called by the service on the main thread.
  void succeed(std::shared_ptr<const Result> result) {
    result_ = std::move(result);
    done_ = true;
  }
  void fail(std::string error) {
    error_ = std::move(error);
    done_ = true;
  }

 private:
  std::string url_;
  std::shared_ptr<const Result> result_;
  std::string error_;
  bool done_ = false;
};

using TextureRequest = WebRequestOf<engine::Texture>;
using XmlRequest = WebRequestOf<XmlDocument>;

}  // namespace platform
