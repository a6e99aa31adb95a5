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

void TimerController::DisplayTimer() {
  TimerText->setText(ClockText(mCounter));
}

std::string TimerController::ClockText(float seconds) {
  // Short enough for the string's own buffer, so the every-frame rewrite allocates nothing.
  const int minutes = static_cast<int>(seconds / 60);
  const int rest = static_cast<int>(std::fmod(seconds, 60.f));
  return fmt::format("{:02}:{:02}:{:02}", 0, minutes, rest);
}

}  // namespace game
