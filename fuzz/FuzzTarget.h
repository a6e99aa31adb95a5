#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

/// Feeds one input to the target; libFuzzer calls it, and so does the replay program.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

/// The input as text.
inline std::string_view text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

/// Stops the run when a promise of the code under test is broken, so that the fuzzer keeps the
/// input that broke it.
inline void require(bool promise) {
  if (!promise) std::abort();
}

/// A loader's error line: one line that starts with the file's name.
inline bool oneLineNaming(std::string_view error, std::string_view file) {
  return error.find('\n') == std::string_view::npos && error.substr(0, file.size()) == file &&
         error.size() > file.size() + 2;
}

}  // namespace fuzz
