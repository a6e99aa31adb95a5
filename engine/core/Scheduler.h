#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Sequence.h"
#include "engine/core/Tracked.h"

namespace engine {

class Component;
class Engine;

/// The engine's delayed work: operations scheduled on components after a delay in game time,
/// and the timed sequences components started. Driven by `Engine::tick`.
class Scheduler {
 public:
  explicit Scheduler(Engine& engine) : engine_(engine) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  /// Runs `call` on `owner` after `seconds` of game time, if `owner` still exists then.
  /// `key` identifies the operation for `cancel` and `isScheduled` (may be null).
  void schedule(Component& owner, std::function<void()> call, double seconds, const void* key);
  void cancel(const Component& owner, const void* key);  // key null: every call of owner
  bool isScheduled(const Component& owner, const void* key) const;

  SequenceId start(Component& owner, Sequence sequence);
  void stop(SequenceId id);
  /// Ends every sequence of `owner`.
  void stopAll(const Component& owner);
  size_t runningSequences() const;

  /// The frame phase: due scheduled calls, then sequences whose wait is over.
  void runDue();
  /// The end-of-frame phase: sequences waiting for the end of the frame.
  void runEndOfFrame();
  /// Drops everything owned by components that are going away.
  void forget(const Component& owner);

 private:
  struct Call {
    Component* owner;
    Tracked::Life life;
    std::function<void()> call;
    double due;
    uint64_t order;
    const void* key;
    bool done = false;
  };
  struct Running {
    SequenceId id;
    Component* owner;
    Sequence::Handle handle;
    int64_t waitFrame;   // frame in which the current wait began
    double waitUntil;    // for time waits
    bool ended = false;  // stopped or finished; the handle is destroyed when it is safe
  };

  /// Resumes sequence `id` up to its next wait, and ends it if it returned or threw.
  void run(SequenceId id);
  void begin(Running& r);  // records the wait the coroutine just entered
  void endSequence(Running& r);
  void compact();

  Engine& engine_;
  std::vector<Call> calls_;
  std::vector<size_t> dueScratch_;
  std::vector<Running> running_;
  uint64_t nextOrder_ = 0;
  SequenceId nextId_ = 1;
  SequenceId resumingId_ = 0;  // the sequence whose body is executing right now
};

}  // namespace engine
