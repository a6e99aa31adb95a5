// The saved daily-reward moment is text a player's save can hold anything in: it reads as a
// number or as nothing, and a number it reads is the one it writes back.

#include <string>

#include "fuzz/FuzzTarget.h"
#include "game/progress/DailyTimestamp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::optional<std::int64_t> value = game::DailyTimestamp::Parse(fuzz::text(data, size));
  if (value) fuzz::require(game::DailyTimestamp::Parse(std::to_string(*value)) == value);
  return 0;
}
