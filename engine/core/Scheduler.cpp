/*
 * Runs delayed calls and coroutines for components, in two phases of a frame. Cancelling or
 * stopping only marks an entry, and compact erases marked entries at the end of a phase, so
 * indexes stay valid while user code runs. That code can add entries and so reallocate the
 * vectors, which is why entries are found again by index or id after it. A sequence passes from
 * start to run, which resumes it and lets begin record its next wait; runDue and runEndOfFrame
 * call run again when that wait is over.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace engine {

Scheduler::~Scheduler() {
  for (auto& r : running_)
    if (r.handle) r.handle.destroy();
}

void Scheduler::schedule(Component& owner, std::function<void()> call, double seconds,
                         const void* key) {
  // A negative delay counts as 0. The order number separates calls that fall due at the same time.
  calls_.push_back({&owner, owner.life(), std::move(call),
                    engine_.time().time() + std::max(0.0, seconds), nextOrder_++, key});
}

void Scheduler::cancel(const Component& owner, const void* key) {
  for (auto& c : calls_)
    if (c.owner == &owner && (!key || c.key == key)) c.done = true;
}

bool Scheduler::isScheduled(const Component& owner, const void* key) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    return !c.done && c.owner == &owner && (!key || c.key == key);
  });
}

SequenceId Scheduler::start(Component& owner, Sequence sequence) {
  Sequence::Handle handle = sequence.release();
  // An empty sequence gives 0, which no started sequence has, since ids count up from 1.
  if (!handle) return 0;
  SequenceId id = nextId_++;
  running_.push_back({id, &owner, handle, 0, 0});
  // Like any sequence, it runs at once up to its first wait.
  run(id);
  return id;
}

void Scheduler::run(SequenceId id) {
  auto entry = [&]() -> Running& {
    return *std::find_if(running_.begin(), running_.end(),
                         [&](const Running& r) { return r.id == id; });
  };
  Component* owner = entry().owner;
  Sequence::Handle handle = entry().handle;
  // Sequences can nest: one body may start another, so the outer id is kept and put back
  // afterwards.
  SequenceId outer = std::exchange(resumingId_, id);
  engine_.guard(*owner, "a timed sequence", [&] { handle.resume(); });
  resumingId_ = outer;
  // The body may have started other sequences, so find the entry again.
  Running& r = entry();
  if (!r.ended && (handle.done() || handle.promise().error)) endSequence(r);
  if (r.ended) {
    if (r.handle) r.handle.destroy();
    r.handle = {};
  } else {
    begin(r);
  }
}

void Scheduler::begin(Running& r) {
  // With frameCount 10 inside a frame, waitFrame becomes 10 and runDue first tests the wait in
  // frame 11. Outside a frame it becomes 9, so a runDue in frame 10 already tests it.
  const auto& wait = r.handle.promise().wait;
  // Between frames, the frame that just ended counts as the one in which the wait began.
  r.waitFrame = engine_.time().frameCount() - (engine_.inFrame() ? 0 : 1);
  const Time& time = engine_.time();
  if (wait.kind == Sequence::Wait::Kind::GameSeconds) r.waitUntil = time.time() + wait.seconds;
  if (wait.kind == Sequence::Wait::Kind::RealSeconds)
    r.waitUntil = time.unscaledTime() + wait.seconds;
}

void Scheduler::endSequence(Running& r) {
  if (r.handle && r.handle.promise().error) {
    // The coroutine stored its exception instead of letting it out of resume, so it is thrown
    // again here, inside the guard, with the owner at hand.
    auto error = std::exchange(r.handle.promise().error, nullptr);
    engine_.guard(*r.owner, "a timed sequence", [&] { std::rethrow_exception(error); });
  }
  r.ended = true;
}

void Scheduler::stop(SequenceId id) {
  for (auto& r : running_) {
    if (r.id != id || r.ended) continue;
    r.ended = true;
    // A sequence that stops itself is still executing: its frame goes when it next suspends.
    if (id != resumingId_ && r.handle) {
      r.handle.destroy();
      r.handle = {};
    }
  }
}

void Scheduler::stopAll(const Component& owner) {
  for (size_t i = 0; i < running_.size(); ++i)
    if (running_[i].owner == &owner && !running_[i].ended) stop(running_[i].id);
}

size_t Scheduler::runningSequences() const {
  // Stopped entries can remain until compact, so the vector's size would count too many.
  return static_cast<size_t>(
      std::count_if(running_.begin(), running_.end(), [](const Running& r) { return !r.ended; }));
}

void Scheduler::forget(const Component& owner) {
  stopAll(owner);
  cancel(owner, nullptr);
}

void Scheduler::runDue() {
  const Time& time = engine_.time();
  double now = time.time();

  // Due calls run in the order they fell due; calls scheduled meanwhile wait for a later frame.
  dueScratch_.clear();
  size_t callCount = calls_.size();
  for (size_t i = 0; i < callCount; ++i)
    if (!calls_[i].done && calls_[i].due <= now) dueScratch_.push_back(i);
  // Insertion sort: the list is short and must not allocate.
  for (size_t i = 1; i < dueScratch_.size(); ++i) {
    size_t v = dueScratch_[i];
    size_t j = i;
    // Calls due at 2.0, 1.5 and 1.5 with orders 0, 1 and 2 end up as 1, 2, 0: earlier times first,
    // ties in the order they were scheduled.
    auto before = [&](size_t a, size_t b) {
      return calls_[a].due < calls_[b].due ||
             (calls_[a].due == calls_[b].due && calls_[a].order < calls_[b].order);
    };
    while (j > 0 && before(v, dueScratch_[j - 1])) {
      dueScratch_[j] = dueScratch_[j - 1];
      --j;
    }
    dueScratch_[j] = v;
  }
  for (size_t index : dueScratch_) {
    Call& c = calls_[index];
    if (c.done) continue;  // cancelled by an earlier call
    // Marked before it runs, so the call no longer counts as scheduled and may schedule itself
    // again under the same key.
    c.done = true;
    if (!c.life.alive()) continue;
    // Moved out because the call may schedule others, and a growing calls_ would relocate the
    // function while it executes.
    std::function<void()> call = std::move(c.call);
    engine_.guard(*c.owner, "a scheduled call", call);
  }

  // The count is taken once, so sequences started during this loop are not tested in it.
  size_t count = running_.size();
  int64_t frame = time.frameCount();
  for (size_t i = 0; i < count; ++i) {
    Running& r = running_[i];
    if (r.ended || r.waitFrame >= frame) continue;
    const auto& wait = r.handle.promise().wait;
    bool due = false;
    switch (wait.kind) {
      case Sequence::Wait::Kind::None:
      case Sequence::Wait::Kind::NextFrame:
        due = true;
        break;
      case Sequence::Wait::Kind::GameSeconds:
        due = now >= r.waitUntil;
        break;
      case Sequence::Wait::Kind::RealSeconds:
        due = time.unscaledTime() >= r.waitUntil;
        break;
      case Sequence::Wait::Kind::Until: {
        // The condition may start sequences and so move the entries of running_. Owner and id are
        // copied beforehand and the entry is read again by index afterwards.
        Component* owner = r.owner;
        SequenceId id = r.id;
        engine_.guard(*owner, "a sequence's wait condition", [&] { due = wait.condition(); });
        if (!running_[i].handle || running_[i].id != id) due = false;
        break;
      }
      case Sequence::Wait::Kind::EndOfFrame:
        // Left to runEndOfFrame.
        break;
    }
    if (due) run(running_[i].id);
  }
  compact();
}

void Scheduler::runEndOfFrame() {
  size_t count = running_.size();
  for (size_t i = 0; i < count; ++i) {
    Running& r = running_[i];
    // There is no waitFrame test here, so a wait begun earlier in this frame ends in it. A
    // sequence that waits for the end of the frame again is already behind the loop and resumes in
    // a later pass.
    if (r.ended || r.handle.promise().wait.kind != Sequence::Wait::Kind::EndOfFrame) continue;
    run(r.id);
  }
  compact();
}

void Scheduler::compact() {
  if (resumingId_ != 0) return;  // never move entries under a running sequence
  std::erase_if(calls_, [](const Call& c) { return c.done; });
  std::erase_if(running_, [](const Running& r) { return r.ended && !r.handle; });
}

}  // namespace engine
