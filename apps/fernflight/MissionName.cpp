/*
 * Turns a mission index into the words a person reads and a `--mission` value back into an index,
 * so that a catalogue mission's name shows the very value to type.
 */
#include "apps/fernflight/MissionName.h"

#include <fmt/format.h>

#include <charconv>

#include "game/missions/MissionData.h"

namespace app {

using game::MissionData;

std::string missionNumber(int index) {
  return fmt::format("Mission {:02}", index + 1);
}

std::string missionName(int index) {
  if (index == MissionData::kTutorialMission)
    return fmt::format("Tutorial flight (--mission {})", kTutorialWord);
  if (index < 0 || index > MissionData::kLastMission)
    return fmt::format("mission {} (--mission {})", index, index);
  return fmt::format("{} {} (--mission {})", missionNumber(index),
                     MissionData::MissionHeader[static_cast<size_t>(index)], index);
}

std::optional<int> parseMission(std::string_view text) {
  if (text == kTutorialWord) return MissionData::kTutorialMission;
  int index = 0;
  // `from_chars` skips no spaces and takes no plus sign, and anything left over is refused, so "
  // 3", "+3" and "3x" all give nothing.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), index);
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || index < 0 ||
      index > MissionData::kTutorialMission)
    return std::nullopt;
  return index;
}

}  // namespace app
