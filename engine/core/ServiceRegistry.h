#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

namespace detail {
/// A small number of its own for every service type, handed out at the type's first use in the
/// process: the registry's slot for it.
inline size_t nextServiceKey() {
  static std::atomic<size_t> next{0};
  return next++;
}
template <class T>
size_t serviceKey() {
  static const size_t key = nextServiceKey();
  return key;
}
}  // namespace detail

/// Services kept by type for an owner (the engine, a scene): made on first use, found without
/// allocating or comparing type names, and destroyed in the reverse order of their making, as
/// members would be.
class ServiceRegistry {
 public:
  ServiceRegistry() = default;
  ServiceRegistry(const ServiceRegistry&) = delete;
  ServiceRegistry& operator=(const ServiceRegistry&) = delete;
  ~ServiceRegistry() { clear(); }

  template <class T>
  T* find() const {
    size_t key = detail::serviceKey<std::remove_cv_t<T>>();
    return key < slots_.size() ? static_cast<T*>(slots_[key]) : nullptr;
  }

  /// Takes ownership of a newly made service; there must be none of its type yet.
  template <class T>
  T& add(std::unique_ptr<T> made) {
    T& ref = *made;
    size_t key = detail::serviceKey<std::remove_cv_t<T>>();
    if (key >= slots_.size()) slots_.resize(key + 1, nullptr);
    entries_.push_back({key, std::unique_ptr<void, void (*)(void*)>(
                                 made.release(), [](void* p) { delete static_cast<T*>(p); })});
    slots_[key] = &ref;
    return ref;
  }

  void clear() {
    // The last made goes first, and is no longer found while it goes.
    while (!entries_.empty()) {
      slots_[entries_.back().key] = nullptr;
      entries_.pop_back();
    }
  }

 private:
  struct Entry {
    size_t key;
    std::unique_ptr<void, void (*)(void*)> object;
  };
  std::vector<Entry> entries_;
  std::vector<void*> slots_;  // by service key; null where this owner has none of that type
};

}  // namespace engine
