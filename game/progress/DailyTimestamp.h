#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {
class WallClock;
}

namespace game {

/// The moment the daily reward was last claimed, saved under "Timestamp" as the decimal text of
/// a packed local date and time: bits 63-62 hold the kind (10 = local), bits 61-0 the moment as
/// UTC ticks (100 ns since 1 January of year 1, 00:00 UTC). Moments are handed out as local
/// clock readings, in ticks, converted with the UTC offset in force at that moment.
class DailyTimestamp {
 public:
  static constexpr std::string_view kKey = "Timestamp";
  /// 13 October 2020, 15:48:33.011 UTC: long enough ago that a fresh save has the daily reward
  /// waiting.
  static constexpr std::string_view kDefaultText = "-8585990027724662118";

  /// Packs the local clock reading `localTicks` (a moment of years 1-9999).
  static int64_t Pack(int64_t localTicks, const engine::WallClock& clock);
  /// The local clock reading of a packed moment, or nothing when bits 61-0 lie past the end of
  /// year 9999. The kind bits are not checked.
  static std::optional<int64_t> Unpack(int64_t packed, const engine::WallClock& clock);
  /// The signed 64-bit number in `text` (decimal, surrounding white space allowed), or nothing.
  static std::optional<int64_t> Parse(std::string_view text);

  /// The stored moment as a local clock reading of the engine's wall clock. A missing key reads
  /// the default; text that is not a packed moment logs one info line naming the key and also
  /// reads the default.
  static int64_t ReadLocal();
  /// Stores the current moment of the engine's wall clock.
  static void StoreNow();
  /// Hours from the stored moment to the current local time, both as local clock readings (so a
  /// change of the UTC offset in between counts); negative when the stored moment lies ahead.
  static double HoursSince();
};

}  // namespace game
