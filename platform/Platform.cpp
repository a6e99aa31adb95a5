/*
 * Builds one run's services from its settings and gives access to the current set, throwing when
 * there is none.
 */
#include "platform/Platform.h"

#include <stdexcept>

namespace platform {

// Each move empties a different member of `settings`, so no initialiser reads a moved-from value.
Platform::Platform(engine::Engine& engine, PlatformSettings settings)
    : adSettings_(std::move(settings.ads)),
      ads_(engine, std::move(settings.adSimulation)),
      analytics_(settings.analyticsCollectionEnabled) {}

Platform::~Platform() = default;

Platform* Platform::current() {
  return engine::CurrentInstance<Platform>::current();
}

Platform& services() {
  Platform* platform = Platform::current();
  if (!platform) throw std::logic_error("no platform services are running (the host makes them)");
  return *platform;
}

}  // namespace platform
