#pragma once

#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class SceneObject;

/// Where a scene object sits: position, rotation and scale relative to its parent, and the
/// world values derived from them.
///
/// The world values are kept from one read to the next: a write (here, above, or a change of
/// parent on the way up) marks them stale for this object and everything below it, and the
/// next read works them out once. They come out exactly as if worked out afresh on every read.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Vector3 localPosition() const { return localPosition_; }
  Quaternion localRotation() const { return localRotation_; }
  Vector3 localScale() const { return localScale_; }
  void setLocalPosition(Vector3 p) {
    localPosition_ = p;
    written();
  }
  void setLocalRotation(Quaternion q) {
    localRotation_ = q;
    written();
  }
  void setLocalScale(Vector3 s) {
    localScale_ = s;
    written();
  }
  void setLocalEulerAngles(Vector3 degrees) { setLocalRotation(Quaternion::euler(degrees)); }
  /// Counts the writes to the local position, rotation and scale, so that a watcher can tell
  /// cheaply whether this transform was touched since it last looked (not whether it moved).
  uint32_t changes() const { return changes_; }

  Vector3 position() const {
    if (stale_ & kPosition) refreshPosition();
    return position_;
  }
  Quaternion rotation() const {
    if (stale_ & kRotation) refreshRotation();
    return rotation_;
  }
  /// The product of the local scales from this object up to its root (signed; rotated
  /// non-uniform scale is not sheared).
  Vector3 lossyScale() const {
    if (stale_ & kScale) refreshScale();
    return scale_;
  }
  void setPosition(Vector3 world);
  void setRotation(Quaternion world);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vector3 degrees) { setRotation(Quaternion::euler(degrees)); }

  Vector3 forward() const {
    if (stale_ & kAxes) refreshAxes();
    return forward_;
  }
  Vector3 right() const {
    if (stale_ & kAxes) refreshAxes();
    return right_;
  }
  Vector3 up() const {
    if (stale_ & kAxes) refreshAxes();
    return up_;
  }
  /// Where the forward axis points seen from above, in radians clockwise from +z: exactly
  /// `std::atan2(forward().x, forward().z)`, kept like the axes since the aircraft's heading is
  /// read by several components a frame. An axis straight up or down has none to speak of; it
  /// reads what atan2 makes of the two zeros.
  float heading() const {
    if (stale_ & kHeading) refreshHeading();
    return heading_;
  }

  /// A world point expressed in this transform's frame, and back.
  Vector3 inverseTransformPoint(Vector3 world) const;
  Vector3 transformPoint(Vector3 local) const;
  /// A world direction expressed in this transform's frame (rotation only), and back.
  Vector3 inverseTransformDirection(Vector3 world) const { return rotation().inverse() * world; }
  Vector3 transformDirection(Vector3 local) const { return rotation() * local; }

  SceneObject& object() const { return owner_; }

 private:
  friend class SceneObject;

  enum Stale : uint8_t {
    kPosition = 1,
    kRotation = 2,
    kScale = 4,
    kAxes = 8,
    kHeading = 16,
    kAll = 31
  };

  void written();
  /// Marks the world values of this object and everything below it stale. A subtree whose root
  /// is wholly stale is wholly stale already: every refresh first refreshes the parent's
  /// rotation, so a fresh value never sits below a wholly stale ancestor.
  void invalidate();
  void refreshPosition() const;
  void refreshRotation() const;
  void refreshScale() const;
  void refreshAxes() const;
  void refreshHeading() const;
  /// Brings the parent's rotation up to date (and with it every ancestor's), as every refresh
  /// here must before it clears a stale mark.
  const Transform* freshParent() const;

  SceneObject& owner_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  uint32_t changes_ = 0;

  mutable uint8_t stale_ = kAll;
  mutable Vector3 position_;
  mutable Quaternion rotation_;
  mutable Vector3 scale_ = Vector3::one();
  mutable Vector3 forward_, right_, up_;
  mutable float heading_ = 0;
};

}  // namespace engine
