/*
 * Turns the machine's clock and time zone rules into ticks, and picks the clock callers get: the
 * running engine's, or one shared system clock when no engine runs.
 */
#include "engine/core/WallClock.h"

#include <chrono>
#include <ctime>

#include "engine/core/Engine.h"

namespace engine {

int64_t SystemWallClock::utcNowTicks() const {
  auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  auto ticks =
      std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>>(
          sinceEpoch);
  return kUnixEpochTicks + ticks.count();
}

int64_t SystemWallClock::utcOffsetTicksAt(int64_t utcTicks) const {
  // Division drops the part second, since zone lookup takes whole seconds.
  std::time_t seconds = static_cast<std::time_t>((utcTicks - kUnixEpochTicks) / kTicksPerSecond);
  std::tm local{};
  if (!localtime_r(&seconds, &local)) return 0;
  // An offset of 3600 s becomes 36,000,000,000 ticks.
  return static_cast<int64_t>(local.tm_gmtoff) * kTicksPerSecond;
}

const WallClock& wallClock() {
  if (Engine* engine = Engine::current()) return engine->wallClock();
  static SystemWallClock system;
  return system;
}

}  // namespace engine
