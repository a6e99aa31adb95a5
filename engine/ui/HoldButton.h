#pragma once

#include <cstdint>
#include <string>

#include "engine/input/VirtualInput.h"
#include "engine/ui/Button.h"

namespace engine {

/// A button that acts while it is held, as the HUD's brake and arrow buttons do: held from the
/// moment a finger goes down on it until that finger lifts (anywhere) or is taken away, and
/// while any of several fingers, keys or pad buttons hold it. Going from free to held runs the
/// click listeners and presses the virtual button `virtualButton` (when named); going back to
/// free releases it and runs `onRelease`. A button that is switched off, or made not
/// interactable, lets go at once: no finger holds a hidden control.
class HoldButton final : public Button {
 public:
  /// The virtual-input button held along with this one ("Fire1"), or empty for none.
  std::string virtualButton;
  /// Runs each time the button goes back to free.
  UiEvent<> onRelease{this, "onRelease"};

  /// Whether anything holds the button now.
  bool held() const { return pointers_ != 0 || directHolds_ > 0; }
  /// A player's hold that is not a pointer (a key, a pad button, the autopilot): holds the
  /// button when it is pressable and returns true; otherwise nothing, returning false. Each
  /// `hold` that returned true wants one `letGo`.
  bool hold();
  void letGo();

  /// A tap: held and let go at once (the click listeners run; the virtual button goes down and
  /// up within the frame).
  bool press(Vector2 canvasPoint) override;
  bool pointerDown(int pointer, Vector2 canvasPoint) override;
  void pointerUp(int pointer, Vector2 canvasPoint, bool over) override;
  void pointerCancel(int pointer) override;
  void onDisable() override;
  void onFrame() override;

 private:
  void changed(bool wasHeld);

  uint32_t pointers_ = 0;  // one bit per pointer slot holding it
  int directHolds_ = 0;
};

}  // namespace engine
