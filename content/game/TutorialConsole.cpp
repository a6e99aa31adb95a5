#include "content/game/TutorialConsole.h"

#include <string>

#include "content/Widgets.h"
#include "content/game/GameHud.h"
#include "content/game/TutorialLessons.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/RenderShape.h"
#include "engine/ui/Button.h"
#include "engine/ui/HoldButton.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/flight/ArrowStick.h"
#include "game/flight/GUIManager.h"
#include "game/flight/TutorialBackupCode.h"
#include "game/flight/TutorialHandler2.h"
#include "game/missions/MissionPath.h"
#include "game/missions/TriggerRule.h"
#include "platform/Minimap.h"

namespace content {
namespace {

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

constexpr engine::Color kShade{0, 0, 0, 0.45f};

// A dark see-through frame laid over `over`'s place on the screen; touches go through it.
SceneObject& shade(SceneObject& parent, const std::string& name, SceneObject& over) {
  SceneObject& bg = parent.createChild(name);
  auto& rect = bg.addComponent<engine::UiRect>();
  rect.setSettings(over.getComponent<engine::UiRect>()->settings());
  auto& image = bg.addComponent<engine::Image>();
  image.setColor(kShade);
  image.setRaycastTarget(false);
  bg.setActive(false);
  return bg;
}

// One tip: a line on a plate beside the control it teaches (its point `edge` `offset` in from
// the same point of the screen), switched off.
SceneObject& tip(SceneObject& console, const std::string& name, Vector2 edge, Vector2 offset,
                 const std::string& text) {
  float width = textWidth(text, style::kSmallSize) + 2 * style::kButtonPadding;
  SceneObject& plateObject = pinned(console, name, edge, offset, {width, 80});
  plateObject.addComponent<engine::Image>().setColor(style::kPlate);
  plateObject.getComponent<engine::Image>()->setRaycastTarget(false);
  label(plateObject, "Text", Vector2::half(), {width, 76}, text, style::kSmallSize)
      .setColor(style::kAccentText);
  plateObject.setActive(false);
  return plateObject;
}

engine::BoxCollider& zoneTagged(SceneObject& level, std::string_view tag) {
  for (size_t i = 0; i < level.childCount(); ++i) {
    if (level.child(i).hasTag(tag)) return *level.child(i).getComponent<engine::BoxCollider>();
  }
  throw engine::ContentError("the tutorial level has no zone tagged " + std::string(tag));
}

}  // namespace

game::TutorialBackupCode& TutorialConsole::build(GameHud& hud, SceneObject& level,
                                                 game::MissionPath& path, SceneObject& aircraft,
                                                 game::TutorialHandler2& handler) {
  game::GUIManager& gui = *hud.hud;
  SceneObject& gameHud = *gui.GameHUD;
  // The controller sits beside the HUD's screens rather than in them, so that pausing, which
  // hides the screens, never runs its lesson start again.
  SceneObject& object = gui.object().createChild("TutorialBackupCode");
  object.setActive(false);
  // The relay first: each frame it has the flags ready before the lesson's rules read them.
  auto& relay = object.addComponent<TutorialLessons>();
  auto& lessons = object.addComponent<game::TutorialBackupCode>();

  game::ArrowStick& arrows = *hud.arrows[0];
  lessons.Intrustions = *hud.infoButton;
  lessons.Pause = *hud.pauseButton;
  lessons.Brake = *hud.brakeButton;
  lessons.LandingGear = *hud.gearButton;
  lessons.SwitchSpeed = *hud.boostButton;
  lessons.ButtonsLeftHUD = *gui.ButtonsLeftHUD;
  // Taking off and climbing are both the up arrow; banking and steering the side arrows.
  lessons.TakeOff = *arrows.up;
  lessons.UpButton = *arrows.up;
  lessons.TiltLeftButton = *arrows.left;
  lessons.TiltRightButton = *arrows.right;
  lessons.ControlLeft = *arrows.left;
  lessons.ControlRight = *arrows.right;
  lessons.Throttle = *hud.throttle;

  // The console covers the screen; each tip sits by its control.
  SceneObject& console = widget(gameHud, "Console", Vector2::half(), {}, false);
  console.getComponent<engine::UiRect>()->fillParent();
  lessons.Console = console;
  lessons.ThrottleBlackBG = shade(gameHud, "ThrottleBlackBG", hud.throttle->object());
  lessons.ButtonsLeftHUDBlackBG = shade(gameHud, "ButtonsLeftHUDBlackBG", *gui.ButtonsLeftHUD);
  lessons.IntrustionsBlackBG = shade(gameHud, "IntrustionsBlackBG", hud.infoButton->object());
  lessons.InstructionHeader = *handler.InstructionHeader;

  using style::kMargin;
  const Vector2 overArrows{kMargin, 400};
  lessons.Tip_Throttle = tip(console, "Tip_Throttle", kBottomRight, {-kMargin - 130, 300},
                             "SLIDE THE THROTTLE UP TO START ROLLING");
  lessons.Tip_Radar = tip(console, "Tip_Radar", kTopLeft, {kMargin + 320, -kMargin - 270},
                          "THE RADAR POINTS TO YOUR NEXT RING");
  lessons.Tip_ControlTakeOff = tip(console, "Tip_ControlTakeOff", kBottomLeft, overArrows,
                                   "HOLD UP TO LIFT THE NOSE AND TAKE OFF");
  lessons.Tip_ControlCruise =
      tip(console, "Tip_ControlCruise", kBottomLeft, overArrows, "HOLD UP TO KEEP CLIMBING");
  lessons.Tip_ControlTiltLeft =
      tip(console, "Tip_ControlTiltLeft", kBottomLeft, overArrows, "LEFT BANKS YOU LEFT");
  lessons.Tip_ControlTiltRight =
      tip(console, "Tip_ControlTiltRight", kBottomLeft, overArrows, "RIGHT BANKS YOU RIGHT");
  lessons.Tip_Instructions = tip(console, "Tip_Instructions", kTopLeft,
                                 {kMargin + 130, -kMargin - 345}, "? SHOWS THE CONTROLS AGAIN");
  lessons.Tip_LeftRight = tip(console, "Tip_LeftRight", kBottomLeft, overArrows,
                              "STEER WITH LEFT AND RIGHT TO THE RING");
  lessons.Tip_Boost = tip(console, "Tip_Boost", kTopRight, {-kMargin, -290},
                          "X2 SPEED DOUBLES YOUR ENGINE: TRY IT");
  lessons.Tip_LandingGear =
      tip(console, "Tip_LandingGear", kBottom, {-140, 180}, "TAP GEAR TO RAISE THE WHEELS");
  lessons.Tip_Break = tip(console, "Tip_Break", kBottom, {60, 180}, "HOLD BRAKE TO SLOW DOWN");

  SceneObject& wrongWay = widget(gameHud, "TutorialWrongDirection", {0.5f, 0.5f}, {700, 90}, false);
  label(wrongWay, "Text", Vector2::half(), {700, 90}, "WRONG WAY: TURN BACK", style::kHeadingSize)
      .setColor({1, 0.35f, 0.3f, 1});
  lessons.TutorialWrongDirection = wrongWay;

  // A ring around the minimap, taken away while the boost tip takes the eye.
  SceneObject& map = hud.minimap->object();
  SceneObject& circle = map.createChild("MiniMapCircle");
  circle.addComponent<engine::UiRect>().fillParent();
  auto& ring = circle.addComponent<engine::Image>(engine::Sprite{"Radar"});
  ring.setRaycastTarget(false);
  lessons.MiniMapCircle = circle;

  // Markers that come up once the climb is done: a beacon on the first ring, a cube on the
  // second, to steer by.
  auto marker = [&level, &path](const char* name, size_t index, engine::RenderShape::Kind kind,
                                Vector3 size) -> SceneObject& {
    SceneObject& m = level.createChild(name);
    size_t at = index < path.Checkpoints.size() ? index : path.Checkpoints.size() - 1;
    Vector3 p = path.Checkpoints[at].transform().localPosition();
    m.transform().setLocalPosition({p.x, p.y + 45, p.z});
    auto& shape = m.addComponent<engine::RenderShape>();
    shape.kind = kind;
    shape.size = size;
    shape.color = {1, 0.85f, 0.1f, 1};
    m.setActive(false);
    return m;
  };
  lessons.gameObject_ = marker("Beacon", 0, engine::RenderShape::Kind::Cylinder, {3, 30, 0});
  lessons.cube = marker("Cube", 1, engine::RenderShape::Kind::Box, {6, 6, 6});

  relay.lessons = lessons;
  relay.pausePanel = *hud.pausePanel;
  relay.handler = handler;
  relay.path = path;
  relay.aircraft = aircraft;
  relay.takeOffZone = zoneTagged(level, "ReadyToTakeOff");
  relay.takeOffControl = *arrows.up;
  relay.cruiseZone = zoneTagged(level, "ReadyToCruise");
  relay.cruiseControl = *arrows.up;

  object.setActive(true);
  return lessons;
}

}  // namespace content
