#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

/// Sends one custom event, named in the scene, to the engine's analytics service when its
/// object first becomes active.
class CustomEventManager : public engine::Component {
 public:
  /// Whether the event is sent on creation; when false the component sends nothing at all.
  bool executeAtAwake = true;
  /// The event's name; an empty name is refused by the service with an error line.
  std::string eventName;

  /// Sends `eventName` without parameters when `executeAtAwake` is set.
  void onCreate() override;
};

}  // namespace game
