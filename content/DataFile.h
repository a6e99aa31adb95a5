#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace content {

/// The game's data files: `name` in the folder `FERNFLIGHT_DATA` names, else in the data/
/// folder the game was built with.
std::filesystem::path dataFile(std::string_view name);

/// The whole of `file`, or nothing with `error` set to a line naming the file and the fault.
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
