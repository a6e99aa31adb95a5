#include "engine/core/Transform.h"

#include <cmath>

#include "engine/core/SceneObject.h"

namespace engine {

namespace {
Vector3 divide(Vector3 a, Vector3 b) {
  return {b.x != 0 ? a.x / b.x : 0, b.y != 0 ? a.y / b.y : 0, b.z != 0 ? a.z / b.z : 0};
}
}  // namespace

// The world values are composed in one fixed order, child to root for points and scale and root
// to child for rotation, so a kept value is bit for bit the value a fresh walk gives; flights
// replayed from the same inputs stay the same to the last bit.

Vector3 Transform::transformPoint(Vector3 local) const {
  Vector3 p = localPosition_ + localRotation_ * scale(localScale_, local);
  const SceneObject* parent = owner_.parent();
  return parent ? parent->transform().transformPoint(p) : p;
}

Vector3 Transform::inverseTransformPoint(Vector3 world) const {
  const SceneObject* parent = owner_.parent();
  Vector3 inParent = parent ? parent->transform().inverseTransformPoint(world) : world;
  return divide(localRotation_.inverse() * (inParent - localPosition_), localScale_);
}

void Transform::setPosition(Vector3 world) {
  const SceneObject* parent = owner_.parent();
  localPosition_ = parent ? parent->transform().inverseTransformPoint(world) : world;
  written();
}

void Transform::setRotation(Quaternion world) {
  const SceneObject* parent = owner_.parent();
  localRotation_ = parent ? (parent->transform().rotation().inverse() * world).normalized() : world;
  written();
}

void Transform::written() {
  ++changes_;
  invalidate();
  owner_.tellMoveWatches(false);
}

void Transform::invalidate() {
  if (stale_ == kAll) return;
  stale_ = kAll;
  for (auto& child : owner_.children_)
    child->transform_.invalidate();
}

const Transform* Transform::freshParent() const {
  const SceneObject* parent = owner_.parent();
  if (!parent) return nullptr;
  const Transform& t = parent->transform();
  if (t.stale_ & kRotation) t.refreshRotation();
  return &t;
}

void Transform::refreshPosition() const {
  const Transform* parent = freshParent();
  position_ = parent ? parent->transformPoint(localPosition_) : localPosition_;
  stale_ &= ~kPosition;
}

void Transform::refreshRotation() const {
  const Transform* parent = freshParent();
  rotation_ = parent ? parent->rotation_ * localRotation_ : localRotation_;
  stale_ &= ~kRotation;
}

void Transform::refreshScale() const {
  freshParent();
  Vector3 s = Vector3::one();
  for (const SceneObject* o = &owner_; o; o = o->parent())
    s = scale(s, o->transform().localScale_);
  scale_ = s;
  stale_ &= ~kScale;
}

void Transform::refreshAxes() const {
  Quaternion r = rotation();
  forward_ = r.forward();
  right_ = r.right();
  up_ = r.up();
  stale_ &= ~kAxes;
}

void Transform::refreshHeading() const {
  Vector3 f = forward();
  heading_ = std::atan2(f.x, f.z);
  stale_ &= ~kHeading;
}

}  // namespace engine
