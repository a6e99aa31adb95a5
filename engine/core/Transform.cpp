#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"

namespace engine {

namespace {
Vector3 divide(Vector3 a, Vector3 b) {
  return {b.x != 0 ? a.x / b.x : 0, b.y != 0 ? a.y / b.y : 0, b.z != 0 ? a.z / b.z : 0};
}
}  // namespace

Vector3 Transform::transformPoint(Vector3 local) const {
  Vector3 p = localPosition_ + localRotation_ * scale(localScale_, local);
  const SceneObject* parent = owner_.parent();
  return parent ? parent->transform().transformPoint(p) : p;
}

Vector3 Transform::position() const {
  const SceneObject* parent = owner_.parent();
  return parent ? parent->transform().transformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
  const SceneObject* parent = owner_.parent();
  return parent ? parent->transform().rotation() * localRotation_ : localRotation_;
}

void Transform::setPosition(Vector3 world) {
  const SceneObject* parent = owner_.parent();
  localPosition_ = parent ? parent->transform().inverseTransformPoint(world) : world;
  ++changes_;
}

void Transform::setRotation(Quaternion world) {
  const SceneObject* parent = owner_.parent();
  localRotation_ = parent ? (parent->transform().rotation().inverse() * world).normalized() : world;
  ++changes_;
}

Vector3 Transform::inverseTransformPoint(Vector3 world) const {
  const SceneObject* parent = owner_.parent();
  Vector3 inParent = parent ? parent->transform().inverseTransformPoint(world) : world;
  return divide(localRotation_.inverse() * (inParent - localPosition_), localScale_);
}

}  // namespace engine
