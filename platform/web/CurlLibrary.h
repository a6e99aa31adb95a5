#pragma once

#include <curl/curl.h>

#include <string>

namespace platform {

/// libcurl, opened the first time a transfer needs it rather than as the game starts: most runs
/// fetch nothing, and the library with the TLS, directory and login libraries it brings took
/// longer to load than a whole menu. The calls are libcurl's own, reached through the opened
/// library.
class CurlLibrary {
 public:
  /// The library, opened and set up once (from any thread); null when it cannot be, with
  /// `error` saying why.
  static const CurlLibrary* get(std::string& error);

  CURL* (*easyInit)() = nullptr;
  CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*easyPerform)(CURL*) = nullptr;
  CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
  void (*easyCleanup)(CURL*) = nullptr;
  const char* (*easyStrerror)(CURLcode) = nullptr;

 private:
  CurlLibrary() = default;
};

}  // namespace platform
