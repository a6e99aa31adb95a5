#pragma once

// A tiny HTTP server for tests of the web requests: it listens on 127.0.0.1 at a port the
// system picks, answers each request from a fixed table of paths, and stops when destroyed or
// after `lifetime` at the latest, so a test that goes wrong cannot leave it running.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace testing_support {

class LoopbackHttpServer {
 public:
  struct Response {
    int status = 200;
    std::string body{};
    bool silent = false;  // accept the connection, read the request and never answer
  };

  explicit LoopbackHttpServer(std::map<std::string, Response> routes,
                              std::chrono::seconds lifetime = std::chrono::seconds(30))
      : routes_(std::move(routes)), deadline_(std::chrono::steady_clock::now() + lifetime) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0) throw std::runtime_error("test server: no socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 8) != 0) {
      ::close(listener_);
      throw std::runtime_error("test server: cannot listen on 127.0.0.1");
    }
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }

  ~LoopbackHttpServer() {
    stop_ = true;
    thread_.join();
    for (int fd : held_)
      ::close(fd);
    ::close(listener_);
  }
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  /// "http://127.0.0.1:PORT/path".
  std::string url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
  }
  /// Requests received so far.
  int requests() const { return requests_; }
  /// The paths requested, in order; read it after the requests are over.
  const std::vector<std::string>& paths() const { return paths_; }

 private:
  // Waits up to a short slice for `fd` to be readable, so that the loop sees `stop_` in time.
  static bool readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 20) > 0;
  }
  bool running() const { return !stop_ && std::chrono::steady_clock::now() < deadline_; }

  void serve() {
    while (running()) {
      if (!readable(listener_)) continue;
      const int client = ::accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      std::string request;
      char buffer[2048];
      while (running() && request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        if (!readable(client)) continue;
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<size_t>(n));
      }
      const size_t start = request.find(' ');
      const size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
      const std::string path =
          end == std::string::npos ? std::string() : request.substr(start + 1, end - start - 1);
      paths_.push_back(path);
      ++requests_;
      auto route = routes_.find(path);
      const Response response = route == routes_.end() ? Response{404, "not found"} : route->second;
      if (response.silent) {
        held_.push_back(client);  // closed when the server stops
        continue;
      }
      const std::string reply = "HTTP/1.1 " + std::to_string(response.status) +
                                " Test\r\nContent-Length: " + std::to_string(response.body.size()) +
                                "\r\nConnection: close\r\n\r\n" + response.body;
      size_t sent = 0;
      while (sent < reply.size()) {
        const ssize_t n = ::send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
      }
      ::close(client);
    }
  }

  std::map<std::string, Response> routes_;
  std::chrono::steady_clock::time_point deadline_;
  int listener_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_ = false;
  std::atomic<int> requests_ = 0;
  std::vector<std::string> paths_;
  std::vector<int> held_;
  std::thread thread_;
};

}  // namespace testing_support
