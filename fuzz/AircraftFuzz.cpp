// The aircraft file's reader: any text gives aircraft or one error line, never a crash.

#include <cmath>

#include "content/AircraftData.h"
#include "fuzz/FuzzTarget.h"

// Parses the input as an aircraft file and aborts through `require` when the result breaks a
// promise: a failed load must carry no aircraft, a successful one only aircraft with a name,
// wheels and usable numbers.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  content::AircraftData::Load load =
      content::AircraftData::parse(fuzz::text(data, size), "aircraft.json");
  fuzz::require(load.ok() == load.error.empty());
  if (!load.ok()) {
    fuzz::require(load.aircraft.empty() && fuzz::oneLineNaming(load.error, "aircraft.json"));
    return 0;
  }
  for (const content::AircraftData& a : load.aircraft) {
    fuzz::require(!a.name.empty() && a.price >= 0 && !a.wheels.empty());
    // Infinity would pass `> 0` on its own, so finiteness is tested separately.
    fuzz::require(std::isfinite(a.mass) && a.mass > 0 && std::isfinite(a.m_MaxEnginePower));
    for (const content::WheelData& w : a.wheels)
      fuzz::require(std::isfinite(w.position.x) && std::isfinite(w.radius) && w.radius > 0);
  }
  return 0;
}
