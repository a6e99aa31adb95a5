#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MoveWatch.h"
#include "engine/core/Tracked.h"
#include "engine/core/Transform.h"

namespace engine {

class Engine;

/// An object in a scene: a name, a tag, an active flag, a place in the hierarchy, a transform
/// and components. Objects are made by the engine (`Engine::createObject`) and owned by their
/// parent, or by the scene for roots.
class SceneObject final : public Tracked {
 public:
  SceneObject(Engine& engine, std::string name);
  ~SceneObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  /// The tag, compared exactly; empty for none.
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool hasTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Switches the object on or off. Components below it are enabled or disabled at once, in
  /// hierarchy order; switching off also ends the timed sequences of every component below.
  void setActive(bool active);

  SceneObject* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  SceneObject& child(size_t index) const { return *children_.at(index); }
  /// Moves the object under `parent` (null: to the scene's roots), keeping its world pose when
  /// `keepWorldPose`.
  void setParent(SceneObject* parent, bool keepWorldPose = true);
  /// A new active child.
  SceneObject& createChild(std::string name);
  /// The direct child called `name`, or null.
  SceneObject* findChild(std::string_view name) const;
  /// The descendant at the slash-separated `path` of child names, or null.
  SceneObject* find(std::string_view path) const;
  /// The names from the root down, joined by slashes.
  std::string path() const;
  bool isChildOf(const SceneObject& ancestor) const;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Engine& engine() const { return engine_; }

  /// Adds a component. On an active object outside a scene build it is created and enabled at
  /// once; otherwise at the object's first activation.
  template <class T, class... Args>
  T& addComponent(Args&&... args);

  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->dying_) return t;
    return nullptr;
  }
  template <class T>
  void getComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->dying_) out.push_back(t);
  }
  /// The first `T` on this object or below it, depth first; only on active objects unless
  /// `includeInactive`.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (auto& child : children_)
      if (T* t = child->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    getComponents(out);
    for (auto& child : children_)
      child->getComponentsInChildren(out, includeInactive);
  }
  size_t componentCount() const { return components_.size(); }
  Component& component(size_t index) const { return *components_.at(index); }

  /// Keeps this root object (and everything below it) when another scene loads.
  void keepAcrossScenes();
  bool survivesSceneChanges() const { return survives_; }
  /// Destruction has been asked for and happens at the end of the frame.
  bool destroyPending() const { return destroyPending_; }

  /// Starts telling `watch` when this object moves (see `MoveWatch`); a watch on another
  /// object moves here. Its owner removes it before either goes.
  void addMoveWatch(MoveWatch& watch);
  /// Stops telling `watch`; a watch that is not on this object is left alone.
  void removeMoveWatch(MoveWatch& watch);
  /// While this object holds a boundary (counted), moves at or above it do not concern the
  /// watches at or below it: they measure their pose from it, as a rigid body's colliders do
  /// from the body.
  void addMoveBoundary() { ++moveBoundaries_; }
  void removeMoveBoundary() {
    if (moveBoundaries_ > 0) --moveBoundaries_;
  }

 private:
  friend class Engine;
  friend class Transform;
  void attach(std::unique_ptr<Component> component, unsigned callbacks);
  void refreshHierarchy(bool parentActive);
  /// Tells the watches at and below this object, down to the boundaries, that it moved.
  void tellMoveWatches(bool reparented) {
    if (watchesBelow_ > 0 && moveBoundaries_ == 0) tellMoveWatchesBelow(reparented);
  }
  void tellMoveWatchesBelow(bool reparented);
  void countWatchesAbove(int64_t delta);

  Engine& engine_;
  std::string name_;
  std::string tag_;
  Transform transform_;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // set when the object is placed in the scene
  bool survives_ = false;
  bool destroyPending_ = false;
  bool dying_ = false;
  MoveWatch* watches_ = nullptr;  // the watches on this object, linked through them
  uint32_t watchesBelow_ = 0;     // the watches on this object and below it
  uint32_t moveBoundaries_ = 0;
};

namespace detail {
enum Callback : unsigned { kFixedStep = 1, kFrame = 2, kLateFrame = 4 };
/// Which per-step callbacks `T` overrides, so the engine only walks those that do something.
template <class T>
constexpr unsigned callbacksOf() {
  unsigned mask = 0;
  if (!std::is_same_v<decltype(&T::onFixedStep), decltype(&Component::onFixedStep)>)
    mask |= kFixedStep;
  if (!std::is_same_v<decltype(&T::onFrame), decltype(&Component::onFrame)>) mask |= kFrame;
  if (!std::is_same_v<decltype(&T::onLateFrame), decltype(&Component::onLateFrame)>)
    mask |= kLateFrame;
  return mask;
}
}  // namespace detail

template <class T, class... Args>
T& SceneObject::addComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *component;
  attach(std::move(component), detail::callbacksOf<T>());
  return ref;
}

}  // namespace engine
