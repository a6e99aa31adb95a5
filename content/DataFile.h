#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace content {

/// The largest data file the game reads, in bytes: far above any real one, small enough that a
/// wrong file is refused at once.
inline constexpr std::uintmax_t kDataFileLimit = 4u << 20;

/// The game's data files: `name` in the folder `FERNFLIGHT_DATA` names, else in the installed
/// data folder beside the executable (`FERNFLIGHT_INSTALLED_DATA`, relative to the folder the
/// executable is in) when it is there, else in the data/ folder of the source tree a build-tree
/// executable was built from.
std::filesystem::path dataFile(std::string_view name);

/// Where an installed game keeps its data, found from the executable's own path; empty when
/// that path cannot be read.
std::filesystem::path installedDataFolder();

/// The whole of `file`, or nothing with `error` set to one line naming the file and the fault.
/// Only a regular file of at most `kDataFileLimit` bytes is read; a FIFO, a device or a folder
/// is refused without waiting on it.
std::optional<std::string> readDataFile(const std::filesystem::path& file, std::string& error);

/// Reads `file` and checks its text with `parse(text, fileName)`; a file that cannot be read
/// gives a `Load` with only its `error` set.
template <class Load, class Parse>
Load loadDataFile(const std::filesystem::path& file, Parse parse) {
  std::string error;
  std::optional<std::string> text = readDataFile(file, error);
  if (!text) {
    Load out;
    out.error = std::move(error);
    return out;
  }
  return parse(*text, file.filename().string());
}

}  // namespace content
