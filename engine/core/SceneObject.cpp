/*
 * Keeps the object tree consistent as objects are switched, moved and watched. An object caches
 * two values that depend on others: its active state, which follows its ancestors, and the number
 * of move watches at and below it. Changes push the active state down through refreshHierarchy and
 * the watch count up through countWatchesAbove. The engine hears of an activation change only once
 * the flags of the whole subtree are settled.
 */
#include "engine/core/SceneObject.h"

#include <stdexcept>

#include "engine/core/Engine.h"

namespace engine {

SceneObject::SceneObject(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() {
  // Watches are removed by their owners before the object goes; any left simply lose it.
  for (MoveWatch* w = watches_; w; w = w->next_)
    w->object_ = nullptr;
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // A root counts as having an active parent. Below an inactive parent the object stays inactive
  // in the hierarchy, whatever its own flag says.
  refreshHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
  engine_.objectActivationChanged(*this);
}

void SceneObject::refreshHierarchy(bool parentActive) {
  activeInHierarchy_ = parentActive && activeSelf_;
  for (auto& child : children_)
    child->refreshHierarchy(activeInHierarchy_);
}

bool SceneObject::isChildOf(const SceneObject& ancestor) const {
  for (const SceneObject* p = parent_; p; p = p->parent_)
    if (p == &ancestor) return true;
  return false;
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  if (parent && (parent == this || parent->isChildOf(*this)))
    throw std::logic_error(path() + ": cannot become a child of its own descendant");
  // The world pose depends on the ancestors, so it is read while the old parent is still linked.
  Vector3 worldPosition = transform_.position();
  Quaternion worldRotation = transform_.rotation();

  auto& from = parent_ ? parent_->children_ : engine_.roots_;
  std::unique_ptr<SceneObject> self;
  for (auto it = from.begin(); it != from.end(); ++it) {
    if (it->get() == this) {
      // Ownership moves out first, as erasing an owning entry would destroy this object.
      self = std::move(*it);
      from.erase(it);
      break;
    }
  }
  // The watches move along with the object: with 3 at and below it, the old ancestors lose 3 while
  // parent_ still leads to them, and the new ones gain 3 once it has changed.
  if (watchesBelow_ > 0) countWatchesAbove(-static_cast<int64_t>(watchesBelow_));
  parent_ = parent;
  if (watchesBelow_ > 0) countWatchesAbove(watchesBelow_);
  (parent ? parent->children_ : engine_.roots_).push_back(std::move(self));
  transform_.invalidate();
  if (keepWorldPose) {
    transform_.setPosition(worldPosition);
    transform_.setRotation(worldRotation);
  }
  tellMoveWatches(true);
  bool wasActive = activeInHierarchy_;
  refreshHierarchy(parent ? parent->activeInHierarchy_ : true);
  if (wasActive != activeInHierarchy_) engine_.objectActivationChanged(*this);
}

SceneObject& SceneObject::createChild(std::string name) {
  return engine_.createObject(std::move(name), this);
}

SceneObject* SceneObject::findChild(std::string_view name) const {
  for (auto& child : children_)
    if (child->name_ == name && !child->dying_) return child.get();
  return nullptr;
}

SceneObject* SceneObject::find(std::string_view path) const {
  const SceneObject* at = this;
  // For "a/b" the first round finds a and leaves "b", the second finds b and leaves nothing. A
  // missing name makes `at` null and ends the loop; an empty path gives this object itself.
  while (!path.empty() && at) {
    size_t slash = path.find('/');
    at = at->findChild(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(at);
}

std::string SceneObject::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

void SceneObject::keepAcrossScenes() {
  SceneObject* root = this;
  while (root->parent_)
    root = root->parent_;
  root->survives_ = true;
}

void SceneObject::addMoveWatch(MoveWatch& watch) {
  if (watch.object_ == this) return;
  if (watch.object_) watch.object_->removeMoveWatch(watch);
  watch.object_ = this;
  watch.next_ = watches_;
  watches_ = &watch;
  ++watchesBelow_;
  countWatchesAbove(1);
}

void SceneObject::removeMoveWatch(MoveWatch& watch) {
  if (watch.object_ != this) return;
  for (MoveWatch** at = &watches_; *at; at = &(*at)->next_) {
    if (*at != &watch) continue;
    *at = watch.next_;
    break;
  }
  watch.object_ = nullptr;
  watch.next_ = nullptr;
  --watchesBelow_;
  countWatchesAbove(-1);
}

void SceneObject::countWatchesAbove(int64_t delta) {
  for (SceneObject* p = parent_; p; p = p->parent_)
    p->watchesBelow_ = static_cast<uint32_t>(p->watchesBelow_ + delta);
}

void SceneObject::tellMoveWatchesBelow(bool reparented) {
  for (MoveWatch* w = watches_; w; w = w->next_)
    w->objectMoved(reparented);
  // Going through tellMoveWatches skips children that have no watches below them or hold a
  // boundary.
  for (auto& child : children_)
    child->tellMoveWatches(reparented);
}

void SceneObject::attach(std::unique_ptr<Component> component, unsigned callbacks) {
  Component& c = *component;
  c.object_ = this;
  c.callbacks_ = callbacks;
  components_.push_back(std::move(component));
  engine_.attached(c);
}

}  // namespace engine
