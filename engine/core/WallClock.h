#pragma once

#include <cstdint>

namespace engine {

/// Moments as 100-nanosecond ticks since 1 January of year 1, 00:00 UTC.
inline constexpr int64_t kTicksPerSecond = 10'000'000;
inline constexpr int64_t kTicksPerHour = 3600 * kTicksPerSecond;
/// Ticks from 1 January 0001 to the Unix epoch.
inline constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

/// The local date and time of the machine. Tests set it with `FakeWallClock`.
class WallClock {
 public:
  virtual ~WallClock() = default;
  /// The current moment, UTC.
  virtual int64_t utcNowTicks() const = 0;
  /// The local clock's offset from UTC at the moment `utcTicks`, in ticks (local = UTC + offset).
  virtual int64_t utcOffsetTicksAt(int64_t utcTicks) const = 0;
  /// The current local clock reading, in ticks.
  int64_t localNowTicks() const {
    int64_t utc = utcNowTicks();
    return utc + utcOffsetTicksAt(utc);
  }
};

/// The machine's clock and its time zone rules.
class SystemWallClock final : public WallClock {
 public:
  int64_t utcNowTicks() const override;
  int64_t utcOffsetTicksAt(int64_t utcTicks) const override;
};

/// A clock that stands still until a test moves it, with a fixed UTC offset.
class FakeWallClock final : public WallClock {
 public:
  explicit FakeWallClock(int64_t utcTicks = kUnixEpochTicks, int64_t offsetTicks = 0)
      : utc_(utcTicks), offset_(offsetTicks) {}
  int64_t utcNowTicks() const override { return utc_; }
  int64_t utcOffsetTicksAt(int64_t) const override { return offset_; }
  void setUtc(int64_t utcTicks) { utc_ = utcTicks; }
  void setOffset(int64_t offsetTicks) { offset_ = offsetTicks; }
  void advanceHours(double hours) { utc_ += static_cast<int64_t>(hours * kTicksPerHour); }

 private:
  int64_t utc_;
  int64_t offset_;
};

/// The wall clock of the running engine (the system clock unless a test set another).
const WallClock& wallClock();

}  // namespace engine
