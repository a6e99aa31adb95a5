#include "content/game/GameHud.h"

#include <fmt/format.h>

#include <array>
#include <string>

#include "content/GameLinks.h"
#include "content/SettingsScreen.h"
#include "content/ThrottleLever.h"
#include "content/Widgets.h"
#include "content/game/TextPlate.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/HoldButton.h"
#include "engine/ui/Image.h"
#include "engine/ui/JoystickPad.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchArea.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRect.h"
#include "game/flight/ArrowStick.h"
#include "game/flight/GUIManager.h"
#include "game/flight/TiltStick.h"
#include "game/missions/GameManager.h"
#include "game/missions/MissionData.h"
#include "game/missions/TimerController.h"
#include "game/services/Timer.h"
#include "game/services/bannerDestroyer.h"
#include "platform/Minimap.h"

namespace content {
namespace {

using engine::SceneObject;
using engine::Vector2;

constexpr float kMargin = style::kMargin;

// What each controls lesson says, line by line.
constexpr std::array<const char*, 3> kTiltLesson = {
    "TILT TO FLY", "Tilt left or right to bank, forward to dive, back to climb.",
    "Throttle up to speed up; hold BRAKE to stop on the runway."};
constexpr std::array<const char*, 3> kArrowLesson = {
    "ARROWS TO FLY", "Left and right arrows bank, up climbs, down dives.",
    "Throttle up to speed up; hold BRAKE to stop on the runway."};
constexpr std::array<const char*, 3> kJoystickLesson = {
    "JOYSTICK TO FLY", "Drag the joystick sideways to bank, back to climb.",
    "Throttle up to speed up; hold BRAKE to stop on the runway."};

SceneObject& lesson(SceneObject& parent, const char* name, const std::array<const char*, 3>& text,
                    GameHud& out, size_t index) {
  SceneObject& panelObject = panel(parent, name);
  panelObject.addComponent<engine::Image>().setColor(style::kPanel);
  label(panelObject, "Title", {0.5f, 0.83f}, {1000, 60}, text[0], style::kHeadingSize)
      .setColor(style::kAccentText);
  label(panelObject, "Steering", {0.5f, 0.6f}, {1060, 44}, text[1], style::kSmallSize);
  label(panelObject, "Throttle", {0.5f, 0.42f}, {1060, 44}, text[2], style::kSmallSize);
  auto& back = button(panelObject, "BackButton", {0.5f, 0.16f}, "GOT IT", {200, 80});
  out.lessons[index] = panelObject;
  out.lessonBack[index] = back;
  return panelObject;
}

// The contents of the control groups: the tilt HUD's stick, an arrow cross in each button
// group, and a joystick pad in each joystick group, both pads moving the one joystick the flight
// input reads. The joystick sits outside the groups, so it exists (and is the one published)
// before the first physics step of any scheme, whichever layout is shown.
void buildControlGroups(SceneObject& gameHud, game::GUIManager& hud, GameHud& out) {
  SceneObject& gyro = *hud.GyroHUD;
  SceneObject& horizon = widget(gyro, "TiltHorizon", Vector2::half(), {300, 12});
  horizon.addComponent<engine::Image>(engine::Sprite{"TiltHorizon"}).setRaycastTarget(false);
  label(gyro, "Hint", {0.5f, 0.15f}, {420, 60}, "TILT TO STEER", style::kSmallSize);
  out.tilt = gyro.addComponent<game::TiltStick>();

  for (size_t side = 0; side < 2; ++side) {
    SceneObject& group = side == 0 ? *hud.ButtonsLeftHUD : *hud.ButtonsRightHUD;
    auto& stick = group.addComponent<game::ArrowStick>();
    auto arrow = [&group](const char* name, Vector2 at, const char* art) -> engine::HoldButton& {
      auto& b = holdButton(group, name, at, "", {130, 130});
      b.object().getComponent<engine::Image>()->setSprite(engine::Sprite{art});
      return b;
    };
    stick.left = arrow("LeftButton", {0.17f, 0.5f}, "ArrowLeft");
    stick.right = arrow("RightButton", {0.83f, 0.5f}, "ArrowRight");
    stick.up = arrow("UpButton", {0.5f, 0.8f}, "ArrowUp");
    stick.down = arrow("DownButton", {0.5f, 0.2f}, "ArrowDown");
    out.arrows[side] = stick;
  }

  auto& joystick = gameHud.createChild("Joystick").addComponent<engine::OnScreenJoystick>();
  out.joystick = joystick;
  for (size_t side = 0; side < 2; ++side) {
    SceneObject& group = side == 0 ? *hud.JoystickLeftHUD : *hud.JoystickRightHUD;
    SceneObject& base = widget(group, "JoystickBase", Vector2::half(), {320, 320});
    base.addComponent<engine::Image>(engine::Sprite{"JoystickBase"}).setColor(style::kPlate);
    auto& pad = base.addComponent<engine::JoystickPad>();
    pad.joystick = joystick;
    SceneObject& knob = widget(base, "Knob", Vector2::half(), {130, 130});
    auto& knobImage = knob.addComponent<engine::Image>(engine::Sprite{"JoystickKnob"});
    knobImage.setColor(style::kButton);
    knobImage.setRaycastTarget(false);  // the pad under it takes the finger
    pad.knob = knob.getComponent<engine::UiRect>();
    out.joystickPads[side] = pad;
  }
}

void buildCockpit(SceneObject& canvas, GameHud& out) {
  SceneObject& root = canvas.createChild("HUD");
  root.addComponent<engine::UiRect>().fillParent();
  SceneObject& gameHud = widget(root, "GameHUD", Vector2::half(), {});
  gameHud.getComponent<engine::UiRect>()->fillParent();
  // Behind every control: the part of the screen a drag swings the camera from, between the
  // control groups at the bottom and the readouts at the top.
  SceneObject& touch = widget(gameHud, "TouchUI", Vector2::half(), {}, false);
  touch.getComponent<engine::UiRect>()->setSettings(
      {.anchorMin = {0.2f, 0.4f}, .anchorMax = {0.8f, 0.8f}, .size = {}});
  touch.addComponent<engine::Image>().setColor({1, 1, 1, 0});
  out.touchArea = touch;
  out.touch = touch.addComponent<engine::TouchArea>();
  // The HUD component comes last, switched on with its root, so that its first enable finds
  // every object in place.
  root.setActive(false);
  auto& hud = root.addComponent<game::GUIManager>();
  hud.GameHUD = gameHud;

  // The control groups of each scheme and layout; the HUD shows the saved one. The right-hand
  // ones leave the screen's right edge to the throttle.
  constexpr Vector2 kGroup{440, 340};
  constexpr Vector2 kLeftGroup{kMargin, kMargin};
  constexpr Vector2 kRightGroup{-kMargin - 150, kMargin};
  hud.GyroHUD = pinned(gameHud, "GyroHUD", kBottomLeft, kLeftGroup, kGroup, false);
  hud.ButtonsLeftHUD = pinned(gameHud, "ButtonsLeftHUD", kBottomLeft, kLeftGroup, kGroup, false);
  hud.ButtonsRightHUD =
      pinned(gameHud, "ButtonsRightHUD", kBottomRight, kRightGroup, kGroup, false);
  hud.JoystickLeftHUD = pinned(gameHud, "JoystickLeftHUD", kBottomLeft, kLeftGroup, kGroup, false);
  hud.JoystickRightHUD =
      pinned(gameHud, "JoystickRightHUD", kBottomRight, kRightGroup, kGroup, false);
  buildControlGroups(gameHud, hud, out);

  // The throttle along the right edge, full power at the top.
  SceneObject& throttle =
      pinned(gameHud, "ThrottleSlider", kBottomRight, {-kMargin, kMargin}, {100, 460});
  auto& slider = throttle.addComponent<engine::Scrollbar>(engine::ScrollbarSettings{
      .value = 0, .size = 0.15f, .direction = engine::UiDirection::BottomToTop});
  // The track takes the touches; the handle rides on it at the lever's place.
  throttle.addComponent<engine::Image>(engine::Sprite{"ThrottleTrack"}).setColor(style::kPlate);
  auto& glow = widget(throttle, "HandleGlow", {0.5f, 0}, {100, 100}).addComponent<engine::Image>();
  hud.mThrottleSlider = slider;
  hud.mThrottleHandleGlow = glow;
  hud.mThrottleHandleGlowSprite = {engine::Sprite{"Glow_Low"}, engine::Sprite{"Glow_Mid"},
                                   engine::Sprite{"Glow_High"}};
  slider.onValueChanged.addListener(hud, &game::GUIManager::OnThrottleValueChange);
  auto& lever = throttle.addComponent<ThrottleLever>();
  lever.slider = slider;
  lever.handle = glow.object().getComponent<engine::UiRect>();
  out.throttle = slider;

  // The take-off hint points at the throttle from its left.
  SceneObject& hand =
      pinned(gameHud, "ThrottleHand", kBottomRight, {-kMargin - 110, 200}, {120, 120}, false);
  hand.addComponent<engine::Image>(engine::Sprite{"Hand"});
  auto& handAnim = hand.addComponent<engine::Tween>();
  handAnim.settings = {
      .property = engine::TweenProperty::LocalScale, .to = {1.2f, 1.2f, 1}, .duration = 0.5f};
  hud.ThrottleHandImage = hand;
  hud.TakeOffHandAnim = handAnim;

  // The needle turns about its foot, at the centre of the minimap in the top-left corner.
  SceneObject& needle = widget(gameHud, "RadarNeedle", kTopLeft, {10, 120});
  pin(needle, {0.5f, 0}, {kMargin + 150, -kMargin - 150});
  needle.addComponent<engine::Image>().setColor({1, 0.3f, 0.2f, 0.9f});
  needle.getComponent<engine::Image>()->setRaycastTarget(false);
  hud.RadarNeedleRectTransform = needle.getComponent<engine::UiRect>();

  // Gear and brake side by side at the bottom, between the control groups.
  SceneObject& gearObject = pinned(gameHud, "GearButton", kBottom, {-140, kMargin}, {120, 120});
  gearObject.addComponent<engine::Image>(engine::Sprite{"Gear"}).setColor(style::kButton);
  auto& gear = gearObject.addComponent<engine::Button>();
  // The gear starts down: the aircraft stands on its wheels.
  auto& gearLight = widget(gearObject, "LandingGearEnabled", Vector2::half(), {120, 120})
                        .addComponent<engine::Image>(engine::Sprite{"GearOn"});
  hud.LandingGearEnabledImage = gearLight;
  gear.onClick.addListener(hud, &game::GUIManager::SwitchLandingGear);
  fillLabel(gearObject, "Label", "GEAR", style::kSmallSize);

  // The air brakes work while the brake button is held.
  auto& brake = holdButton(gameHud, "BrakeButton", kBottom, "BRAKE", {200, 120});
  pin(brake.object(), {0.5f, 0}, {60, kMargin});
  brake.virtualButton = "Fire1";
  brake.onClick.addListener(hud, &game::GUIManager::BrakesApplied);

  // The pause control in the top-right corner; the target counter, the speed switch and its
  // offer below it.
  auto& pause = button(gameHud, "PauseButton", kTopRight, "II", {110, 110});
  pin(pause.object(), kTopRight, {-kMargin, -kMargin});
  SceneObject& counter =
      pinned(gameHud, "MissionCounter", kTopRight, {-kMargin - 130, -kMargin}, {230, 110}, false);
  counter.addComponent<engine::Image>().setColor(style::kPlate);
  hud.MissionCounter = counter;
  hud.Image_RaceGates = widget(counter, "Image_RaceGates", {0.2f, 0.5f}, {80, 80}, false);
  hud.Image_WingPoints = widget(counter, "Image_WingPoints", {0.2f, 0.5f}, {80, 80}, false);
  hud.Image_Iceberg = widget(counter, "Image_Iceberg", {0.2f, 0.5f}, {80, 80}, false);
  for (const char* icon : {"Image_RaceGates", "Image_WingPoints", "Image_Iceberg"})
    counter.findChild(icon)->addComponent<engine::Image>(engine::Sprite{icon});
  hud.Text_MissionCounter =
      label(counter, "Text_MissionCounter", {0.68f, 0.5f}, {130, 80}, {}, style::kHeadingSize);

  SceneObject& speedX = pinned(gameHud, "SpeedX", kTopRight, {-kMargin, -180}, {110, 90});
  auto& speedXImage = speedX.addComponent<engine::Image>();
  hud.SpeedX1Color = {0.2f, 0.2f, 0.2f, 0.85f};
  hud.SpeedX2Color = {1, 0.5f, 0, 1};
  speedXImage.setColor(hud.SpeedX1Color);
  hud.SpeedXButtonImage = speedXImage;
  hud.AircraftSpeedXText = fillLabel(speedX, "Label", "X1", style::kHeadingSize);
  auto& boost = button(gameHud, "BoostButton", kTopRight, "X2 SPEED", {200, 90});
  pin(boost.object(), kTopRight, {-kMargin - 130, -180});
  boost.onClick.addListener(hud, &game::GUIManager::X2SpeedAd);
  hud.boostbtn = boost;

  // The lesson button under the minimap.
  auto& info = button(gameHud, "InfoButton", kTopLeft, "?", {110, 110});
  pin(info.object(), kTopLeft, {kMargin, -kMargin - 330});
  info.onClick.addListener(hud, &game::GUIManager::OnInfoBtnClick);

  // The readouts along the top, on a plate so that they read over sky and ground alike; the
  // instruction under them.
  SceneObject& readouts = plate(gameHud, "Readouts", kTop, {840, 80});
  pin(readouts, kTop, {0, -kMargin});
  hud.SpeedText = label(readouts, "SpeedText", {0.18f, 0.5f}, {270, 70}, {});
  auto& clockText = label(readouts, "TimerText", {0.5f, 0.5f}, {240, 70}, "00:00:00");
  hud.AltitudeText = label(readouts, "AltitudeText", {0.82f, 0.5f}, {270, 70}, {});
  SceneObject& instruction = plate(gameHud, "Instruction", kTop, {840, 110});
  pin(instruction, kTop, {0, -kMargin - 100});
  hud.InstructionText =
      label(instruction, "InstructionText", Vector2::half(), {820, 100}, {}, style::kSmallSize);
  hud.InstructionText->setColor(style::kAccentText);
  auto& instructionPlate = instruction.addComponent<TextPlate>();
  instructionPlate.text = *hud.InstructionText;
  instructionPlate.plate = *instruction.getComponent<engine::Image>();

  // The pop-ups over the middle of the screen.
  auto popup = [&gameHud](const char* name, float width, const char* text) -> SceneObject& {
    SceneObject& p = widget(gameHud, name, {0.5f, 0.62f}, {width, 100}, false);
    label(p, "Label", Vector2::half(), {width, 100}, text, style::kTitleSize)
        .setColor(style::kAccentText);
    return p;
  };
  hud.checkText = popup("CheckpointText", 700, "CHECKPOINT");
  hud.EndCheckPoint = popup("EndCheckPoint", 1100, "MISSION COMPLETED");
  hud.Plus1Text = popup("Plus1Text", 300, "+1");
  hud.EquippedText = popup("EquippedText", 700, "EQUIPPED");

  // The tutorial overlay is there while the HUD is; a lesson in it shows when the HUD shows it.
  // Between the control groups at the bottom and the instruction at the top, even on the
  // shallow canvas of a 21:9 screen.
  SceneObject& lessons = pinned(gameHud, "TutorialPanel", kBottom, {0, 388}, {1100, 290});
  hud.TutorialPanel = lessons;
  hud.GyroTutorialPanel = lesson(lessons, "GyroTutorialPanel", kTiltLesson, out, 0);
  hud.ArrowTutorialPanel = lesson(lessons, "ArrowTutorialPanel", kArrowLesson, out, 1);
  hud.JoystickTutorialPanel = lesson(lessons, "JoystickTutorialPanel", kJoystickLesson, out, 2);

  auto& clock = gameHud.addComponent<game::TimerController>();
  clock.TimerText = clockText;

  out.hud = hud;
  out.clock = clock;
  out.gearButton = gear;
  out.gearLight = gearLight;
  out.brakeButton = brake;
  out.pauseButton = pause;
  out.boostButton = boost;
  out.infoButton = info;
  out.instruction = *hud.InstructionText;
  out.speed = *hud.SpeedText;
  out.altitude = *hud.AltitudeText;
  out.counter = *hud.Text_MissionCounter;
}

GameHud::ResultTexts resultTexts(SceneObject& panelObject) {
  GameHud::ResultTexts t;
  t.title = label(panelObject, "Header", {0.5f, 0.8f}, {700, 70}, {}, style::kHeadingSize);
  t.number = label(panelObject, "Count", {0.5f, 0.72f}, {700, 60}, {});
  t.reward = label(panelObject, "Reward", {0.66f, 0.58f}, {520, 60}, {});
  t.bonus = label(panelObject, "Bonus", {0.66f, 0.5f}, {520, 60}, {});
  t.time = label(panelObject, "Time", {0.66f, 0.42f}, {520, 60}, {});
  return t;
}

void buildFlow(engine::Engine& engine, SceneObject& canvas, const GameLinks& links, GameHud& out) {
  auto& m = canvas.addComponent<game::GameManager>();
  m.GameHUD = out.hud->GameHUD.get();
  for (int i = 0; i <= game::MissionData::kTutorialMission; ++i)
    m.mLevels.push_back({fmt::format("Level{:02}", i + 1)});

  m.TutorialMissionCompleted = panel(canvas, "TutorialMissionCompleted");
  m.TutorialMissionFailed = panel(canvas, "TutorialMissionFailed");

  SceneObject& completed = panel(canvas, "MissionCompletedGUI");
  m.MissionCompletedGUI = completed;
  // The offer must be the panel's third child: the flow finds it by position.
  label(completed, "Title", {0.5f, 0.9f}, {1100, 110}, "MISSION COMPLETED", style::kTitleSize);
  m.mLevelsPhoto_MissionCompleted =
      widget(completed, "LevelPhoto", {0.3f, 0.55f}, {400, 300}).addComponent<engine::Image>();
  SceneObject& offer = widget(completed, "X2RewardOffer", {0.5f, 0.5f}, {800, 500}, false);
  offer.addComponent<engine::Image>().setColor(style::kPanel);
  m.X2PopupRewardText = label(offer, "Reward", {0.35f, 0.6f});
  m.X2PopupDoubleRewardText = label(offer, "DoubleReward", {0.65f, 0.6f});
  auto& doubleButton = button(offer, "WatchButton", {0.5f, 0.25f}, "WATCH AD");
  doubleButton.onClick.addListener(
      m, [](game::GameManager& g) { g.ShowRewardedAd(game::RewardedPurpose::DoubleReward); });
  // Left alone, the offer counts down and then plays the rewarded interstitial that doubles.
  engine::Text& countdown = label(offer, "Countdown", {0.5f, 0.42f});
  auto& timer = countdown.object().addComponent<game::Timer>();
  timer.TimeTxt = countdown;
  timer.AdCount = 0;
  out.completed = resultTexts(completed);
  m.mMissionHeader_MissionCompleted = *out.completed.title;
  m.mMissionCount_MissionCompleted = *out.completed.number;
  m.mRewardText_MissionCompleted = *out.completed.reward;
  m.mRewardBonusText_MissionCompleted = *out.completed.bonus;
  m.mTimerText_MissionCompleted = *out.completed.time;
  auto& completedHome = button(completed, "HomeButton", {0.3f, 0.12f}, "HOME");
  completedHome.onClick.addListener(
      m, [](game::GameManager& g) { g.ShowInterstitalAd(game::InterstitialPurpose::Home); });
  auto& completedRetry = button(completed, "RetryButton", {0.5f, 0.12f}, "RETRY");
  completedRetry.onClick.addListener(
      m, [](game::GameManager& g) { g.ShowInterstitalAd(game::InterstitialPurpose::Retry); });
  auto& next = button(completed, "NextLevel_Button", {0.7f, 0.12f}, "NEXT");
  next.onClick.addListener(
      m, [](game::GameManager& g) { g.ShowInterstitalAd(game::InterstitialPurpose::NextMission); });
  m.NextLevel_Button = next.object();
  auto& share = button(completed, "ShareButton", {0.9f, 0.12f}, "SHARE");
  share.onClick.addListener(m, &game::GameManager::shareText);

  SceneObject& failed = panel(canvas, "MissionFailedGUI");
  m.MissionFailedGUI = failed;
  label(failed, "Title", {0.5f, 0.9f}, {1100, 110}, "MISSION FAILED", style::kTitleSize);
  m.mLevelsPhoto_MissionFailed =
      widget(failed, "LevelPhoto", {0.3f, 0.55f}, {400, 300}).addComponent<engine::Image>();
  out.failed = resultTexts(failed);
  m.mMissionHeader_MissionFailed = *out.failed.title;
  m.mMissionCount_MissionFailed = *out.failed.number;
  m.mRewardText_MissionFailed = *out.failed.reward;
  m.mRewardBonusText_MissionFailed = *out.failed.bonus;
  m.mTimerText_MissionFailed = *out.failed.time;
  auto& failedHome = button(failed, "HomeButton", {0.35f, 0.12f}, "HOME");
  failedHome.onClick.addListener(
      m, [](game::GameManager& g) { g.ShowInterstitalAd(game::InterstitialPurpose::Home); });
  auto& failedRetry = button(failed, "RetryButton", {0.65f, 0.12f}, "RETRY");
  failedRetry.onClick.addListener(
      m, [](game::GameManager& g) { g.ShowInterstitalAd(game::InterstitialPurpose::Retry); });
  auto& skip = button(failed, "SkipLevel_Button", {0.5f, 0.3f}, "SKIP MISSION");
  skip.onClick.addListener(
      m, [](game::GameManager& g) { g.ShowRewardedAd(game::RewardedPurpose::SkipMission); });
  skip.object().setActive(false);
  m.SkipLevel_Button = skip.object();

  SceneObject& pausePanel = panel(canvas, "PauseGUI");
  m.PauseGUI = pausePanel;
  label(pausePanel, "Title", {0.5f, 0.8f}, {800, 110}, "PAUSED", style::kTitleSize);
  auto& resume = button(pausePanel, "ResumeButton", {0.5f, 0.5f}, "RESUME");
  resume.onClick.addListener(m, &game::GameManager::ResumeGame);
  auto& pauseHome = button(pausePanel, "HomeButton", {0.35f, 0.3f}, "HOME");
  pauseHome.onClick.addListener(
      m, [](game::GameManager& g) { g.ShowInterstitalAd(game::InterstitialPurpose::Home); });
  auto& pauseRetry = button(pausePanel, "RetryButton", {0.65f, 0.3f}, "RETRY");
  pauseRetry.onClick.addListener(
      m, [](game::GameManager& g) { g.ShowInterstitalAd(game::InterstitialPurpose::Retry); });
  auto& pauseSettings = button(pausePanel, "SettingsButton", {0.5f, 0.12f}, "SETTINGS");
  // A window host writes its keys and pad buttons here; a phone has none to list.
  SceneObject& keys = pinned(pausePanel, "KeysText", kRight, {-kMargin, 0}, {440, 760});
  auto& keysText = keys.addComponent<engine::Text>();
  keysText.setFontSize(style::kSmallSize);
  keysText.setColor(style::kText);
  out.pauseButton->onClick.addListener(m, &game::GameManager::PauseGame);

  m.CommonUsageGUI = panel(canvas, "CommonUsageGUI");
  SceneObject& minimapPanel = widget(canvas, "MinimapGUI", kTopLeft, {300, 300});
  pin(minimapPanel, kTopLeft, {kMargin, -kMargin});
  minimapPanel.addComponent<engine::Image>().setColor(style::kPlate);
  minimapPanel.getComponent<engine::Image>()->setRaycastTarget(false);
  m.MinimapGUI = minimapPanel;
  out.minimap = minimapPanel.addComponent<platform::Minimap>();
  m.BG = panel(canvas, "BG");
  m.BG->addComponent<engine::Image>().setColor({0, 0, 0, 0.6f});
  // The settings screen draws over the pause panel, which stays open beneath it for the back
  // control to return to, and under the loading panel of its tutorial replay.
  SceneObject& settingsLayer = panel(canvas, "Settings");
  settingsLayer.setActive(true);
  SceneObject& loading = panel(canvas, "LoadingGUI");
  loading.addComponent<engine::Image>(engine::Sprite{"Loading"});
  // The result panels' banner comes down behind this panel as the scene changes.
  loading.addComponent<game::bannerDestroyer>();
  m.LoadingGUI = loading;
  // Paused at time scale 0, an interstitial's reaction would never come: back closes at once.
  out.settings = SettingsScreen::build(
      settingsLayer,
      {.back = SettingsScreen::Back::Direct, .loadingPanel = &loading, .links = &links});
  pauseSettings.onClick.addListener(*out.settings.panel,
                                    [](SceneObject& screen) { screen.setActive(true); });
  m.Ratepopup = panel(canvas, "Ratepopup");

  SceneObject& sounds = engine.createObject("MissionSounds");
  auto& completedSound = sounds.addComponent<engine::AudioSource>();
  completedSound.setClip({"MissionCompleted", 2});
  m.Audio_MissionCompleted = completedSound;
  auto& failedSound = sounds.addComponent<engine::AudioSource>();
  failedSound.setClip({"MissionFailed", 2});
  m.Audio_MissionFailed = failedSound;

  out.manager = m;
  out.completedPanel = completed;
  out.failedPanel = failed;
  out.pausePanel = pausePanel;
  out.doubleOffer = offer;
  out.doubleButton = doubleButton;
  out.completedHome = completedHome;
  out.completedRetry = completedRetry;
  out.completedNext = next;
  out.failedHome = failedHome;
  out.failedRetry = failedRetry;
  out.skipButton = skip;
  out.resumeButton = resume;
  out.pauseHome = pauseHome;
  out.pauseRetry = pauseRetry;
  out.pauseSettings = pauseSettings;
  out.completedShare = share;
}

}  // namespace

GameHud GameHud::build(engine::Engine& engine, const GameLinks& links) {
  GameHud out;
  SceneObject& canvas = engine.createObject("Canvas");
  canvas.addComponent<engine::UiCanvas>();
  buildCockpit(canvas, out);
  buildFlow(engine, canvas, links, out);
  // A lesson's back control closes it, and resumes the game the info button paused for it
  // (never from under the pause panel, whose own resume does that).
  for (size_t i = 0; i < out.lessons.size(); ++i) {
    out.lessonBack[i]->onClick.addListener(
        *out.lessons[i], [pausePanel = out.pausePanel](SceneObject& shown) {
          shown.setActive(false);
          bool paused = pausePanel.get() && pausePanel->activeInHierarchy();
          if (engine::time().timeScale() == 0 && !paused) engine::time().setTimeScale(1);
        });
  }
  // Switched on last, as the scene opens: the HUD's first enable sees every object in place.
  canvas.findChild("HUD")->setActive(true);
  return out;
}

}  // namespace content
