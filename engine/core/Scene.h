#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/ServiceRegistry.h"

namespace engine {

/// The loaded scene: its name, its build position and the services that live as long as it
/// does (its physics world, for one). The engine destroys the scene's objects before the scene,
/// so services outlive every component that uses them.
class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }

  /// The scene's service of type `T`, made on first use with `T(Scene&)` or `T()`; a service
  /// that is an `EngineSystem` takes part in every frame while the scene is loaded.
  template <class T>
  T& service() {
    if (T* found = services_.find<T>()) return *found;
    T* made;
    if constexpr (std::is_constructible_v<T, Scene&>)
      made = &services_.add(std::make_unique<T>(*this));
    else
      made = &services_.add(std::make_unique<T>());
    if constexpr (std::is_base_of_v<EngineSystem, T>) systems_.push_back(made);
    return *made;
  }
  template <class T>
  T* findService() const {
    return services_.find<T>();
  }
  const std::vector<EngineSystem*>& systems() const { return systems_; }

 private:
  std::string name_;
  int buildIndex_;
  std::vector<EngineSystem*> systems_;
  ServiceRegistry services_;  // last, so services go before the rest of the scene
};

}  // namespace engine
