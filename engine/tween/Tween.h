#pragma once

#include <functional>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"

namespace engine {

class SceneObject;
class UiRect;

/// What a tween changes.
enum class TweenProperty {
  Position,   // the target's world position
  PositionX,  // one axis of the world position; the other two are left as they are
  PositionY,
  PositionZ,
  LocalPosition,  // the position relative to the parent
  LocalScale,
  UiPosition,  // the position of the target's `UiRect` (x and y; z is ignored)
  UiScale,     // the scale of the target's `UiRect` (x and y)
  Custom,      // whatever `TweenSettings::read` / `write` reach
};

/// How a tween with more than one pass repeats.
enum class TweenLoop {
  Restart,  // each pass runs from the start value to the end value again
  Yoyo,     // passes alternate: there, back, there, ...
};

/// What a tween does, filled with designated initialisers:
/// `{.property = TweenProperty::LocalScale, .to = {1.2f, 1.2f, 1}, .duration = 0.5f,
///   .loops = -1, .loop = TweenLoop::Yoyo}`.
struct TweenSettings {
  TweenProperty property = TweenProperty::Position;
  /// The end value. For the one-axis properties only that axis's component is used.
  Vector3 to{};
  /// The start value; when not given, the property's value at the moment the tween first plays.
  std::optional<Vector3> from{};
  /// Seconds per pass (> 0; 0 jumps straight to the end of the pass).
  float duration = 1;
  Ease ease = Ease::OutQuad;
  /// Passes to run; -1 repeats for ever. A yoyo's way there and way back are a pass each.
  int loops = 1;
  TweenLoop loop = TweenLoop::Restart;
  /// Seconds to wait after the first `play` before the first pass starts.
  float delay = 0;
  /// Runs on real time instead of game time (it then moves while the game is paused).
  bool realTime = false;
  /// Rounds every written value to whole units.
  bool snapping = false;
  /// Plays by itself when the component starts (a tween a scene sets up).
  bool playOnStart = false;
  /// Destroys the component once the last pass ends.
  bool destroyOnComplete = false;
  /// Called once when the last pass ends, after the end value is written.
  std::function<void()> onComplete{};
  /// For `TweenProperty::Custom`: reads and writes the value.
  std::function<Vector3()> read{};
  std::function<void(Vector3)> write{};
};

/// Moves or scales an object or a UI rect (or any value reached through `read` / `write`) over
/// time along an
/// easing curve. It runs on game time, so it stands still at time scale 0, unless set to real
/// time. Time counts from the moment `play` is called: a tween played during a frame's fixed
/// step or frame callbacks has moved by the time that has passed since then at its next frame
/// update. The last pass ends exactly on its end value. The tween works while its component is
/// enabled on an active object; time spent switched off does not count. A tween moving the
/// object of a kinematic rigid body moves the body, as physics follows such an object.
class Tween : public Component {
 public:
  TweenSettings settings;
  /// The object moved; when unset, the tween's own object.
  Ref<SceneObject> target{this, "target"};

  /// One-shot tweens: add a tween to `object` that moves it at once and removes itself when it
  /// is done. `move` heads for a world position, `moveX` / `moveY` / `moveZ` for one world
  /// coordinate, `scaleTo` for a local scale; `start` runs any settings.
  static Tween& move(SceneObject& object, Vector3 worldPosition, float seconds);
  static Tween& moveX(SceneObject& object, float worldX, float seconds);
  static Tween& moveY(SceneObject& object, float worldY, float seconds);
  static Tween& moveZ(SceneObject& object, float worldZ, float seconds);
  static Tween& scaleTo(SceneObject& object, Vector3 localScale, float seconds);
  static Tween& start(SceneObject& object, TweenSettings settings);
  /// Kills every tween on `object`, leaving it where they left it.
  static void killAll(SceneObject& object);

  /// Starts the tween (capturing the start value on its first play) or resumes it after
  /// `pause`. Does nothing once it has completed or been killed; use `restart`.
  void play();
  /// Holds the tween where it is.
  void pause();
  /// Runs the tween again from its start value (and its delay), whatever state it is in.
  void restart();
  /// Jumps to the end of the last pass (the end value, or the start value after an even number
  /// of yoyo passes) and completes. An endless tween goes to the end of its current pass.
  void complete();
  /// Stops the tween, leaving the value where it is; only `restart` runs it again.
  void kill();

  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  bool isComplete() const { return state_ == State::Complete; }
  bool isKilled() const { return state_ == State::Killed; }
  /// Seconds the tween has run since it (re)started, its delay included.
  double elapsed() const { return elapsed_; }
  /// Passes finished so far.
  int completedPasses() const;
  /// The value the tween moves from (valid once it has played).
  Vector3 startValue() const { return from_; }

  void onStart() override;
  void onEnable() override;
  void onFrame() override;

 private:
  enum class State { Idle, Playing, Paused, Complete, Killed };

  double clock() const;
  void advance();
  void apply(double runTime);
  Vector3 readValue();
  void writeValue(Vector3 value);
  Transform& targetTransform();
  UiRect& targetRect();
  void finish();

  State state_ = State::Idle;
  Vector3 from_;
  double elapsed_ = 0;
  double lastClock_ = 0;
  bool captured_ = false;
};

}  // namespace engine
