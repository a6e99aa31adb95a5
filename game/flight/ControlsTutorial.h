#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class SceneObject;
class Scrollbar;
}  // namespace engine

namespace game {

/// The scene shape shared by the two controls-tutorial controllers: the HUD buttons the lesson
/// unlocks one after the other, the dark backgrounds and tips it switches, and its step flags.
/// Buttons are switched through their interactable state, the rest on and off.
class ControlsTutorial : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> IntrustionsBlackBG{this, "IntrustionsBlackBG"};
  engine::Ref<engine::Button> Intrustions{this, "Intrustions"};
  engine::Ref<engine::Button> Pause{this, "Pause"};
  /// The stored tutorial failure count, read when the scene starts.
  int PauseCount = 0;
  /// The HUD's brake, landing-gear and X1/X2 buttons.
  engine::Ref<engine::Button> Brake{this, "Brake"};
  engine::Ref<engine::Button> LandingGear{this, "LandingGear"};
  engine::Ref<engine::Button> SwitchSpeed{this, "SwitchSpeed"};
  /// A tutorial panel switched on with the controller.
  engine::Ref<engine::SceneObject> Console{this, "Console"};
  /// The minimap's circle, hidden while the boost tip shows.
  engine::Ref<engine::SceneObject> MiniMapCircle{this, "MiniMapCircle"};
  engine::Ref<engine::SceneObject> ButtonsLeftHUDBlackBG{this, "ButtonsLeftHUDBlackBG"};
  /// The left arrow-button group.
  engine::Ref<engine::SceneObject> ButtonsLeftHUD{this, "ButtonsLeftHUD"};
  engine::Ref<engine::Button> TakeOff{this, "TakeOff"};
  engine::Ref<engine::Button> UpButton{this, "UpButton"};
  engine::Ref<engine::Button> TiltLeftButton{this, "TiltLeftButton"};
  engine::Ref<engine::Button> TiltRightButton{this, "TiltRightButton"};
  engine::Ref<engine::Button> ControlLeft{this, "ControlLeft"};
  engine::Ref<engine::Button> ControlRight{this, "ControlRight"};
  engine::Ref<engine::SceneObject> TutorialWrongDirection{this, "TutorialWrongDirection"};
  engine::Ref<engine::SceneObject> ThrottleBlackBG{this, "ThrottleBlackBG"};
  /// The HUD's throttle slider.
  engine::Ref<engine::Scrollbar> Throttle{this, "Throttle"};
  /// The header of the tutorial instructions; the mission flow hides it while paused.
  engine::Ref<engine::SceneObject> InstructionHeader{this, "InstructionHeader"};
  engine::Ref<engine::SceneObject> Tip_Throttle{this, "Tip_Throttle"};
  engine::Ref<engine::SceneObject> Tip_Boost{this, "Tip_Boost"};
  engine::Ref<engine::SceneObject> Tip_Radar{this, "Tip_Radar"};
  engine::Ref<engine::SceneObject> Tip_LandingGear{this, "Tip_LandingGear"};
  engine::Ref<engine::SceneObject> Tip_Break{this, "Tip_Break"};
  engine::Ref<engine::SceneObject> Tip_ControlTakeOff{this, "Tip_ControlTakeOff"};
  engine::Ref<engine::SceneObject> Tip_ControlCruise{this, "Tip_ControlCruise"};
  engine::Ref<engine::SceneObject> Tip_ControlTiltLeft{this, "Tip_ControlTiltLeft"};
  engine::Ref<engine::SceneObject> Tip_ControlTiltRight{this, "Tip_ControlTiltRight"};
  engine::Ref<engine::SceneObject> Tip_LeftRight{this, "Tip_LeftRight"};
  engine::Ref<engine::SceneObject> Tip_Instructions{this, "Tip_Instructions"};
  /// -1 starts the take-off step, 1 ends it, 0 is idle.
  int ReadyToTakeOff = 0;
  /// -1 starts the climb step, 1 ends it, 0 is idle.
  int ReadyToCruise = 0;
  /// -1 once the climb step has ended, 1 once the checkpoint step has begun.
  int ReadyToCheckpoint = 0;
  /// Set to 1 by the mission path when the controls come alive.
  int ActiveControls = 0;
  /// 1 starts the checkpoint step.
  int CheckpointReached = 0;
  /// The physics step length in game seconds when the controller was created: normal time.
  float fixedDeltaTime = 0;
  /// Two objects switched on when the climb step ends.
  engine::Ref<engine::SceneObject> gameObject_{this, "gameObject_"};
  engine::Ref<engine::SceneObject> cube{this, "cube"};

 protected:
  ControlsTutorial() = default;
};

}  // namespace game
