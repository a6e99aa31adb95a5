/*
 * Looks the device up in the running engine on each call.
 */
#include "engine/device/Device.h"

#include "engine/core/Engine.h"

namespace engine {

Device& device() {
  return Engine::require().device();
}

}  // namespace engine
