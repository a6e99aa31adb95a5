#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

namespace game {
class AeroplaneController;
}

namespace content {

/// The flight range's crash rules, on the aircraft: the game's rules for solid ground and
/// water, without the mission's checkpoints and cargo. Water sinks the aircraft; the runway (its
/// surface and the zone above it, both tagged "Runway") may only be touched with the gear down;
/// anything else it touches, solid or zone, blows it up.
class RangeRules : public engine::Component {
 public:
  engine::Ref<game::AeroplaneController> aircraft{this, "aircraft"};
  /// The HUD's gear light: shown while the gear is down.
  engine::Ref<engine::Image> gearLight{this, "gearLight"};

  /// Whether the aircraft was blown up or sunk, and what it touched first.
  bool crashed() const { return crashed_; }
  const std::string& cause() const { return cause_; }

  void onTriggerEnter(const engine::Contact& contact) override;
  void onTriggerStay(const engine::Contact& contact) override;
  void onCollisionBegin(const engine::Contact& contact) override;
  void onCollisionContinue(const engine::Contact& contact) override;

 private:
  bool gearDown() const;
  void judge(const engine::Contact& contact);
  void crash(const engine::Contact& contact, bool sink);

  bool crashed_ = false;
  std::string cause_;
};

}  // namespace content
