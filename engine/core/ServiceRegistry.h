#pragma once

#include <memory>
#include <typeindex>
#include <vector>

namespace engine {

/// Services kept by type for an owner (the engine, a scene): made on first use, found without
/// allocating, and destroyed in the reverse order of their making, as members would be.
class ServiceRegistry {
 public:
  ServiceRegistry() = default;
  ServiceRegistry(const ServiceRegistry&) = delete;
  ServiceRegistry& operator=(const ServiceRegistry&) = delete;
  ~ServiceRegistry() { clear(); }

  template <class T>
  T* find() const {
    for (const auto& e : entries_)
      if (e.type == typeid(T)) return static_cast<T*>(e.object.get());
    return nullptr;
  }

  /// Takes ownership of a newly made service; there must be none of its type yet.
  template <class T>
  T& add(std::unique_ptr<T> made) {
    T& ref = *made;
    entries_.push_back(
        {typeid(T), std::unique_ptr<void, void (*)(void*)>(
                        made.release(), [](void* p) { delete static_cast<T*>(p); })});
    return ref;
  }

  void clear() {
    while (!entries_.empty())
      entries_.pop_back();
  }

 private:
  struct Entry {
    std::type_index type;
    std::unique_ptr<void, void (*)(void*)> object;
  };
  std::vector<Entry> entries_;
};

}  // namespace engine
