/*
 * Checks how a local clock reading is packed into one 64-bit integer, saved as decimal text and
 * read back. Pack subtracts the UTC offset and marks the value as local in its top two bits, and
 * Unpack adds the offset in force at that UTC moment. StoreNow writes the present moment,
 * ReadLocal returns the stored one or a default, and HoursSince gives the distance between the two
 * local readings. Settable clocks stand in for the system's, so the expected ticks are exact.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "game/progress/DailyTimestamp.h"
#include "support/TestEngine.h"

using engine::kTicksPerHour;
using engine::LogLevel;
using game::DailyTimestamp;
using testing_support::TestEngine;

namespace {

constexpr int64_t kDefaultUtcTicks = 637382009130113690;
constexpr int64_t kMinute = 60 * engine::kTicksPerSecond;

// UTC ticks of a calendar moment.
int64_t UtcTicks(std::chrono::sys_time<std::chrono::milliseconds> moment) {
  // A tick is 100 nanoseconds, so one millisecond is 10'000 ticks, counted on from the Unix epoch.
  return engine::kUnixEpochTicks + moment.time_since_epoch().count() * 10'000;
}

// A clock whose UTC offset steps up by an hour at `switchUtc`, as when summer time begins.
class SummerTimeClock final : public engine::WallClock {
 public:
  SummerTimeClock(int64_t nowUtc, int64_t switchUtc) : now_(nowUtc), switch_(switchUtc) {}
  int64_t utcNowTicks() const override { return now_; }
  // The offset depends on the moment asked about, not on now_, so a stored moment keeps the offset
  // it was saved under. The switch moment itself already has the later offset.
  int64_t utcOffsetTicksAt(int64_t utcTicks) const override {
    return utcTicks < switch_ ? 1 * kTicksPerHour : 2 * kTicksPerHour;
  }
  void setUtc(int64_t utc) { now_ = utc; }

 private:
  int64_t now_;
  int64_t switch_;
};

TEST(DailyTimestamp, TheDefaultIsALocalMomentInOctober2020) {
  using namespace std::chrono;
  std::optional<int64_t> packed = DailyTimestamp::Parse(DailyTimestamp::kDefaultText);
  ASSERT_TRUE(packed);
  engine::FakeWallClock utcClock;
  // This clock's offset is 0, so the local reading equals the UTC ticks.
  EXPECT_EQ(DailyTimestamp::Unpack(*packed, utcClock), kDefaultUtcTicks);
  // 13 October 2020, 15:48:33.011 UTC, and a fraction of a millisecond.
  EXPECT_EQ(kDefaultUtcTicks / 10'000,
            UtcTicks(sys_days{2020y / October / 13} + 15h + 48min + 33s + 11ms) / 10'000);
  // The cast matters: the packed value is negative, and shifting it as signed would copy the sign
  // bit down and give -2 instead of 0b10.
  EXPECT_EQ(static_cast<uint64_t>(*packed) >> 62, 0b10u) << "kind bits say local";

  // Packing the same moment's local reading gives the default back, whatever the offset.
  for (int64_t offset : {int64_t{0}, 5 * kTicksPerHour + 30 * kMinute, -7 * kTicksPerHour}) {
    engine::FakeWallClock clock(kDefaultUtcTicks, offset);
    // Pack takes the local reading and removes the offset again, so 5 h 30 min added here cancels
    // out.
    EXPECT_EQ(DailyTimestamp::Pack(kDefaultUtcTicks + offset, clock), *packed) << offset;
  }
}

TEST(DailyTimestamp, PackAndUnpackRoundTripWithTheOffsetInForce) {
  // Negative, zero and positive offsets, including ones that are not whole hours.
  const int64_t offsets[] = {-12 * kTicksPerHour, -3 * kTicksPerHour - 30 * kMinute, 0,
                             5 * kTicksPerHour + 45 * kMinute, 14 * kTicksPerHour};
  const int64_t local = UtcTicks(std::chrono::sys_days{std::chrono::year{2031} / 2 / 28});
  for (int64_t offset : offsets) {
    engine::FakeWallClock clock(local, offset);
    int64_t packed = DailyTimestamp::Pack(local, clock);
    // The mask drops the two kind bits and leaves the UTC ticks to compare.
    EXPECT_EQ(static_cast<uint64_t>(packed) & ((uint64_t{1} << 62) - 1),
              static_cast<uint64_t>(local - offset))
        << "bits 61-0 hold UTC ticks, offset " << offset;
    EXPECT_EQ(DailyTimestamp::Unpack(packed, clock), local) << offset;
  }
}

TEST(DailyTimestamp, StoreNowSavesTheMomentAsPackedDecimalText) {
  TestEngine t;
  const int64_t utc = UtcTicks(std::chrono::sys_days{std::chrono::year{2024} / 3 / 9});
  t.clock->setUtc(utc);
  t.clock->setOffset(-7 * kTicksPerHour);

  DailyTimestamp::StoreNow();
  std::string text = t.prefs->getString(DailyTimestamp::kKey, "");
  // Setting bit 63 and leaving bit 62 clear gives the kind bits 10, which makes the saved decimal
  // number negative.
  ASSERT_EQ(text,
            std::to_string(static_cast<int64_t>((uint64_t{1} << 63) | static_cast<uint64_t>(utc))));
  EXPECT_EQ(DailyTimestamp::ReadLocal(), utc - 7 * kTicksPerHour);
}

TEST(DailyTimestamp, HoursSinceCountsFromTheStoredMoment) {
  TestEngine t;
  t.clock->setUtc(UtcTicks(std::chrono::sys_days{std::chrono::year{2025} / 6 / 1}));
  t.clock->setOffset(2 * kTicksPerHour);
  // Nothing is stored yet, so the count runs from the default moment in 2020.
  EXPECT_GT(DailyTimestamp::HoursSince(), 24.0) << "a fresh save has the daily reward waiting";

  DailyTimestamp::StoreNow();
  EXPECT_DOUBLE_EQ(DailyTimestamp::HoursSince(), 0.0);
  t.clock->advanceHours(23.5);
  EXPECT_DOUBLE_EQ(DailyTimestamp::HoursSince(), 23.5);
  t.clock->advanceHours(0.5);
  EXPECT_DOUBLE_EQ(DailyTimestamp::HoursSince(), 24.0);
  // Turning the clock back from 24 hours after the save to 24 hours before it gives a negative
  // result; it is not clamped to 0.
  t.clock->advanceHours(-48);
  EXPECT_DOUBLE_EQ(DailyTimestamp::HoursSince(), -24.0);
}

TEST(DailyTimestamp, HoursSinceMeasuresBetweenLocalClockReadings) {
  TestEngine t;
  const int64_t stored = UtcTicks(std::chrono::sys_days{std::chrono::year{2025} / 3 / 29});
  // The test keeps its own pointer so it can move the clock after the engine has taken it.
  auto clock = std::make_shared<SummerTimeClock>(stored, stored + 12 * kTicksPerHour);
  t.engine.setWallClock(clock);
  DailyTimestamp::StoreNow();

  // 24 hours of UTC across the switch are 25 hours on the local clock.
  clock->setUtc(stored + 24 * kTicksPerHour);
  // The save is read at UTC+1 and the present at UTC+2, so the difference is 24 + 2 - 1 hours.
  EXPECT_DOUBLE_EQ(DailyTimestamp::HoursSince(), 25.0);
}

TEST(DailyTimestamp, TextThatIsNotAPackedMomentReadsTheDefault) {
  // Covers empty text, letters, trailing characters, doubled signs, an exponent and a number too
  // large for 64 bits. The last entry does parse, but its ticks are out of range.
  const char* bad[] = {"", "abc", "12x", "--5", "+-5", "1e9", "99999999999999999999",
                       // bits 61-0 past the end of year 9999
                       "4611686018427387903"};
  for (const char* text : bad) {
    // A new engine for each text, so the log holds just the line that this text caused.
    TestEngine t;
    t.prefs->setString(DailyTimestamp::kKey, text);
    EXPECT_EQ(DailyTimestamp::ReadLocal(), kDefaultUtcTicks) << '"' << text << '"';
    ASSERT_EQ(t.logSink->lines().size(), 1u) << text;
    EXPECT_EQ(t.logSink->lines()[0].level, LogLevel::Info);
    EXPECT_NE(t.logSink->lines()[0].text.find("Timestamp"), std::string::npos);
  }

  TestEngine t;
  // The default moment's own number with white space around it. The result would be the same after
  // a fallback, so the empty log is what shows that the text was accepted.
  t.prefs->setString(DailyTimestamp::kKey, " -8585990027724662118\n");
  EXPECT_EQ(DailyTimestamp::ReadLocal(), kDefaultUtcTicks);
  EXPECT_TRUE(t.logSink->lines().empty());
}

}  // namespace
