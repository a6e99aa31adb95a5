#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace content {

/// The game's data files: `name` in the folder `FERNFLIGHT_DATA` names, else in the data/
/// folder the game was built with.
std::filesystem::path dataFile(std::string_view name);

/// The whole of `file`, or nothing with `error` set to a line naming the file and the fault.
std::optional<std::string> readDataFile(const std::filesystem::path& file, std::string& error);

}  // namespace content
