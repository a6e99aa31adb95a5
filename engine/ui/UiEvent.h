#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Tracked.h"

namespace engine {

/// Names one listener of one event, for `UiEvent::removeListener`; never 0.
using ListenerId = uint64_t;

namespace detail {
/// Runs `call(context)` as one callback of `owner` named `event`, inside the engine's callback
/// boundary: a thrown error is logged and goes no further.
void runListener(const Component* owner, const char* event, void* context, void (*call)(void*));
[[noreturn]] void throwListenerTargetGone(const std::string& target);

template <class T>
std::string describeListenerTarget(const T& target) {
  if constexpr (std::is_base_of_v<Component, T>)
    return target.describe();
  else if constexpr (requires { target.path(); })
    return "object " + target.path();
  else
    return "an object";
}
}  // namespace detail

/// Something a widget reports (a click, a new value) to the listeners that scenes and game code
/// add. Listeners run in the order they were added, each inside the engine's callback boundary:
/// one that throws is logged as an error of the owning widget and the others still run.
/// Listeners added while the event runs wait for its next invocation; removing one while the
/// event runs is safe. Main thread only.
///
///   button.onClick.addListener(gameManager, &GameManager::OnHome);
///   slider.onValueChanged.addListener([&](float v) { throttle = v; });
template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  UiEvent() = default;
  /// `owner` (the widget) and `name` ("onClick") name the event in error lines.
  UiEvent(const Component* owner, const char* name) : owner_(owner), name_(name) {}
  UiEvent(const UiEvent&) = delete;
  UiEvent& operator=(const UiEvent&) = delete;

  /// Adds a listener; an empty one is ignored (and gets id 0).
  ListenerId addListener(Listener listener) {
    if (!listener) return 0;
    entries_.push_back({nextId_, std::move(listener)});
    return nextId_++;
  }
  /// Adds a listener that ignores the event's values, for events that carry some.
  ListenerId addListener(std::function<void()> listener) requires(sizeof...(Args) > 0) {
    if (!listener) return 0;
    return addListener([call = std::move(listener)](Args...) { call(); });
  }
  /// Binds an operation of a scene object or component: `call` is a member function (taking the
  /// event's values or nothing) or a callable taking `T&` (and the values or nothing). When the
  /// event fires after `target` was destroyed, the listener fails with a content error naming
  /// the widget, the event and the target (as it was when bound) instead of touching freed memory.
  template <class T, class F>
  requires std::is_base_of_v<Tracked, T> ListenerId addListener(T& target, F call) {
    static_assert(std::is_invocable_v<F&, T&, Args...> || std::is_invocable_v<F&, T&>,
                  "the listener must take the target, and the event's values or nothing");
    Tracked::Life life = static_cast<const Tracked&>(target).life();
    return addListener([life, who = detail::describeListenerTarget(target), t = &target,
                        call = std::move(call)](Args... args) mutable {
      if (!life.alive()) detail::throwListenerTargetGone(who);
      if constexpr (std::is_invocable_v<F&, T&, Args...>)
        std::invoke(call, *t, args...);
      else
        std::invoke(call, *t);
    });
  }

  /// Removes one listener; false when `id` names none (any more).
  bool removeListener(ListenerId id) {
    if (id == 0) return false;
    for (auto& e : entries_) {
      if (e.id == id) {
        e.id = 0;
        sweep();
        return true;
      }
    }
    return false;
  }
  void removeAllListeners() {
    for (auto& e : entries_)
      e.id = 0;
    sweep();
  }
  size_t listenerCount() const {
    size_t n = 0;
    for (auto& e : entries_)
      n += e.id != 0;
    return n;
  }
  const char* name() const { return name_; }

  /// Calls every listener with `args`, in order, each inside the callback boundary.
  void invoke(Args... args) {
    // A deque keeps each listener in place while a running one adds more; removals only mark
    // entries and are swept once no invocation is on the stack, so a listener never frees
    // itself mid-call.
    size_t count = entries_.size();
    ++depth_;
    for (size_t i = 0; i < count; ++i) {
      Entry& e = entries_[i];
      if (e.id == 0) continue;
      auto body = [&] { e.call(args...); };
      detail::runListener(owner_, name_, &body,
                          [](void* p) { (*static_cast<decltype(body)*>(p))(); });
    }
    if (--depth_ == 0 && sweepPending_) {
      std::erase_if(entries_, [](const Entry& e) { return e.id == 0; });
      sweepPending_ = false;
    }
  }

 private:
  struct Entry {
    ListenerId id;
    Listener call;
  };

  // Drops removed entries now, or after the outermost running invocation.
  void sweep() {
    if (depth_ == 0)
      std::erase_if(entries_, [](const Entry& e) { return e.id == 0; });
    else
      sweepPending_ = true;
  }

  const Component* owner_ = nullptr;
  const char* name_ = "event";
  std::deque<Entry> entries_;
  ListenerId nextId_ = 1;
  int depth_ = 0;
  bool sweepPending_ = false;
};

}  // namespace engine
