#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/MainThreadExecutor.h"
#include "platform/web/WebRequests.h"

namespace engine {
class Engine;
}

namespace platform {

struct WebRequestSettings {
  double timeoutSeconds = 15;            // a whole transfer, connection included
  size_t maxBytes = 8u * 1024u * 1024u;  // a larger body fails the request
  /// A picture's body may be no larger than this either: its pixels may take up to 64 MiB
  /// (4096 × 4096), and the body is held while they are decoded.
  size_t maxPictureBytes = 2u * 1024u * 1024u;
};

/// Web requests over libcurl, one at a time on a worker thread of its own; pictures are decoded
/// (PNG and JPEG, by `PictureDecoder`) and documents parsed with pugixml on that thread.
/// Completions are posted to the main thread. Only http and https URLs are fetched; redirects are
/// followed within those. Destroying it abandons the requests still under way (they never
/// complete); destroy it before the engine.
class CurlWebRequests final : public WebRequests {
 public:
  explicit CurlWebRequests(engine::Engine& engine, WebRequestSettings settings = {});
  ~CurlWebRequests() override;

  std::shared_ptr<TextureRequest> getTexture(std::string url) override;
  std::shared_ptr<XmlRequest> getXml(std::string url, std::string nodePath) override;

  /// Blocks until no request is queued or under way on the worker, or `limit` has passed;
  /// true when idle. Completions still need a frame to reach the main thread.
  bool waitIdle(std::chrono::milliseconds limit);

 private:
  // Runs on the worker; returns the completion to post to the main thread.
  using Job = std::function<std::function<void()>()>;
  void enqueue(Job job, std::string what);
  void work();

  WebRequestSettings settings_;
  MainThreadExecutor executor_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::pair<Job, std::string>> jobs_;
  bool busy_ = false;
  std::atomic<bool> stopping_ = false;  // also read by transfers under way, to abort them
  std::thread worker_;                  // last: starts after everything it uses
};

}  // namespace platform
