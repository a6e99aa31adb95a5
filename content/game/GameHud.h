#pragma once

#include <array>

#include "content/SettingsScreen.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Engine;
class HoldButton;
class Image;
class JoystickPad;
class OnScreenJoystick;
class Scrollbar;
class SceneObject;
class Text;
class TouchArea;
}  // namespace engine

namespace platform {
class Minimap;
}

namespace game {
class ArrowStick;
class GameManager;
class GUIManager;
class TiltStick;
class TimerController;
}  // namespace game

namespace content {

struct GameLinks;

/// The game scene's screens: the cockpit HUD with the mission clock, and the mission flow with
/// its result, pause, tutorial-outcome and loading panels, every field of `GUIManager`,
/// `TimerController` and `GameManager` set and every control bound to its operation (the
/// result and pause buttons to `ShowInterstitalAd` with their purpose: 2 home, 3 retry, 4 next
/// mission; the double-reward offer to `ShowRewardedAd(2)`, the skip offer to
/// `ShowRewardedAd(5)`; the completion panel's share button to `shareText`). The pause panel opens
/// the settings screen over itself; the screen's back control closes it at once, back to the
/// pause panel. The panels start switched off. The handles are what a player sees and
/// touches; they stay valid while the scene that built them is loaded.
struct GameHud {
  engine::Ref<game::GUIManager> hud{nullptr, "GameHud.hud"};
  engine::Ref<game::GameManager> manager{nullptr, "GameHud.manager"};
  engine::Ref<game::TimerController> clock{nullptr, "GameHud.clock"};
  /// The minimap on the HUD's map panel.
  engine::Ref<platform::Minimap> minimap{nullptr, "GameHud.minimap"};

  /// Where a drag swings the flight camera; shown a second after the flight starts. Its touch
  /// control reports a finger down and up (bound to the camera's `RotateTrue`) and feeds the
  /// pointer movement the camera reads.
  engine::Ref<engine::SceneObject> touchArea{nullptr, "GameHud.touchArea"};
  engine::Ref<engine::TouchArea> touch{nullptr, "GameHud.touch"};
  /// The throttle lever (0 to 1): a track a finger taps or drags.
  engine::Ref<engine::Scrollbar> throttle{nullptr, "GameHud.throttle"};
  engine::Ref<engine::Button> gearButton{nullptr, "GameHud.gearButton"};
  engine::Ref<engine::Image> gearLight{nullptr, "GameHud.gearLight"};
  /// Holds "Fire1", the air brakes, while held.
  engine::Ref<engine::HoldButton> brakeButton{nullptr, "GameHud.brakeButton"};
  engine::Ref<engine::Button> pauseButton{nullptr, "GameHud.pauseButton"};
  /// The X2 boost (its rewarded video) and the info button (the controls lesson).
  engine::Ref<engine::Button> boostButton{nullptr, "GameHud.boostButton"};
  engine::Ref<engine::Button> infoButton{nullptr, "GameHud.infoButton"};

  /// The control groups' contents: the tilt HUD's stick (scheme 0), the arrow groups of the
  /// left and the right layout (scheme 1, index 0 left), and the one on-screen joystick with
  /// the pad of each layout that moves it (scheme 2).
  engine::Ref<game::TiltStick> tilt{nullptr, "GameHud.tilt"};
  std::array<engine::Ref<game::ArrowStick>, 2> arrows{
      engine::Ref<game::ArrowStick>{nullptr, "GameHud.arrows"},
      engine::Ref<game::ArrowStick>{nullptr, "GameHud.arrows"}};
  engine::Ref<engine::OnScreenJoystick> joystick{nullptr, "GameHud.joystick"};
  std::array<engine::Ref<engine::JoystickPad>, 2> joystickPads{
      engine::Ref<engine::JoystickPad>{nullptr, "GameHud.joystickPads"},
      engine::Ref<engine::JoystickPad>{nullptr, "GameHud.joystickPads"}};
  /// The controls lesson of each scheme (tilt, arrows, joystick) and its back button, which
  /// closes it and, when the info button paused the game for it, resumes.
  std::array<engine::Ref<engine::SceneObject>, 3> lessons{
      engine::Ref<engine::SceneObject>{nullptr, "GameHud.lessons"},
      engine::Ref<engine::SceneObject>{nullptr, "GameHud.lessons"},
      engine::Ref<engine::SceneObject>{nullptr, "GameHud.lessons"}};
  std::array<engine::Ref<engine::Button>, 3> lessonBack{
      engine::Ref<engine::Button>{nullptr, "GameHud.lessonBack"},
      engine::Ref<engine::Button>{nullptr, "GameHud.lessonBack"},
      engine::Ref<engine::Button>{nullptr, "GameHud.lessonBack"}};
  engine::Ref<engine::Text> instruction{nullptr, "GameHud.instruction"};
  engine::Ref<engine::Text> speed{nullptr, "GameHud.speed"};
  engine::Ref<engine::Text> altitude{nullptr, "GameHud.altitude"};
  engine::Ref<engine::Text> counter{nullptr, "GameHud.counter"};

  engine::Ref<engine::SceneObject> completedPanel{nullptr, "GameHud.completedPanel"};
  engine::Ref<engine::SceneObject> failedPanel{nullptr, "GameHud.failedPanel"};
  engine::Ref<engine::SceneObject> pausePanel{nullptr, "GameHud.pausePanel"};
  /// The completion panel's double-reward offer (its third child) and the offer's button.
  engine::Ref<engine::SceneObject> doubleOffer{nullptr, "GameHud.doubleOffer"};
  engine::Ref<engine::Button> doubleButton{nullptr, "GameHud.doubleButton"};

  /// What each result panel reads out.
  struct ResultTexts {
    engine::Ref<engine::Text> title{nullptr, "GameHud.title"};
    engine::Ref<engine::Text> number{nullptr, "GameHud.number"};
    engine::Ref<engine::Text> reward{nullptr, "GameHud.reward"};
    engine::Ref<engine::Text> bonus{nullptr, "GameHud.bonus"};
    engine::Ref<engine::Text> time{nullptr, "GameHud.time"};
  };
  ResultTexts completed;
  ResultTexts failed;

  /// The result panels' controls; the failure panel has no next-mission button.
  engine::Ref<engine::Button> completedHome{nullptr, "GameHud.completedHome"};
  engine::Ref<engine::Button> completedRetry{nullptr, "GameHud.completedRetry"};
  engine::Ref<engine::Button> completedNext{nullptr, "GameHud.completedNext"};
  engine::Ref<engine::Button> failedHome{nullptr, "GameHud.failedHome"};
  engine::Ref<engine::Button> failedRetry{nullptr, "GameHud.failedRetry"};
  engine::Ref<engine::Button> skipButton{nullptr, "GameHud.skipButton"};
  engine::Ref<engine::Button> resumeButton{nullptr, "GameHud.resumeButton"};
  engine::Ref<engine::Button> pauseHome{nullptr, "GameHud.pauseHome"};
  engine::Ref<engine::Button> pauseRetry{nullptr, "GameHud.pauseRetry"};
  /// Opens the settings screen from the pause panel.
  engine::Ref<engine::Button> pauseSettings{nullptr, "GameHud.pauseSettings"};
  engine::Ref<engine::Button> completedShare{nullptr, "GameHud.completedShare"};

  /// The settings screen, over the pause panel and under the loading panel.
  SettingsScreen settings;

  /// Builds the HUD, the clock and the mission flow with its panels under one "Canvas" root;
  /// the settings screen rates and promotes through `links` (empty ones keep the game's own).
  static GameHud build(engine::Engine& engine, const GameLinks& links);
};

}  // namespace content
