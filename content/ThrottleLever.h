#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/VirtualInput.h"

namespace engine {
class Scrollbar;
class UiRect;
}  // namespace engine

namespace content {

/// Makes the HUD's throttle slider a throttle lever: its value (0 to 1) is the throttle the
/// pilot wants, and every frame the lever moves the engine's throttle towards it through the
/// axis "Vertical" (a rate: +1 opens, -1 closes, 0 holds), holding it once there. At either end
/// of its travel it keeps the throttle hard against the stop. Without a published flight model
/// it leaves the axis alone. The handle, when given, is drawn at the lever's place on the track.
class ThrottleLever : public engine::Component {
 public:
  engine::Ref<engine::Scrollbar> slider{this, "slider"};
  /// A child of the track whose anchors follow the value up the track, kept on the slider's own
  /// handle; optional.
  engine::Ref<engine::UiRect> handle{this, "handle"};

  void onStart() override;
  void onFrame() override;

 private:
  engine::AxisId vertical_;
};

}  // namespace content
