#include "game/progress/DailyTimestamp.h"

#include <fmt/format.h>

#include <charconv>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/progress/StoredText.h"

namespace game {
namespace {

constexpr uint64_t kLocalKind = uint64_t{1} << 63;
constexpr uint64_t kTicksMask = (uint64_t{1} << 62) - 1;
// The last tick of 31 December 9999, the latest moment a date can name.
constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;

int64_t PackUtc(int64_t utcTicks) {
  return static_cast<int64_t>(kLocalKind | (static_cast<uint64_t>(utcTicks) & kTicksMask));
}

}  // namespace

int64_t DailyTimestamp::Pack(int64_t localTicks, const engine::WallClock& clock) {
  // The clock gives offsets by UTC moment: estimate the UTC moment from the offset near the
  // local reading, then take the offset in force at that estimate, which settles it except in
  // the hour that repeats when the clocks go back.
  int64_t offset = clock.utcOffsetTicksAt(localTicks);
  offset = clock.utcOffsetTicksAt(localTicks - offset);
  return PackUtc(localTicks - offset);
}

std::optional<int64_t> DailyTimestamp::Unpack(int64_t packed, const engine::WallClock& clock) {
  auto utcTicks = static_cast<int64_t>(static_cast<uint64_t>(packed) & kTicksMask);
  if (utcTicks > kMaxTicks) return std::nullopt;
  return utcTicks + clock.utcOffsetTicksAt(utcTicks);
}

std::optional<int64_t> DailyTimestamp::Parse(std::string_view text) {
  text = TrimSpace(text);
  int64_t packed = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, packed);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return packed;
}

int64_t DailyTimestamp::ReadLocal() {
  const engine::WallClock& clock = engine::wallClock();
  std::string text = engine::preferences().getString(kKey, kDefaultText);
  std::optional<int64_t> local;
  if (std::optional<int64_t> packed = Parse(text)) local = Unpack(*packed, clock);
  if (!local) {
    engine::log().info(fmt::format(
        "preference \"{}\" is not a packed date and time; reading the default instead", kKey));
    local = Unpack(*Parse(kDefaultText), clock);
  }
  return *local;
}

void DailyTimestamp::StoreNow() {
  // Packing the UTC reading directly, rather than the local one, stays exact in the hour that
  // repeats when the clocks go back.
  int64_t packed = PackUtc(engine::wallClock().utcNowTicks());
  engine::preferences().setString(kKey, std::to_string(packed));
}

double DailyTimestamp::HoursSince() {
  int64_t ticks = engine::wallClock().localNowTicks() - ReadLocal();
  return static_cast<double>(ticks) / static_cast<double>(engine::kTicksPerHour);
}

}  // namespace game
