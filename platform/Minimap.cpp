#include "platform/Minimap.h"

#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "platform/MinimapRegistry.h"

namespace platform {

void Minimap::setTarget(engine::SceneObject& object) {
  target = object;
  follow();
}

void Minimap::onLateFrame() {
  follow();
}

void Minimap::follow() {
  engine::SceneObject* followed = target.get();
  if (!followed) return;
  const engine::Transform& t = followed->transform();
  center_ = t.position();
  engine::Vector3 forward = t.forward();
  // A target pointing straight up or down has no heading; keep the last one.
  if (forward.x * forward.x + forward.z * forward.z > 1e-8f)
    heading_ = t.heading() * 180 / std::numbers::pi_v<float>;
}

MinimapPoint Minimap::toMap(engine::Vector3 world) const {
  engine::Vector3 offset = world - center_;
  if (!rotateWithTarget) return {offset.x / range, offset.z / range};
  float radians = heading_ * std::numbers::pi_v<float> / 180;
  float s = std::sin(radians);
  float c = std::cos(radians);
  // Components along the target's flat right (cos, 0, -sin) and forward (sin, 0, cos).
  return {(offset.x * c - offset.z * s) / range, (offset.x * s + offset.z * c) / range};
}

const std::vector<MinimapItem*>& Minimap::items() const {
  return engine().scene().service<MinimapRegistry>().items();
}

}  // namespace platform
