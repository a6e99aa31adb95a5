/*
 * Rebuilds the frame's draw lists from the live scene. `render` calls `collect`, which empties the
 * lists and sends `visit` down from each root; `visit` composes the object's world matrix, sorts
 * its enabled components into shapes, lights, emitters and the camera, then recurses with that
 * matrix as the parent. Entries copy the values they need, except that an item also points back at
 * its shape.
 */
#include "engine/render/RenderList.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

namespace engine {

void RenderList::collect() {
  items_.clear();
  lights_.clear();
  particles_.clear();
  // `camera_` keeps its old values; clearing this flag is what makes `camera()` return null until
  // a camera is met.
  hasCamera_ = false;
  time_ = engine_.time().time();
  ++collections_;
  engine_.forEachRoot([this](const SceneObject& root) { visit(root, Matrix4::identity()); });
}

void RenderList::visit(const SceneObject& object, const Matrix4& parent) {
  // Returning here drops the whole subtree, since children are reached only through the loop at
  // the end.
  if (!object.activeInHierarchy() || object.destroyPending()) return;
  const Transform& t = object.transform();
  // The parent stands on the left, so the local transform applies first: under an unturned,
  // unscaled parent at x = 10, a child at local x = 2 lands at x = 12.
  Matrix4 world =
      parent * Matrix4::trs(t.localPosition(), t.localRotation().normalized(), t.localScale());
  for (size_t i = 0; i < object.componentCount(); ++i) {
    Component& c = object.component(i);
    if (!c.isActiveAndEnabled()) continue;
    if (auto* shape = dynamic_cast<const RenderShape*>(&c)) {
      items_.push_back({.kind = shape->kind,
                        .world = world,
                        .offset = shape->offset,
                        .size = shape->size,
                        .color = shape->color,
                        .wireframe = shape->wireframe,
                        .meshKey = shape->meshKey(),
                        .shape = shape});
    } else if (auto* light = dynamic_cast<const Light*>(&c)) {
      if (light->effectiveIntensity() <= 0) continue;
      lights_.push_back({.kind = light->kind,
                         .color = light->color,
                         .intensity = light->effectiveIntensity(),
                         .position = world.position(),
                         .direction = world.transformDirection(Vector3::forward()).normalized(),
                         .range = light->range,
                         .spotAngle = light->spotAngle});
    } else if (auto* system = dynamic_cast<const ParticleSystem*>(&c)) {
      if (!system->isPlaying() || system->emissionRate() <= 0) continue;
      // The component's address serves as the key, so it stays the same from frame to frame while
      // the emitter lives.
      particles_.push_back({.position = world.position(),
                            .direction = world.transformDirection(Vector3::up()).normalized(),
                            .look = system->look,
                            .emissionRate = system->emissionRate(),
                            .key = reinterpret_cast<uintptr_t>(system)});
    } else if (auto* camera = dynamic_cast<const Camera*>(&c); camera && !hasCamera_) {
      // The first camera met wins; the flag makes the branch skip later ones. Its rotation comes
      // from the transform because `world` mixes scale into its axes.
      hasCamera_ = true;
      camera_ = {.position = world.position(),
                 .rotation = t.rotation(),
                 .fieldOfView = camera->fieldOfView,
                 .nearClip = camera->nearClip,
                 .farClip = camera->farClip,
                 .background = camera->background};
    }
  }
  for (size_t i = 0; i < object.childCount(); ++i)
    visit(object.child(i), world);
}

}  // namespace engine
