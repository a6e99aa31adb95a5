#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace app {

/// The value of `--mission` that names the tutorial flight (also its index, 16).
inline constexpr std::string_view kTutorialWord = "tutorial";

/// A mission as a person reads it on the command line: as the game shows it, with the index that
/// `--mission` takes, "Mission 02 Race Gates (--mission 1)"; the tutorial flight is
/// "Tutorial flight (--mission tutorial)".
std::string missionName(int index);

/// The game's own number for a mission of the catalogue, "Mission 02" for index 1.
std::string missionNumber(int index);

/// A `--mission` value: an index 0 to 15, 16 or "tutorial" for the tutorial flight; nothing when
/// it is neither.
std::optional<int> parseMission(std::string_view text);

}  // namespace app
