#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace game {

/// Sets the frame pacing at creation (vertical sync 1, target frame rate = the screen's refresh
/// rate), and while `showFps` is on computes the frame rate from the smoothed frame time every
/// `refresh` seconds (every frame when 0) and shows it in the label, if one is set, as "60 Fps".
class ShowFps : public engine::Component {
 public:
  /// Whether the rate is computed and shown.
  bool showFps = false;
  /// The label; may be left unset.
  engine::Ref<engine::Text> m_Text{this, "m_Text"};
  /// Seconds between rate updates; 0 updates every frame.
  float refresh = 0;

  void onCreate() override;
  /// Clears the label when the rate is not shown.
  void onStart() override;
  void onFrame() override;

  /// The last computed rate, in whole frames per second.
  float AverageFramerate() const { return avgFramerate; }

 private:
  float timer = 0;
  float avgFramerate = 0;
  std::string display = "{0} Fps";
};

}  // namespace game
