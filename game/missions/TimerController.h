#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace game {

/// The mission clock of the game scene: counts the flight's game time while it runs and shows
/// it in `TimerText`, which the result panels copy. It stands still while the game is paused
/// and stops for good when the mission rules switch it off.
class TimerController : public engine::Component {
 public:
  /// The clock created last; empty once it is destroyed.
  static inline engine::Ref<TimerController> Agent{nullptr, "TimerController.Agent"};

  /// The clock runs while true. The game scene starts it running; the mission rules set it to
  /// false, and nothing sets it back.
  bool isTimerON = true;
  /// Where the clock is shown.
  engine::Ref<engine::Text> TimerText{this, "TimerText"};

  /// Publishes this clock in `Agent`.
  void onCreate() override;
  void onDestroy() override;
  /// While the clock runs: adds the frame's game time, then shows it.
  void onFrame() override;

  /// Writes the elapsed time to `TimerText` as `ClockText` does.
  void DisplayTimer();

  /// Elapsed game seconds so far.
  float Elapsed() const { return mCounter; }
  /// `seconds` (>= 0) as "00:MM:SS": whole minutes without wrapping at 60, then the whole
  /// seconds of the minute, each at least two digits ("00:62:05" for 3725).
  static std::string ClockText(float seconds);

 private:
  static std::string ClockText(int minutes, int seconds);

  float mCounter = 0;
  // What the clock wrote last, and the minutes and seconds it shows.
  std::string shown_;
  int shownMinutes_ = -1, shownSeconds_ = -1;
};

}  // namespace game
