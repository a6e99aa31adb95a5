#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

/// The loaded scene: its name, its build position and the services that live as long as it
/// does (its physics world, for one). Services go before the scene's objects do not: the
/// engine destroys the objects first.
class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  ~Scene() {
    // Services go in reverse order of creation, as members would.
    while (!services_.empty()) services_.pop_back();
  }

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }

  /// The scene's service of type `T`, made on first use with `T(Scene&)` or `T()`.
  template <class T>
  T& service() {
    for (auto& s : services_)
      if (s.type == typeid(T)) return *static_cast<T*>(s.object.get());
    std::unique_ptr<T> made;
    if constexpr (std::is_constructible_v<T, Scene&>)
      made = std::make_unique<T>(*this);
    else
      made = std::make_unique<T>();
    T& ref = *made;
    services_.push_back({typeid(T), std::unique_ptr<void, void (*)(void*)>(
                                        made.release(), [](void* p) { delete static_cast<T*>(p); })});
    if constexpr (std::is_base_of_v<EngineSystem, T>) systems_.push_back(&ref);
    return ref;
  }
  template <class T>
  T* findService() const {
    for (auto& s : services_)
      if (s.type == typeid(T)) return static_cast<T*>(s.object.get());
    return nullptr;
  }
  const std::vector<EngineSystem*>& systems() const { return systems_; }

 private:
  struct Service {
    std::type_index type;
    std::unique_ptr<void, void (*)(void*)> object;
  };
  std::string name_;
  int buildIndex_;
  std::vector<Service> services_;
  std::vector<EngineSystem*> systems_;
};

}  // namespace engine
