#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/CurrentInstance.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scheduler.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/device/Device.h"

namespace engine {

class PreferenceStore;

struct EngineSettings {
  float fixedStep = 0.02f;           // game seconds per physics step
  float maximumDeltaTime = 1.f / 3;  // the most game time one frame carries
  uint64_t seed = 0x5eed;            // for the random source
};

/// Builds a scene's objects into the engine.
using SceneBuilder = std::function<void(Engine&)>;

/// The engine: one per process at a time. It owns the scene objects, the clocks, the scheduler,
/// the log, the random source, the wall clock and the preference store, and runs the frame.
/// Game code reaches it through the facades (`time()`, `log()`, `preferences()` …).
class Engine {
 public:
  explicit Engine(EngineSettings settings = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The running engine, or null.
  static Engine* current();
  /// The running engine; throws `std::logic_error` when none runs.
  static Engine& require();

  /// Advances the game by one real frame of `realSeconds` (>= 0): fixed steps from accumulated
  /// game time, input, starts, frame callbacks, due calls and sequences, late callbacks,
  /// render, end-of-frame sequences, deferred destruction and a pending scene load.
  /// Never call it from a callback.
  void tick(double realSeconds);

  // Services.
  Log& log() { return log_; }
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  Scheduler& scheduler() { return scheduler_; }
  const WallClock& wallClock() const { return *wallClock_; }
  void setWallClock(std::shared_ptr<WallClock> clock) { wallClock_ = std::move(clock); }
  PreferenceStore& preferences() { return *preferences_; }
  Device& device() { return device_; }
  void setPreferences(std::shared_ptr<PreferenceStore> store) { preferences_ = std::move(store); }
  /// Registers a system for the whole run (not owned).
  void addSystem(EngineSystem& system) { systems_.push_back(&system); }
  void removeSystem(EngineSystem& system);
  /// The engine's own service of type `T` (the input layer, the audio output …), made on first
  /// use with `T(Engine&)` or `T()` and kept for the engine's life; a service that is an
  /// `EngineSystem` takes part in every frame from then on. Lookups allocate nothing.
  template <class T>
  T& service();
  /// The service of type `T` if it has been made, else null.
  template <class T>
  T* findService() const;

  // Objects.
  /// A new active object at the scene's root, or under `parent`.
  SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
  /// Destroys the object and everything below it at the end of this frame, or after `delay`
  /// seconds of game time.
  void destroy(SceneObject& object, double delaySeconds = 0);
  void destroy(Component& component, double delaySeconds = 0);
  /// The root objects in creation order (survivors first after a scene load).
  std::vector<SceneObject*> roots() const;
  /// Calls `visit(SceneObject&)` on each of `roots()` in order, without making the list: for
  /// walks done every frame.
  template <class Visit>
  void forEachRoot(Visit&& visit) const {
    for (const auto& r : roots_)
      if (!r->dying_) visit(*r);
  }
  /// The object at the slash-separated path from a root ("Canvas/HUD/Speed"), active or not.
  SceneObject* find(std::string_view path) const;
  /// The first active object with the tag, or null.
  SceneObject* findWithTag(std::string_view tag) const;

  // Scenes.
  /// Registers a scene; its build position is the registration order (first is 0).
  void registerScene(std::string name, SceneBuilder builder);
  /// Asks for `name` (or build position `index`) to replace the loaded scene at the end of the
  /// frame; objects kept across scenes stay. Unknown scenes are an error line and nothing else.
  void loadScene(std::string_view name);
  void loadScene(int buildIndex);
  /// Replaces the loaded scene now; for hosts, outside callbacks.
  void loadSceneNow(std::string_view name);
  Scene& scene() { return *scene_; }
  bool sceneLoadPending() const { return pendingScene_ >= 0; }
  int sceneCount() const { return static_cast<int>(sceneBuilders_.size()); }

  // Application events.
  void applicationFocus(bool focused);
  /// Sends the quit notice to every live component.
  void applicationQuit();

  /// Runs `body` as one callback of `component`: a thrown error is logged as a content error
  /// with the component, its object path and `what`, and does not reach the caller.
  template <class F>
  void guard(const Component& component, const char* what, F&& body) {
    try {
      body();
    } catch (...) {
      reportError(component, what, std::current_exception());
    }
  }

  // Used by scene objects and components.
  void attached(Component& component);
  void refresh(Component& component);
  void objectActivationChanged(SceneObject& object);
  bool building() const { return building_; }
  /// Whether a frame is running (false between ticks).
  bool inFrame() const { return ticking_; }

 private:
  friend class SceneObject;
  friend class Component;

  struct SceneEntry {
    std::string name;
    SceneBuilder builder;
  };
  struct PendingDestroy {
    Tracked::Life life;
    SceneObject* object;
    Component* component;
    double due;
  };

  void reportError(const Component& component, const char* what, std::exception_ptr error);
  void runFixedSteps();
  void runStarts();
  /// Components with one per-step callback that can run now (live, started, not dying) and
  /// are not resting from it, in attach order. `changes` counts edits so a walk can find its place
  /// again after a callback switched something on or off. Room for every attached component with
  /// the callback is made when it is attached, so switching components on and off never allocates.
  struct RunList {
    std::vector<Component*> items;
    uint64_t changes = 0;
    size_t attached = 0;
  };
  void walk(RunList& list, void (Component::*callback)(), const char* what);
  /// Puts the component into, or takes it out of, the run lists of its callbacks as its state
  /// and its rests now say.
  void updateRunLists(Component& component);
  static void makeRoom(RunList& list);
  static void joinRunList(RunList& list, Component& component);
  static void leaveRunList(RunList& list, Component& component);
  void destroyDue();
  void destroyNow(SceneObject& object);
  void destroyNow(Component& component);
  void collectDying(SceneObject& object, std::vector<SceneObject*>& objects);
  /// Drops dying components from every list and frees the `objects` subtrees.
  void release(const std::vector<SceneObject*>& objects);
  void applySceneLoad();
  void buildScene(int index);
  void activateTree(SceneObject& object);

  EngineSettings settings_;
  Log log_;
  Time time_;
  Random random_;
  Scheduler scheduler_;
  std::shared_ptr<WallClock> wallClock_;
  std::shared_ptr<PreferenceStore> preferences_;
  Device device_;
  std::vector<EngineSystem*> systems_;

  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<Component*> all_;
  RunList fixedList_;
  RunList frameList_;
  RunList lateList_;
  uint64_t nextOrder_ = 0;
  std::vector<Component*> startQueue_;
  std::vector<PendingDestroy> pendingDestroy_;

  std::vector<SceneEntry> sceneBuilders_;
  std::unique_ptr<Scene> scene_;
  int pendingScene_ = -1;
  bool building_ = false;
  bool ticking_ = false;
  // The engine is current from the end of its members' making until its services are gone.
  CurrentInstance<Engine> current_{*this};
  // Last member, so services go first, after the objects and while the rest is still whole.
  ServiceRegistry services_;
};

template <class T>
T& Engine::service() {
  if (T* found = services_.find<T>()) return *found;
  T* made;
  if constexpr (std::is_constructible_v<T, Engine&>)
    made = &services_.add(std::make_unique<T>(*this));
  else
    made = &services_.add(std::make_unique<T>());
  if constexpr (std::is_base_of_v<EngineSystem, T>) addSystem(*made);
  return *made;
}

template <class T>
T* Engine::findService() const {
  return services_.find<T>();
}

}  // namespace engine
