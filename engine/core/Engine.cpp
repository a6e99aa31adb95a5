/*
 * Runs the frame loop and owns the life of scene objects and their components. Each tick sets the
 * clock, starts newly live components, takes the fixed steps that are due, then runs input, frame
 * callbacks, scheduled calls, late callbacks and rendering; destruction and scene changes asked
 * for on the way wait until near the end, when no run list is being walked. refresh turns the
 * enabled and active flags into create, enable and disable callbacks, and updateRunLists keeps the
 * lists that the walks follow in step with them.
 */
#include "engine/core/Engine.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/prefs/MemoryPreferenceStore.h"

namespace engine {

Engine::Engine(EngineSettings settings)
    : settings_(settings),
      random_(settings.seed),
      scheduler_(*this),
      wallClock_(std::make_shared<SystemWallClock>()),
      preferences_(std::make_shared<MemoryPreferenceStore>()),
      scene_(std::make_unique<Scene>("", -1)) {
  time_.fixedDeltaTime_ = settings.fixedStep;
  time_.maximumDeltaTime_ = settings.maximumDeltaTime;
}

Engine::~Engine() {
  // Components hear of their end as in any destruction, so singletons clear their slots.
  while (!roots_.empty())
    destroyNow(*roots_.back());
  // The scene goes after the objects, so the last callbacks of their components still find its
  // systems.
  scene_.reset();
}

Engine* Engine::current() {
  return CurrentInstance<Engine>::current();
}

Engine& Engine::require() {
  Engine* engine = current();
  if (!engine) throw std::logic_error("no engine is running");
  return *engine;
}

Time& time() {
  return Engine::require().time();
}
PreferenceStore& preferences() {
  return Engine::require().preferences();
}

void Engine::removeSystem(EngineSystem& system) {
  std::erase(systems_, &system);
}

// ---------------------------------------------------------------------------------------------
// The frame.

// The system lists are walked by index: a service made inside a system's callback (a contact
// handler's first use of the input layer, say) joins the list without breaking the walk.
void Engine::tick(double realSeconds) {
  if (ticking_) throw std::logic_error("Engine::tick called from inside a frame");
  ticking_ = true;
  float real = static_cast<float>(std::max(0.0, realSeconds));
  time_.unscaledDeltaTime_ = real;
  time_.unscaledTime_ += real;
  // The cap applies before the scale: 1 real second with a cap of 0.1 and a scale of 0.5 gives
  // 0.05 game seconds. Unscaled time above keeps the full second.
  time_.deltaTime_ = std::min(real, time_.maximumDeltaTime_) * time_.timeScale_;
  // Moves a fifth of the way to the new value each frame: from 0, with steady frames of 0.02, it
  // reads 0.004, then 0.0072.
  time_.smoothDeltaTime_ += (time_.deltaTime_ - time_.smoothDeltaTime_) * 0.2f;
  time_.time_ += time_.deltaTime_;

  // A load asked for between frames (by a host, outside any callback) replaces the scene before
  // this frame simulates anything of the old one.
  if (pendingScene_ >= 0) applySceneLoad();
  // Components that became live since the last frame start before their first step.
  runStarts();
  runFixedSteps();
  for (size_t i = 0; i < systems_.size(); ++i)
    systems_[i]->readInput();
  for (size_t i = 0; i < scene_->systems().size(); ++i)
    scene_->systems()[i]->readInput();
  // Catches components switched on by fixed steps or input, so their onStart comes before their
  // first onFrame.
  runStarts();
  walk(frameList_, &Component::onFrame, "onFrame");
  scheduler_.runDue();
  walk(lateList_, &Component::onLateFrame, "onLateFrame");
  for (size_t i = 0; i < systems_.size(); ++i)
    systems_[i]->render();
  for (size_t i = 0; i < scene_->systems().size(); ++i)
    scene_->systems()[i]->render();
  scheduler_.runEndOfFrame();
  destroyDue();
  if (pendingScene_ >= 0) applySceneLoad();
  for (size_t i = 0; i < systems_.size(); ++i)
    systems_[i]->endFrame();
  for (size_t i = 0; i < scene_->systems().size(); ++i)
    scene_->systems()[i]->endFrame();
  ++time_.frameCount_;
  ticking_ = false;
}

void Engine::runFixedSteps() {
  time_.fixedAccumulator_ += time_.deltaTime_;
  // Steps are taken from accumulated game time. The tolerance keeps a step that float rounding
  // would push a hair past the frame (slow motion scales time and step length together).
  while (time_.fixedAccumulator_ + time_.fixedDeltaTime_ * 1e-4 >= time_.fixedDeltaTime_) {
    float step = time_.fixedDeltaTime_;
    time_.fixedAccumulator_ -= step;
    time_.fixedTime_ += step;
    ++time_.fixedStepCount_;
    time_.inFixedStep_ = true;
    walk(fixedList_, &Component::onFixedStep, "onFixedStep");
    for (size_t i = 0; i < systems_.size(); ++i)
      systems_[i]->fixedStep(step);
    for (size_t i = 0; i < scene_->systems().size(); ++i)
      scene_->systems()[i]->fixedStep(step);
    time_.inFixedStep_ = false;
  }
}

void Engine::walk(RunList& list, void (Component::*callback)(), const char* what) {
  // The lists hold only components that can run and are not resting, in attach order. Components
  // attached during the walk wait for the next one. A callback that switches components on or off
  // edits the list; the walk then finds its place again by attach order, so a component switched on
  // further along still runs this time and one behind waits, as if every component were walked.
  // Removals from memory only happen at the end of the frame, so the pointers stay valid.
  const uint64_t limit = nextOrder_;
  uint64_t changes = list.changes;
  std::vector<Component*>& items = list.items;
  for (size_t i = 0; i < items.size();) {
    Component* c = items[i];
    const uint64_t order = c->order_;
    if (order >= limit) break;
    if (c->live_ && c->started_ && !c->dying_) guard(*c, what, [&] { (c->*callback)(); });
    if (list.changes == changes) {
      ++i;
      continue;
    }
    changes = list.changes;
    // Looks up the first entry after the order just run. With orders 3, 5, 8, if 5 switches 3 off,
    // the list becomes 5, 8 and the search gives index 1; adding one to the old index would give 2
    // and skip 8.
    i = static_cast<size_t>(
        std::upper_bound(items.begin(), items.end(), order,
                         [](uint64_t o, const Component* item) { return o < item->order_; }) -
        items.begin());
  }
}

// Called once per attached component that overrides the callback, so capacity covers all of them
// and joinRunList can insert during a frame without allocating. Capacity at least doubles when it
// grows, which keeps attaching many components cheap.
void Engine::makeRoom(RunList& list) {
  ++list.attached;
  if (list.items.capacity() < list.attached)
    list.items.reserve(std::max(list.attached, 2 * list.items.capacity()));
}

// Keeps the list sorted by attach order, which both the binary searches and walk depend on; the
// raised change count tells a running walk that its index may be stale.
void Engine::joinRunList(RunList& list, Component& component) {
  auto& items = list.items;
  auto at = std::upper_bound(items.begin(), items.end(), component.order_,
                             [](uint64_t o, const Component* item) { return o < item->order_; });
  items.insert(at, &component);
  ++list.changes;
}

void Engine::leaveRunList(RunList& list, Component& component) {
  auto& items = list.items;
  auto at = std::lower_bound(items.begin(), items.end(), component.order_,
                             [](const Component* item, uint64_t o) { return item->order_ < o; });
  if (at == items.end() || *at != &component) return;
  items.erase(at);
  ++list.changes;
}

// Brings the lists into line with what the component can run now. The exclusive-or leaves only the
// callbacks whose membership differs, so a repeated call changes nothing. Callers change live_,
// started_ or resting_ first, since the result is derived from them.
void Engine::updateRunLists(Component& c) {
  bool canRun = c.live_ && c.started_ && !c.dying_;
  unsigned want = canRun ? c.callbacks_ & ~c.resting_ : 0u;
  unsigned change = want ^ c.listedIn_;
  if (!change) return;
  c.listedIn_ = want;
  auto place = [&](unsigned flag, RunList& list) {
    if (!(change & flag)) return;
    if (want & flag)
      joinRunList(list, c);
    else
      leaveRunList(list, c);
  };
  place(detail::kFixedStep, fixedList_);
  place(detail::kFrame, frameList_);
  place(detail::kLateFrame, lateList_);
}

void Engine::runStarts() {
  // onStart may switch on further components, which join the end of this queue and start in the
  // same pass; hence the index and the late clear.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    // Cleared before the checks: a component switched off before its turn is skipped here and can
    // be queued again when it is next enabled.
    c->startQueued_ = false;
    if (!c->live_ || c->started_ || c->dying_) continue;
    c->started_ = true;
    updateRunLists(*c);
    guard(*c, "onStart", [&] { c->onStart(); });
  }
  startQueue_.clear();
}

void Engine::reportError(const Component& component, const char* what, std::exception_ptr error) {
  std::string message;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
    message = "an unknown error was thrown";
  }
  log_.error(fmt::format("{}: {}: {}", component.describe(), what, message));
}

// ---------------------------------------------------------------------------------------------
// Objects and the lifecycle.

SceneObject& Engine::createObject(std::string name, SceneObject* parent) {
  auto object = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject& ref = *object;
  ref.parent_ = parent;
  ref.activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
  (parent ? parent->children_ : roots_).push_back(std::move(object));
  return ref;
}

void Engine::attached(Component& c) {
  c.order_ = nextOrder_++;
  all_.push_back(&c);
  if (c.callbacks_ & detail::kFixedStep) makeRoom(fixedList_);
  if (c.callbacks_ & detail::kFrame) makeRoom(frameList_);
  if (c.callbacks_ & detail::kLateFrame) makeRoom(lateList_);
  refresh(c);
}

// Compares what the component should be with what it is and runs the callbacks for the difference,
// so calling it again without a change does nothing. While a scene is being built it returns at
// once; buildScene activates the new objects afterwards.
void Engine::refresh(Component& c) {
  if (building_ || c.dying_) return;
  SceneObject& o = c.object();
  if (!o.activeInHierarchy_) {
    if (c.live_) {
      c.live_ = false;
      updateRunLists(c);
      guard(c, "onDisable", [&] { c.onDisable(); });
    }
    return;
  }
  if (!c.created_) {
    c.created_ = true;
    guard(c, "onCreate", [&] { c.onCreate(); });
  }
  // Worked out after onCreate, which may itself have disabled the component or switched its object
  // off.
  bool want = c.enabled_ && o.activeInHierarchy_ && !c.dying_;
  if (want && !c.live_) {
    // Set before onEnable so that the callback sees isActiveAndEnabled() as true;
    // AudioSource::play, called from its onEnable, would otherwise do nothing.
    c.live_ = true;
    updateRunLists(c);
    guard(c, "onEnable", [&] { c.onEnable(); });
    if (!c.started_ && !c.startQueued_) {
      c.startQueued_ = true;
      startQueue_.push_back(&c);
    }
  } else if (!want && c.live_) {
    c.live_ = false;
    updateRunLists(c);
    guard(c, "onDisable", [&] { c.onDisable(); });
  }
}

void Engine::objectActivationChanged(SceneObject& object) {
  if (!building_) activateTree(object);
}

void Engine::activateTree(SceneObject& object) {
  // Callbacks may add components or children, or switch objects; index loops see the additions
  // and `refresh` acts on the state as it is when it gets there.
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    refresh(c);
    // Sequences stop when the object goes inactive; disabling just the component goes through
    // refresh alone, which does not stop them.
    if (!object.activeInHierarchy_) scheduler_.stopAll(c);
  }
  for (size_t i = 0; i < object.children_.size(); ++i)
    activateTree(*object.children_[i]);
}

// Only queues the request: without a delay it is due at minus infinity, so the next destroyDue
// takes it even if game time stands still. A delay counts in game time.
void Engine::destroy(SceneObject& object, double delaySeconds) {
  if (delaySeconds <= 0) object.destroyPending_ = true;
  pendingDestroy_.push_back(
      {object.life(), &object, nullptr,
       delaySeconds <= 0 ? -std::numeric_limits<double>::infinity() : time_.time() + delaySeconds});
}

void Engine::destroy(Component& component, double delaySeconds) {
  pendingDestroy_.push_back(
      {component.life(), nullptr, &component,
       delaySeconds <= 0 ? -std::numeric_limits<double>::infinity() : time_.time() + delaySeconds});
}

void Engine::destroyDue() {
  if (pendingDestroy_.empty()) return;
  double now = time_.time();
  // onDestroy callbacks may ask for more destruction; those join this pass.
  for (size_t i = 0; i < pendingDestroy_.size(); ++i) {
    // A copy, because callbacks may push to the queue and move its elements.
    PendingDestroy p = pendingDestroy_[i];
    if (p.due > now) continue;
    pendingDestroy_[i].due = std::numeric_limits<double>::quiet_NaN();  // handled
    if (!p.life.alive()) continue;
    if (p.object)
      destroyNow(*p.object);
    else
      destroyNow(*p.component);
  }
  // NaN is unequal to itself, so this removes the handled entries and keeps those due later.
  std::erase_if(pendingDestroy_, [](const PendingDestroy& p) { return p.due != p.due; });
}

void Engine::collectDying(SceneObject& object, std::vector<SceneObject*>& objects) {
  object.dying_ = true;
  objects.push_back(&object);
  for (auto& child : object.children_)
    collectDying(*child, objects);
}

// Ends a whole subtree. Its objects are all marked first, so a second call for one of them
// returns; then live components get onDisable, and only after that does the first onDestroy run.
// release is given the top object alone, since parents own their children.
void Engine::destroyNow(SceneObject& object) {
  if (object.dying_) return;
  std::vector<SceneObject*> objects;
  collectDying(object, objects);
  std::vector<Component*> components;
  for (SceneObject* o : objects)
    for (auto& c : o->components_)
      components.push_back(c.get());
  for (Component* c : components) {
    if (c->live_) {
      c->live_ = false;
      updateRunLists(*c);
      guard(*c, "onDisable", [&] { c->onDisable(); });
    }
  }
  for (Component* c : components) {
    c->dying_ = true;
    scheduler_.forget(*c);
    if (c->created_) guard(*c, "onDestroy", [&] { c->onDestroy(); });
  }
  std::vector<SceneObject*> top{&object};
  release(top);
}

void Engine::destroyNow(Component& c) {
  if (c.dying_) return;
  if (c.live_) {
    c.live_ = false;
    updateRunLists(c);
    guard(c, "onDisable", [&] { c.onDisable(); });
  }
  c.dying_ = true;
  scheduler_.forget(c);
  if (c.created_) guard(c, "onDestroy", [&] { c.onDestroy(); });
  std::vector<SceneObject*> none;
  release(none);
  auto& owned = c.object().components_;
  std::erase_if(owned, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
}

// Drops dying components from the engine's lists, then frees the given objects. The order matters:
// the tests read dying_ through raw pointers, which are invalid once the owners are gone.
void Engine::release(const std::vector<SceneObject*>& objects) {
  auto dying = [](const Component* c) { return c->dying_; };
  for (Component* c : all_) {
    if (!c->dying_) continue;
    if (c->callbacks_ & detail::kFixedStep) --fixedList_.attached;
    if (c->callbacks_ & detail::kFrame) --frameList_.attached;
    if (c->callbacks_ & detail::kLateFrame) --lateList_.attached;
  }
  std::erase_if(all_, dying);
  for (RunList* list : {&fixedList_, &frameList_, &lateList_})
    if (std::erase_if(list->items, dying) > 0) ++list->changes;
  std::erase_if(startQueue_, dying);
  for (SceneObject* o : objects) {
    auto& owner = o->parent_ ? o->parent_->children_ : roots_;
    std::erase_if(owner, [&](const std::unique_ptr<SceneObject>& p) { return p.get() == o; });
  }
}

std::vector<SceneObject*> Engine::roots() const {
  std::vector<SceneObject*> out;
  for (auto& r : roots_)
    if (!r->dying_) out.push_back(r.get());
  return out;
}

SceneObject* Engine::find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  // For "Game/Aircraft/Plane01" the root must be named "Game" and is searched for
  // "Aircraft/Plane01". If that fails, another root of the same name is tried.
  for (auto& r : roots_) {
    if (r->name_ != first || r->dying_) continue;
    if (slash == std::string_view::npos) return r.get();
    if (SceneObject* found = r->find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

namespace {
SceneObject* findTagged(SceneObject& object, std::string_view tag) {
  if (!object.activeInHierarchy()) return nullptr;
  if (object.hasTag(tag)) return &object;
  for (size_t i = 0; i < object.childCount(); ++i)
    if (SceneObject* found = findTagged(object.child(i), tag)) return found;
  return nullptr;
}
}  // namespace

SceneObject* Engine::findWithTag(std::string_view tag) const {
  for (auto& r : roots_)
    if (SceneObject* found = findTagged(*r, tag)) return found;
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Scenes.

void Engine::registerScene(std::string name, SceneBuilder builder) {
  sceneBuilders_.push_back({std::move(name), std::move(builder)});
}

// Only notes the scene; tick or loadSceneNow replaces the old one. A later request overrides an
// earlier one, an unknown name leaves the earlier one standing, and of two scenes with the same
// name the first registered is taken.
void Engine::loadScene(std::string_view name) {
  for (size_t i = 0; i < sceneBuilders_.size(); ++i) {
    if (sceneBuilders_[i].name == name) {
      pendingScene_ = static_cast<int>(i);
      return;
    }
  }
  log_.error(fmt::format("scene \"{}\" is not in the build", name));
}

void Engine::loadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCount()) {
    log_.error(
        fmt::format("no scene at build position {} (the build has {})", buildIndex, sceneCount()));
    return;
  }
  pendingScene_ = buildIndex;
}

void Engine::loadSceneNow(std::string_view name) {
  if (ticking_) throw std::logic_error("loadSceneNow called from inside a frame");
  loadScene(name);
  if (pendingScene_ >= 0) applySceneLoad();
}

void Engine::applySceneLoad() {
  // Cleared first, so a load requested by the callbacks or the builder below stays pending for the
  // next check instead of being lost.
  int index = std::exchange(pendingScene_, -1);
  for (size_t i = roots_.size(); i-- > 0;) {
    if (i < roots_.size() && !roots_[i]->survives_) destroyNow(*roots_[i]);
  }
  destroyDue();
  scene_.reset();
  scene_ = std::make_unique<Scene>(sceneBuilders_[static_cast<size_t>(index)].name, index);
  buildScene(index);
}

void Engine::buildScene(int index) {
  // Surviving roots lie below this index, so only the new ones are activated at the end.
  size_t firstNew = roots_.size();
  building_ = true;
  try {
    sceneBuilders_[static_cast<size_t>(index)].builder(*this);
  } catch (const std::exception& e) {
    // What was built before the error is kept and still activated below.
    log_.error(fmt::format("scene \"{}\" could not be built: {}", scene_->name(), e.what()));
  }
  building_ = false;
  // Every component of the new scene is created (and enabled) before any starts.
  for (size_t i = firstNew; i < roots_.size(); ++i)
    activateTree(*roots_[i]);
}

// ---------------------------------------------------------------------------------------------
// Application events.

void Engine::applicationFocus(bool focused) {
  // Fixed at the start, so components attached by a callback do not get this event.
  size_t count = all_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = all_[i];
    if (c->live_ && !c->dying_)
      guard(*c, "onApplicationFocus", [&] { c->onApplicationFocus(focused); });
  }
}

void Engine::applicationQuit() {
  size_t count = all_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = all_[i];
    if (c->live_ && !c->dying_) guard(*c, "onApplicationQuit", [&] { c->onApplicationQuit(); });
  }
}

}  // namespace engine
