#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

/// What a timed sequence waits for at a `co_await`.
struct WaitGameSeconds {
  double seconds;  // game time: stands still at time scale 0
};
struct WaitRealSeconds {
  double seconds;  // real time: unaffected by the time scale
};
struct WaitUntil {
  /// `condition` is tested once per frame.
  template <class F>
  explicit WaitUntil(F condition) : condition_(new std::function<bool()>(std::move(condition))) {
    static_assert(std::is_trivially_destructible_v<F>,
                  "a wait condition may capture only `this`, pointers and plain values");
  }

  // g++ 12 destroys the temporaries of a co_await operand twice. Nothing in one may own a
  // resource, so the wait holds its condition by plain pointer, the sequence takes it over at
  // the co_await, and the condition's captures must be trivially destructible.
  std::function<bool()>* condition_;
};
struct WaitEndOfFrame {};
struct WaitNextFrame {};

/// A timed sequence: a C++20 coroutine owned by a component and driven by the engine. Start it
/// with `Component::startSequence`; it runs at once up to its first wait and resumes when the
/// wait is over. A wait begun in one frame is first tested in the next frame (a wait for the
/// end of the frame ends in the same frame). The sequence ends when its body returns, or when
/// its component's object is deactivated or destroyed.
///
///   engine::Sequence delayoff() {
///     co_await engine::WaitRealSeconds{0.1};
///     body.setKinematic(true);
///   }
class Sequence {
 public:
  struct Wait {
    enum class Kind { None, GameSeconds, RealSeconds, Until, EndOfFrame, NextFrame };
    Kind kind = Kind::None;
    double seconds = 0;
    std::function<bool()> condition;
  };

  struct promise_type {
    Wait wait;
    std::exception_ptr error;

    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    std::suspend_always await_transform(WaitGameSeconds w) {
      return wait_for({Wait::Kind::GameSeconds, w.seconds, {}});
    }
    std::suspend_always await_transform(WaitRealSeconds w) {
      return wait_for({Wait::Kind::RealSeconds, w.seconds, {}});
    }
    std::suspend_always await_transform(WaitUntil w) {
      std::unique_ptr<std::function<bool()>> owned(w.condition_);
      return wait_for({Wait::Kind::Until, 0, std::move(*owned)});
    }
    std::suspend_always await_transform(WaitEndOfFrame) {
      return wait_for({Wait::Kind::EndOfFrame, 0, {}});
    }
    std::suspend_always await_transform(WaitNextFrame) {
      return wait_for({Wait::Kind::NextFrame, 0, {}});
    }

   private:
    std::suspend_always wait_for(Wait w) {
      wait = std::move(w);
      return {};
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Sequence() { reset(); }

  /// Hands the coroutine over to the engine's scheduler.
  Handle release() { return std::exchange(handle_, {}); }

 private:
  explicit Sequence(Handle h) : handle_(h) {}
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

/// Names one started sequence, so that it can be stopped alone.
using SequenceId = uint64_t;

}  // namespace engine
