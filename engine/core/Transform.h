#pragma once

#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class SceneObject;

/// Where a scene object sits: position, rotation and scale relative to its parent, and the
/// world values derived from them.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}

  Vector3 localPosition() const { return localPosition_; }
  Quaternion localRotation() const { return localRotation_; }
  Vector3 localScale() const { return localScale_; }
  void setLocalPosition(Vector3 p) {
    localPosition_ = p;
    ++changes_;
  }
  void setLocalRotation(Quaternion q) {
    localRotation_ = q;
    ++changes_;
  }
  void setLocalScale(Vector3 s) {
    localScale_ = s;
    ++changes_;
  }
  void setLocalEulerAngles(Vector3 degrees) { setLocalRotation(Quaternion::euler(degrees)); }
  /// Counts the writes to the local position, rotation and scale, so that a watcher can tell
  /// cheaply whether this transform was touched since it last looked (not whether it moved).
  uint32_t changes() const { return changes_; }

  Vector3 position() const;
  Quaternion rotation() const;
  void setPosition(Vector3 world);
  void setRotation(Quaternion world);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vector3 degrees) { setRotation(Quaternion::euler(degrees)); }

  Vector3 forward() const { return rotation().forward(); }
  Vector3 right() const { return rotation().right(); }
  Vector3 up() const { return rotation().up(); }

  /// A world point expressed in this transform's frame, and back.
  Vector3 inverseTransformPoint(Vector3 world) const;
  Vector3 transformPoint(Vector3 local) const;
  /// A world direction expressed in this transform's frame (rotation only), and back.
  Vector3 inverseTransformDirection(Vector3 world) const { return rotation().inverse() * world; }
  Vector3 transformDirection(Vector3 local) const { return rotation() * local; }

  SceneObject& object() const { return owner_; }

 private:
  SceneObject& owner_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  uint32_t changes_ = 0;
};

}  // namespace engine
