/*
 * Sends the analytics event configured in the scene once, on creation, if enabled.
 */
#include "game/services/CustomEventManager.h"

#include "platform/Platform.h"

namespace game {

void CustomEventManager::onCreate() {
  if (executeAtAwake) platform::services().engineAnalytics().customEvent(eventName);
}

}  // namespace game
