#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/ContentError.h"
#include "engine/core/Tracked.h"

namespace engine {

class Component;

namespace detail {
/// "AeroplaneController on Game/Aircraft/Plane01", or "(no owner)".
std::string describeOwner(const Component* owner);
[[noreturn]] void throwUnset(const Component* owner, const char* field);
[[noreturn]] void throwGone(const Component* owner, const char* field);
[[noreturn]] void throwIndex(const Component* owner, const char* field, long long index,
                             size_t size);
}  // namespace detail

/// A checked reference to a scene object or component that a scene sets on a component.
/// Using it while unset, or after its target was destroyed, throws a `ContentError` that names
/// the owning component, its object path and the field. `get()` is the null test: the target,
/// or null when unset or gone.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(const Component* owner, const char* field) : owner_(owner), field_(field) {}
  Ref(const Ref& other) : owner_(other.owner_), field_(other.field_) { point(other); }
  /// Copies the target only; the owner and field name stay this reference's own.
  Ref& operator=(const Ref& other) {
    point(other);
    return *this;
  }
  Ref& operator=(T* target) {
    set(target);
    return *this;
  }
  Ref& operator=(T& target) {
    set(&target);
    return *this;
  }
  Ref& operator=(std::nullptr_t) {
    set(nullptr);
    return *this;
  }

  void set(T* target) {
    target_ = target;
    life_ = target ? static_cast<const Tracked*>(target)->life() : Tracked::Life{};
  }

  /// The target, or null when unset or destroyed.
  T* get() const { return target_ && life_.alive() ? target_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  bool isSet() const { return target_ != nullptr; }

  /// The target; throws a `ContentError` when unset or destroyed.
  T& operator*() const { return checked(); }
  T* operator->() const { return &checked(); }
  T& checked() const {
    if (!target_) detail::throwUnset(owner_, field_);
    if (T* t = get()) return *t;
    detail::throwGone(owner_, field_);
  }

  const char* field() const { return field_; }

 private:
  void point(const Ref& other) {
    target_ = other.target_;
    life_ = other.life_;
  }

  T* target_ = nullptr;
  Tracked::Life life_;
  const Component* owner_ = nullptr;
  const char* field_ = "(unnamed)";
};

/// A list of checked references a scene fills, read by index with a range check.
template <class T>
class RefList {
 public:
  RefList() = default;
  RefList(const Component* owner, const char* field) : owner_(owner), field_(field) {}

  void add(T* target) {
    items_.emplace_back(owner_, field_);
    items_.back() = target;
  }
  void add(T& target) { add(&target); }
  void clear() { items_.clear(); }
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }

  /// Entry `index`; throws a `ContentError` past the end, when unset, or when destroyed.
  T& operator[](long long index) const { return at(index).checked(); }
  const Ref<T>& at(long long index) const {
    if (index < 0 || static_cast<size_t>(index) >= items_.size())
      detail::throwIndex(owner_, field_, index, items_.size());
    return items_[static_cast<size_t>(index)];
  }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<Ref<T>> items_;
  const Component* owner_ = nullptr;
  const char* field_ = "(unnamed)";
};

/// Entry `index` of a plain list that a component holds, with the same range check.
template <class Vec>
auto& checkedAt(Vec& list, long long index, const Component* owner, const char* field) {
  if (index < 0 || static_cast<size_t>(index) >= list.size())
    detail::throwIndex(owner, field, index, list.size());
  return list[static_cast<size_t>(index)];
}

}  // namespace engine
