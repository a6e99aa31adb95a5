/*
 * Loads libcurl with dlopen and looks up its functions by name, so the program can start and run
 * without the library present. The first `get` does the work under a once flag and keeps the
 * outcome; later calls return the same table or the same reason for failure, with no second
 * attempt.
 */
#include "platform/web/CurlLibrary.h"

#include <dlfcn.h>
#include <fmt/format.h>

#include <mutex>

namespace platform {
namespace {

// The library's file as the runtime package installs it, by its ABI's name.
constexpr const char* kLibrary = "libcurl.so.4";

// `F` is deduced from the pointer passed in. The cast checks nothing, so that pointer's declared
// signature has to match libcurl's.
template <class F>
bool resolve(void* library, const char* name, F& function, std::string& error) {
  void* symbol = dlsym(library, name);
  if (!symbol) {
    error = fmt::format("{} has no {}", kLibrary, name);
    return false;
  }
  function = reinterpret_cast<F>(symbol);
  return true;
}

}  // namespace

const CurlLibrary* CurlLibrary::get(std::string& error) {
  static std::once_flag opened;
  static CurlLibrary library;
  static const CurlLibrary* ready = nullptr;
  static std::string why;
  std::call_once(opened, [] {
    // Kept open for the rest of the run: transfers may be under way on any thread.
    void* handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* text = dlerror();
      why = fmt::format("{} could not be loaded ({})", kLibrary, text ? text : "no reason given");
      return;
    }
    CURLcode (*globalInit)(long) = nullptr;
    if (!resolve(handle, "curl_global_init", globalInit, why) ||
        !resolve(handle, "curl_easy_init", library.easyInit, why) ||
        !resolve(handle, "curl_easy_setopt", library.easySetopt, why) ||
        !resolve(handle, "curl_easy_perform", library.easyPerform, why) ||
        !resolve(handle, "curl_easy_getinfo", library.easyGetinfo, why) ||
        !resolve(handle, "curl_easy_cleanup", library.easyCleanup, why) ||
        !resolve(handle, "curl_easy_strerror", library.easyStrerror, why))
      return;
    // Runs after the lookups because its failure text needs `easyStrerror`.
    if (CURLcode code = globalInit(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
      why = fmt::format("{} could not be set up ({})", kLibrary, library.easyStrerror(code));
      return;
    }
    // Set last, so a partly filled table is never handed out.
    ready = &library;
  });
  if (!ready) error = why;
  return ready;
}

}  // namespace platform
