#pragma once

namespace engine {
class BoxCollider;
class SceneObject;
}  // namespace engine

namespace game {
class MissionPath;
class TutorialBackupCode;
class TutorialHandler2;
}  // namespace game

namespace content {

struct GameHud;

/// The controls lesson of the tutorial flight, over the HUD: a `game::TutorialBackupCode` with
/// its console of tips, the dark backgrounds that pick out the control being taught and the
/// HUD's own controls it unlocks one after the other (the arrow scheme's left group: up to take
/// off and climb, left and right to bank and steer; the X2 switch, the gear and the brake), and
/// the `TutorialLessons` that raise its readiness flags from the tutorial's zones and path.
class TutorialConsole {
 public:
  /// Builds the lesson into `hud` for the tutorial's `level` (its `path`, its readiness zones)
  /// flown by `aircraft`; `handler` is the scene's tutorial handler. Returns the controller,
  /// switched on.
  static game::TutorialBackupCode& build(GameHud& hud, engine::SceneObject& level,
                                         game::MissionPath& path, engine::SceneObject& aircraft,
                                         game::TutorialHandler2& handler);
};

}  // namespace content
