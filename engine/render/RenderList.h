#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/effects/Light.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/math/Matrix4.h"
#include "engine/render/RenderShape.h"
#include "engine/ui/Color.h"

namespace engine {

class Engine;
class SceneObject;

/// One shape to draw this frame.
struct RenderItem {
  RenderShape::Kind kind = RenderShape::Kind::Box;
  /// The object's world transform; the shape's centre sits at `offset` in that frame.
  Matrix4 world;
  Vector3 offset;
  Vector3 size = Vector3::one();
  /// Colour and alpha: below 1 the shape is see-through.
  Color color;
  bool wireframe = false;
  /// Names the mesh of a height field, see `RenderShape::meshKey`.
  uint64_t meshKey = 0;
  /// The shape itself, for its heights; valid until the next frame's collection.
  const RenderShape* shape = nullptr;

  /// The shape's frame: `world` moved to the shape's centre.
  Matrix4 model() const { return world * Matrix4::translation(offset); }
};

/// One light that shines this frame (its effective intensity is above 0).
struct RenderLight {
  Light::Kind kind = Light::Kind::Point;
  Color color;
  float intensity = 1;
  Vector3 position;
  /// Where it shines: the object's forward axis (directional and spot lights).
  Vector3 direction = Vector3::forward();
  float range = 10;
  float spotAngle = 30;
};

/// One particle emitter that plays this frame.
struct RenderParticles {
  Vector3 position;
  /// The object's up axis: particles leave along it.
  Vector3 direction = Vector3::up();
  ParticleSystem::Look look;
  float emissionRate = 0;
  /// Distinguishes emitters, so that each one's puffs scatter differently.
  uint64_t key = 0;
};

/// The eye drawn through this frame.
struct RenderCamera {
  Vector3 position;
  Quaternion rotation;
  float fieldOfView = 60;
  float nearClip = 0.3f;
  float farClip = 30000;
  Color background;
};

/// What the world looks like this frame, collected at the engine's render phase: every enabled
/// render shape on an active object with its world transform composed down the hierarchy, the
/// lights, the playing particle emitters and the active camera. A window host makes it with
/// `engine.service<RenderList>()` and draws it after each tick; headless hosts never make it,
/// and pay nothing. Collecting reuses its lists: in steady state it allocates nothing.
class RenderList final : public EngineSystem {
 public:
  explicit RenderList(Engine& engine) : engine_(engine) {}

  /// Collects the lists again from the live scene.
  void collect();
  void render() override { collect(); }

  /// Opaque and see-through shapes, in scene order (parents before children).
  const std::vector<RenderItem>& items() const { return items_; }
  const std::vector<RenderLight>& lights() const { return lights_; }
  const std::vector<RenderParticles>& particles() const { return particles_; }
  /// The active camera, or null when the scene has none shown.
  const RenderCamera* camera() const { return hasCamera_ ? &camera_ : nullptr; }
  /// Game seconds at the collection, for animated effects.
  double time() const { return time_; }
  /// How many times the lists were collected.
  uint64_t collections() const { return collections_; }

 private:
  void visit(const SceneObject& object, const Matrix4& parent);

  Engine& engine_;
  std::vector<RenderItem> items_;
  std::vector<RenderLight> lights_;
  std::vector<RenderParticles> particles_;
  RenderCamera camera_;
  bool hasCamera_ = false;
  double time_ = 0;
  uint64_t collections_ = 0;
};

}  // namespace engine
