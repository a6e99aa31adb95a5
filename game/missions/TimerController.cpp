#include "game/missions/TimerController.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace game {

void TimerController::onCreate() {
  Agent = this;
}

void TimerController::onDestroy() {
  if (Agent.get() == this) Agent = nullptr;
}

void TimerController::onFrame() {
  if (!isTimerON) return;
  mCounter += engine::time().deltaTime();
  DisplayTimer();
}

namespace {

int wholeMinutes(float seconds) {
  return static_cast<int>(seconds / 60);
}
int secondsOfMinute(float seconds) {
  return static_cast<int>(std::fmod(seconds, 60.f));
}

}  // namespace

void TimerController::DisplayTimer() {
  engine::Text& text = *TimerText;
  // The clock shows whole seconds: its text is formatted again only when they change, and
  // written again only when the label holds something else.
  const int minutes = wholeMinutes(mCounter);
  const int rest = secondsOfMinute(mCounter);
  if (minutes != shownMinutes_ || rest != shownSeconds_ || shown_.empty()) {
    shown_ = ClockText(minutes, rest);
    shownMinutes_ = minutes;
    shownSeconds_ = rest;
  }
  if (text.text() != shown_) text.setText(shown_);
}

std::string TimerController::ClockText(float seconds) {
  return ClockText(wholeMinutes(seconds), secondsOfMinute(seconds));
}

std::string TimerController::ClockText(int minutes, int seconds) {
  // Short enough for the string's own buffer, so a rewrite allocates nothing.
  return fmt::format("{:02}:{:02}:{:02}", 0, minutes, seconds);
}

}  // namespace game
