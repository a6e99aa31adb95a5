#pragma once

namespace engine {

class SceneObject;

/// Hears when scene code moves the object it watches in the world: a write to the transform
/// of the object or of an ancestor, or a change of parent on the way up. Nothing is heard of
/// moves at or above a move boundary (`SceneObject::addMoveBoundary`) between the written
/// object and the watched one. Physics colliders watch their objects this way, so a step only
/// looks at the colliders that moved.
///
/// A watch hears inside the write: it notes what happened and does the work later, and never
/// changes the hierarchy, transforms or watches from there.
class MoveWatch {
 public:
  MoveWatch() = default;
  virtual ~MoveWatch() = default;
  MoveWatch(const MoveWatch&) = delete;
  MoveWatch& operator=(const MoveWatch&) = delete;

  /// The watched object moved; `reparented`: an object on its way up (itself included) changed
  /// parent.
  virtual void objectMoved(bool reparented) = 0;

  /// The object watched, or null.
  SceneObject* watched() const { return object_; }

 private:
  friend class SceneObject;
  SceneObject* object_ = nullptr;
  MoveWatch* next_ = nullptr;  // the next watch on the same object
};

}  // namespace engine
