#include "game/ui/ShowFps.h"

#include <fmt/format.h>

#include <cmath>
#include <iterator>
#include <string_view>

#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/ui/Text.h"

namespace game {

void ShowFps::onCreate() {
  engine::device().setVSyncCount(1);
  engine::device().setTargetFrameRate(engine::device().screenRefreshRate());
}

void ShowFps::onStart() {
  if (!showFps && m_Text.get()) m_Text->setText("");
}

void ShowFps::onFrame() {
  if (!showFps) return;
  const float dt = engine::time().smoothDeltaTime();
  if (timer < 0)
    timer = refresh;
  else
    timer -= dt;
  // A frame of no time has no rate; the last one stands.
  if (timer <= 0 && dt > 0) avgFramerate = std::trunc(1.f / dt);
  if (!m_Text.get()) return;
  // Formatted into a local buffer: the label is written every frame and must not allocate.
  char number[32];
  auto written = fmt::format_to_n(number, std::size(number), "{}", avgFramerate);
  const std::string_view rate(number, written.size);
  char buffer[96];
  size_t length = 0;
  auto append = [&](std::string_view part) {
    for (char c : part)
      if (length < std::size(buffer)) buffer[length++] = c;
  };
  const std::string_view pattern = display;
  const size_t slot = pattern.find("{0}");
  if (slot == std::string_view::npos) {
    append(pattern);
  } else {
    append(pattern.substr(0, slot));
    append(rate);
    append(pattern.substr(slot + 3));
  }
  m_Text->setText(std::string_view(buffer, length));
}

}  // namespace game
