/*
 * Moves one property of an object from a start value to an end value over time. `play` captures
 * the start value and the clock; each frame `advance` adds the time passed to `elapsed_`, and
 * `apply` turns the time after the delay into a pass, an eased fraction and a value for
 * `writeValue`. When the last pass is over, `finish` marks the tween complete, calls back and may
 * destroy the component. `state_` gates all of this: time is counted only while it is `Playing`.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/UiRect.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// One-shot tweens.

Tween& Tween::start(SceneObject& object, TweenSettings settings) {
  Tween& tween = object.addComponent<Tween>();
  tween.settings = std::move(settings);
  tween.settings.destroyOnComplete = true;
  // Playing at once captures the start value now, not at `onStart`, which then finds the tween no
  // longer idle and leaves it alone.
  tween.play();
  return tween;
}

Tween& Tween::move(SceneObject& object, Vector3 worldPosition, float seconds) {
  return start(object,
               {.property = TweenProperty::Position, .to = worldPosition, .duration = seconds});
}

Tween& Tween::moveX(SceneObject& object, float worldX, float seconds) {
  // Only x counts here: `writeValue` takes the other two axes from the object's current position.
  return start(object,
               {.property = TweenProperty::PositionX, .to = {worldX, 0, 0}, .duration = seconds});
}

Tween& Tween::moveY(SceneObject& object, float worldY, float seconds) {
  return start(object,
               {.property = TweenProperty::PositionY, .to = {0, worldY, 0}, .duration = seconds});
}

Tween& Tween::moveZ(SceneObject& object, float worldZ, float seconds) {
  return start(object,
               {.property = TweenProperty::PositionZ, .to = {0, 0, worldZ}, .duration = seconds});
}

Tween& Tween::scaleTo(SceneObject& object, Vector3 localScale, float seconds) {
  return start(object,
               {.property = TweenProperty::LocalScale, .to = localScale, .duration = seconds});
}

void Tween::killAll(SceneObject& object) {
  std::vector<Tween*> tweens;
  object.getComponents(tweens);
  for (Tween* t : tweens)
    t->kill();
}

// ---------------------------------------------------------------------------------------------
// Control.

double Tween::clock() const {
  const Time& time = engine().time();
  if (settings.realTime) return time.unscaledTime();
  // Inside a fixed step the game clock is the fixed clock, which runs a fraction of a step
  // behind the frame's; counting from it keeps the time since a contact exact.
  return time.time();
}

void Tween::play() {
  // Only an idle or paused tween gets past this; a finished or killed one needs `restart`.
  if (state_ == State::Playing || state_ == State::Complete || state_ == State::Killed) return;
  // Captured once, so resuming after a pause keeps the original start value instead of taking the
  // halfway one.
  if (!captured_) {
    from_ = settings.from ? *settings.from : readValue();
    captured_ = true;
  }
  state_ = State::Playing;
  // Counting from now leaves out the time spent paused.
  lastClock_ = clock();
}

void Tween::pause() {
  if (state_ != State::Playing) return;
  // Counts the time since the last frame first. That may finish the tween, so the state is checked
  // again before it becomes `Paused`.
  advance();
  if (state_ == State::Playing) state_ = State::Paused;
}

// Goes through `Idle` because `play` refuses finished and killed tweens. `captured_` stays set, so
// the tween runs again from its first start value, and with a positive duration `apply(0)` writes
// that value at once, even when a delay follows.
void Tween::restart() {
  elapsed_ = 0;
  state_ = State::Idle;
  play();
  apply(0);
}

void Tween::complete() {
  if (state_ == State::Complete || state_ == State::Killed) return;
  // A tween completed before it ever played still needs a start value: a yoyo with an even number
  // of loops ends on it.
  if (!captured_) {
    from_ = settings.from ? *settings.from : readValue();
    captured_ = true;
  }
  double pass = std::max(0.f, settings.duration);
  double end;
  if (settings.loops < 0) {
    double run = std::max(0.0, elapsed_ - settings.delay);
    // An endless tween stops at the end of its current pass: with passes of 2 seconds and 3
    // seconds run, (floor(1.5) + 1) * 2 = 4.
    end = pass > 0 ? (std::floor(run / pass) + 1) * pass : 0;
  } else {
    end = pass * std::max(1, settings.loops);
  }
  elapsed_ = settings.delay + end;
  apply(end);
  finish();
}

// Leaves the property where it is, calls no `onComplete` and keeps the component on the object.
void Tween::kill() {
  state_ = State::Killed;
}

int Tween::completedPasses() const {
  double run = elapsed_ - settings.delay;
  if (run <= 0) return 0;
  // Without a duration the count is unbounded, and the line below caps it at the loops. A loop
  // count of 0 is treated as 1 throughout.
  int passes = settings.duration > 0 ? static_cast<int>(run / settings.duration)
                                     : std::numeric_limits<int>::max();
  return settings.loops < 0 ? passes : std::min(passes, std::max(1, settings.loops));
}

// ---------------------------------------------------------------------------------------------
// The frame.

void Tween::onStart() {
  if (settings.playOnStart && state_ == State::Idle) play();
}

void Tween::onEnable() {
  // Time spent switched off does not count.
  if (state_ == State::Playing) lastClock_ = clock();
}

void Tween::onFrame() {
  if (state_ == State::Playing) advance();
}

void Tween::advance() {
  double now = clock();
  // A clock reading behind the last one adds nothing, so progress never runs backwards.
  elapsed_ += std::max(0.0, now - lastClock_);
  lastClock_ = now;

  double run = elapsed_ - settings.delay;
  // During the delay the property is not written, so other code can still move it.
  if (run < 0) return;
  double pass = std::max(0.f, settings.duration);
  if (settings.loops >= 0) {
    double total = pass * std::max(1, settings.loops);
    // Applying `total` rather than `run` cuts off a late frame's overshoot: 3 loops of 0.5 seconds
    // end at 1.5 even if the frame arrives at 1.6.
    if (run >= total) {
      apply(total);
      finish();
      return;
    }
  }
  apply(run);
}

// Example for a yoyo with passes of 2 seconds: at 2.5 the quotient is 1.25, so pass 1 is a quarter
// done, runs backwards and eases 0.75. At 4 the quotient is 2 with nothing left over, which
// becomes the end of pass 1 and so the start value.
void Tween::apply(double runTime) {
  double pass = std::max(0.f, settings.duration);
  int passIndex = 0;
  double t = 1;
  if (pass > 0) {
    double passes = runTime / pass;
    passIndex = static_cast<int>(std::floor(passes));
    t = passes - passIndex;
    // The end of a pass belongs to that pass, so the last one lands on its end value.
    if (t == 0 && passIndex > 0) {
      --passIndex;
      t = 1;
    }
  } else if (settings.loops >= 0) {
    // With no duration the tween jumps to the end of its last pass, so a yoyo of 2 loops lands on
    // its start value.
    passIndex = std::max(1, settings.loops) - 1;
  }
  bool backwards = settings.loop == TweenLoop::Yoyo && passIndex % 2 == 1;
  float eased = ease(settings.ease, static_cast<float>(backwards ? 1 - t : t));
  Vector3 to = settings.to;
  // `eased` may exceed 1 with `OutBack`, which carries the value past `to` for a while.
  Vector3 value = from_ + (to - from_) * eased;
  if (eased == 1.f) value = to;  // exact, whatever the rounding of the line above
  if (eased == 0.f) value = from_;
  writeValue(value);
}

void Tween::finish() {
  // Set before the callback, so that `play` or `complete` called from inside it returns at once
  // instead of finishing the tween twice.
  state_ = State::Complete;
  if (settings.onComplete) settings.onComplete();
  if (settings.destroyOnComplete) engine().destroy(*this);
}

// ---------------------------------------------------------------------------------------------
// The property.

Transform& Tween::targetTransform() {
  if (!target.isSet()) return transform();
  // A target that is gone ends the tween, so the error is reported once, not every frame.
  if (!target.get()) kill();
  return target.checked().transform();
}

UiRect& Tween::targetRect() {
  // Going through `targetTransform` gives a vanished target the same handling as in the other
  // tweens.
  SceneObject& object = target.isSet() ? targetTransform().object() : this->object();
  if (UiRect* rect = object.getComponent<UiRect>()) return *rect;
  kill();
  throw ContentError(describe() + ": a UI tween needs a UiRect on " + object.path());
}

Vector3 Tween::readValue() {
  switch (settings.property) {
    case TweenProperty::Position:
    case TweenProperty::PositionX:
    case TweenProperty::PositionY:
    case TweenProperty::PositionZ:
      // The single-axis kinds read the whole position too; `writeValue` later uses just their own
      // axis.
      return targetTransform().position();
    case TweenProperty::LocalPosition:
      return targetTransform().localPosition();
    case TweenProperty::LocalScale:
      return targetTransform().localScale();
    case TweenProperty::UiPosition: {
      Vector2 p = targetRect().position();
      // The third component is filler; `writeValue` drops it for UI properties.
      return {p.x, p.y, 0};
    }
    case TweenProperty::UiScale: {
      Vector2 s = targetRect().scale();
      return {s.x, s.y, 1};
    }
    case TweenProperty::Custom:
      if (!settings.read) {
        // Killed before the throw, so the next frame does not raise the same error again.
        kill();
        throw ContentError(describe() + ": a custom tween has no `read`");
      }
      return settings.read();
  }
  return {};
}

void Tween::writeValue(Vector3 value) {
  // Rounds every written value, the last one included: a tween to 2.6 ends on 3.
  if (settings.snapping) value = {std::round(value.x), std::round(value.y), std::round(value.z)};
  switch (settings.property) {
    case TweenProperty::Position:
      targetTransform().setPosition(value);
      return;
    case TweenProperty::PositionX:
    case TweenProperty::PositionY:
    case TweenProperty::PositionZ: {
      Transform& t = targetTransform();
      // Read afresh on each write, so tweens on different axes of one object can run side by side
      // without undoing each other.
      Vector3 p = t.position();
      if (settings.property == TweenProperty::PositionX) p.x = value.x;
      if (settings.property == TweenProperty::PositionY) p.y = value.y;
      if (settings.property == TweenProperty::PositionZ) p.z = value.z;
      t.setPosition(p);
      return;
    }
    case TweenProperty::LocalPosition:
      targetTransform().setLocalPosition(value);
      return;
    case TweenProperty::LocalScale:
      targetTransform().setLocalScale(value);
      return;
    case TweenProperty::UiPosition:
      targetRect().setPosition({value.x, value.y});
      return;
    case TweenProperty::UiScale:
      targetRect().setScale({value.x, value.y});
      return;
    case TweenProperty::Custom:
      if (!settings.write) {
        kill();
        throw ContentError(describe() + ": a custom tween has no `write`");
      }
      settings.write(value);
      return;
  }
}

}  // namespace engine
