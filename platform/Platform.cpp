#include "platform/Platform.h"

#include <stdexcept>

namespace platform {

namespace {
Platform* gCurrent = nullptr;
}  // namespace

Platform::Platform(engine::Engine& engine, PlatformSettings settings)
    : adSettings_(std::move(settings.ads)),
      ads_(engine, std::move(settings.adSimulation)),
      analytics_(settings.analyticsCollectionEnabled),
      previous_(gCurrent) {
  gCurrent = this;
}

Platform::~Platform() {
  if (gCurrent == this) gCurrent = previous_;
}

Platform* Platform::current() {
  return gCurrent;
}

Platform& services() {
  if (!gCurrent) throw std::logic_error("no platform services are running (the host makes them)");
  return *gCurrent;
}

}  // namespace platform
