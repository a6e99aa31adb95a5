/*
 * Downloads pictures and XML documents on one worker thread and settles their requests on the main
 * thread. A public call creates the request, queues a job and returns at once. `work` runs jobs in
 * the order queued; each one fetches, then decodes or parses, and returns a closure that
 * `executor_` later runs to settle the request. `mutex_` guards the queue and `busy_`, while
 * `stopping_` is atomic because a transfer polls it without the lock.
 */
#include "platform/web/CurlWebRequests.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>
#include <string_view>
#include <utility>

#include "platform/web/CurlLibrary.h"
#include "platform/web/PictureDecoder.h"

namespace platform {

namespace {

struct Fetched {
  std::string body;
  std::string error;  // empty on success
};

// Shared by the two curl callbacks. It points into locals of `Fetch`, so it is valid only for that
// one transfer.
struct Transfer {
  std::string* body;
  size_t maxBytes;
  bool tooLarge = false;
  const std::atomic<bool>* stopping;
};

bool HasWebScheme(std::string_view url) {
  auto startsWith = [url](std::string_view scheme) {
    if (url.size() < scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

// The body arrives in pieces, and the limit is tested before each is added. With a limit of 100
// and 90 bytes held, a piece of 10 fits and one of 11 is refused.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  if (transfer.body->size() + bytes > transfer.maxBytes) {
    transfer.tooLarge = true;
    return 0;  // makes curl abort the transfer
  }
  transfer.body->append(data, bytes);
  return bytes;
}

// A non-zero result makes curl abort. Curl also calls this while no data moves, so a stalled
// transfer still notices a shutdown.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->stopping->load() ? 1 : 0;
}

Fetched Fetch(const std::string& url, const WebRequestSettings& settings, size_t maxBytes,
              const std::atomic<bool>& stopping) {
  Fetched out;
  if (!HasWebScheme(url)) {
    out.error = fmt::format("{}: not fetched: only http and https addresses are allowed", url);
    return out;
  }
  std::string unavailable;
  const CurlLibrary* lib = CurlLibrary::get(unavailable);
  if (!lib) {
    out.error = fmt::format("{}: not fetched: {}", url, unavailable);
    return out;
  }
  CURL* curl = lib->easyInit();
  if (!curl) {
    out.error = fmt::format("{}: could not start a transfer", url);
    return out;
  }
  char errorText[CURL_ERROR_SIZE] = {};
  Transfer transfer{&out.body, maxBytes, false, &stopping};
  // Curl counts in milliseconds: the default 15 seconds becomes 15000.
  const auto timeoutMs = static_cast<long>(settings.timeoutSeconds * 1000.0);
  lib->easySetopt(curl, CURLOPT_URL, url.c_str());
  lib->easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // `HasWebScheme` saw only the first address; this holds redirects to the same two schemes.
  lib->easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  lib->easySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  lib->easySetopt(curl, CURLOPT_MAXREDIRS, 5L);
  // Signals would reach whatever thread the game runs; time-outs work without them.
  lib->easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
  lib->easySetopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  lib->easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  // Can refuse at once when the server announces a length; `WriteBody` counts the bytes that
  // really arrive.
  lib->easySetopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
  lib->easySetopt(curl, CURLOPT_WRITEFUNCTION, &WriteBody);
  lib->easySetopt(curl, CURLOPT_WRITEDATA, &transfer);
  // Curl calls the progress function only while this is 0.
  lib->easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
  lib->easySetopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  lib->easySetopt(curl, CURLOPT_XFERINFODATA, &transfer);
  lib->easySetopt(curl, CURLOPT_ERRORBUFFER, errorText);
  lib->easySetopt(curl, CURLOPT_USERAGENT, "Fernhollow Flight");
  const CURLcode result = lib->easyPerform(curl);
  long status = 0;
  // Has to come before the cleanup, which frees the handle. The status stays 0 if no response
  // arrived.
  lib->easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  lib->easyCleanup(curl);

  // Tested first, because curl reports a refused write as a general write error that would hide
  // the real reason.
  if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
    out.error = fmt::format("{}: response larger than {} bytes", url, maxBytes);
  } else if (result != CURLE_OK) {
    const char* why = errorText[0] ? errorText : lib->easyStrerror(result);
    out.error = fmt::format("{}: {}", url, why);
  } else if (status >= 400) {
    // Curl counts a delivered error page as a success, so a 404 is turned into a failure here.
    out.error = fmt::format("{}: HTTP {}", url, status);
  }
  // Drops a partial body or an error page.
  if (!out.error.empty()) out.body.clear();
  return out;
}

}  // namespace

CurlWebRequests::CurlWebRequests(engine::Engine& engine, WebRequestSettings settings)
    : settings_(settings), executor_(engine) {
  worker_ = std::thread([this] { work(); });
}

CurlWebRequests::~CurlWebRequests() {
  {
    // The lock matters although the flag is atomic: without it the worker could find the flag
    // unset, miss the notification and then sleep for good.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // The worker uses the members, so it must end before they go. A transfer under way is cut short
  // by `OnProgress`, but a decode or parse runs to its end.
  worker_.join();
}

std::shared_ptr<TextureRequest> CurlWebRequests::getTexture(std::string url) {
  // Takes a copy of the address, since the job below moves the original away. The job shares
  // ownership, so the request lives on if the caller drops it.
  auto request = std::make_shared<TextureRequest>(url);
  enqueue(
      [this, request, url = std::move(url)]() -> std::function<void()> {
        Fetched fetched = Fetch(url, settings_,
                                std::min(settings_.maxBytes, settings_.maxPictureBytes), stopping_);
        if (!fetched.error.empty())
          return [request, error = std::move(fetched.error)]() mutable {
            request->fail(std::move(error));
          };
        DecodedPicture picture = PictureDecoder::decode(fetched.body, url);
        return [request, picture = std::move(picture)]() mutable {
          if (picture.texture)
            request->succeed(std::move(picture.texture));
          else
            request->fail(std::move(picture.error));
        };
      },
      "texture download");
  return request;
}

std::shared_ptr<XmlRequest> CurlWebRequests::getXml(std::string url, std::string nodePath) {
  auto request = std::make_shared<XmlRequest>(url);
  enqueue(
      [this, request, url = std::move(url),
       nodePath = std::move(nodePath)]() -> std::function<void()> {
        Fetched fetched = Fetch(url, settings_, settings_.maxBytes, stopping_);
        std::string error = std::move(fetched.error);
        auto document = std::make_shared<XmlDocument>();
        // An empty string means success, so a failed fetch skips the parse and keeps its own
        // error.
        if (error.empty()) error = XmlDocument::load(*document, fetched.body, url, nodePath);
        return [request, document = std::move(document), error = std::move(error)]() mutable {
          if (error.empty())
            request->succeed(std::move(document));
          else
            request->fail(std::move(error));
        };
      },
      "XML document fetch");
  return request;
}

void CurlWebRequests::enqueue(Job job, std::string what) {
  {
    std::lock_guard lock(mutex_);
    jobs_.emplace_back(std::move(job), std::move(what));
  }
  wake_.notify_one();
}

bool CurlWebRequests::waitIdle(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  // A running job has already left the queue, so an empty queue alone does not mean idle.
  return idle_.wait_for(lock, limit, [this] { return jobs_.empty() && !busy_; });
}

void CurlWebRequests::work() {
  for (;;) {
    std::pair<Job, std::string> next;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // Checked before the queue, so jobs still waiting at shutdown are dropped.
      if (stopping_) return;
      next = std::move(jobs_.front());
      jobs_.pop_front();
      // Set under the lock that removes the job, leaving no moment when `waitIdle` could see
      // neither.
      busy_ = true;
    }
    // Runs without the lock, so other threads can queue requests during a long download.
    std::function<void()> completion = next.first();
    // Posted before `busy_` clears, so once `waitIdle` returns true the completions are already
    // with the executor.
    if (!stopping_) executor_.post(std::move(completion), std::move(next.second));
    {
      std::lock_guard lock(mutex_);
      busy_ = false;
    }
    idle_.notify_all();
  }
}

}  // namespace platform
