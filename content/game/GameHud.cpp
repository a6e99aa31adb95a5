#include "content/game/GameHud.h"

#include <fmt/format.h>

#include <string>

#include "content/GameLinks.h"
#include "content/SettingsScreen.h"
#include "content/ThrottleLever.h"
#include "content/Widgets.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRect.h"
#include "game/flight/GUIManager.h"
#include "game/missions/GameManager.h"
#include "game/missions/MissionData.h"
#include "game/missions/TimerController.h"
#include "game/services/Timer.h"
#include "platform/Minimap.h"

namespace content {
namespace {

using engine::SceneObject;
using engine::Vector2;

void buildCockpit(SceneObject& canvas, GameHud& out) {
  SceneObject& root = canvas.createChild("HUD");
  SceneObject& gameHud = widget(root, "GameHUD", Vector2::half(), {1920, 1080});
  // Behind every control: the part of the screen a drag swings the camera from.
  SceneObject& touch = widget(gameHud, "TouchUI", {0.5f, 0.55f}, {1100, 700}, false);
  touch.addComponent<engine::Image>().setColor({1, 1, 1, 0});
  out.touchArea = touch;
  // The HUD component comes last, switched on with its root, so that its first enable finds
  // every object in place.
  root.setActive(false);
  auto& hud = root.addComponent<game::GUIManager>();
  hud.GameHUD = gameHud;

  SceneObject& hand = widget(gameHud, "ThrottleHand", {0.88f, 0.3f}, {120, 120}, false);
  hand.addComponent<engine::Image>(engine::Sprite{"Hand"});
  auto& handAnim = hand.addComponent<engine::Tween>();
  handAnim.settings = {
      .property = engine::TweenProperty::LocalScale, .to = {1.2f, 1.2f, 1}, .duration = 0.5f};
  hud.ThrottleHandImage = hand;
  hud.TakeOffHandAnim = handAnim;

  // The control groups of each scheme and layout; the HUD shows the saved one.
  hud.GyroHUD = widget(gameHud, "GyroHUD", {0.15f, 0.2f}, {300, 300}, false);
  hud.ButtonsLeftHUD = widget(gameHud, "ButtonsLeftHUD", {0.15f, 0.2f}, {400, 300}, false);
  hud.ButtonsRightHUD = widget(gameHud, "ButtonsRightHUD", {0.85f, 0.2f}, {400, 300}, false);
  hud.JoystickLeftHUD = widget(gameHud, "JoystickLeftHUD", {0.15f, 0.2f}, {300, 300}, false);
  hud.JoystickRightHUD = widget(gameHud, "JoystickRightHUD", {0.85f, 0.2f}, {300, 300}, false);

  SceneObject& throttle = widget(gameHud, "ThrottleSlider", {0.93f, 0.4f}, {80, 420});
  auto& slider = throttle.addComponent<engine::Scrollbar>(engine::ScrollbarSettings{
      .value = 0, .size = 0.15f, .direction = engine::UiDirection::BottomToTop});
  auto& glow = widget(throttle, "HandleGlow", {0.5f, 0}, {90, 90}).addComponent<engine::Image>();
  hud.mThrottleSlider = slider;
  hud.mThrottleHandleGlow = glow;
  hud.mThrottleHandleGlowSprite = {engine::Sprite{"Glow_Low"}, engine::Sprite{"Glow_Mid"},
                                   engine::Sprite{"Glow_High"}};
  slider.onValueChanged.addListener(hud, &game::GUIManager::OnThrottleValueChange);
  throttle.addComponent<ThrottleLever>().slider = slider;
  out.throttle = slider;

  hud.RadarNeedleRectTransform =
      widget(gameHud, "RadarNeedle", {0.08f, 0.85f}, {10, 120}).getComponent<engine::UiRect>();

  SceneObject& gearObject = widget(gameHud, "GearButton", {0.8f, 0.1f}, {120, 120});
  gearObject.addComponent<engine::Image>(engine::Sprite{"Gear"});
  auto& gear = gearObject.addComponent<engine::Button>();
  // The gear starts down: the aircraft stands on its wheels.
  auto& gearLight = widget(gearObject, "LandingGearEnabled", Vector2::half(), {120, 120})
                        .addComponent<engine::Image>(engine::Sprite{"GearOn"});
  hud.LandingGearEnabledImage = gearLight;
  gear.onClick.addListener(hud, &game::GUIManager::SwitchLandingGear);

  auto& brake = button(gameHud, "BrakeButton", {0.7f, 0.1f}, "BRAKE");
  brake.onClick.addListener(hud, &game::GUIManager::BrakesApplied);

  SceneObject& speedX = widget(gameHud, "SpeedX", {0.6f, 0.9f}, {140, 80});
  auto& speedXImage = speedX.addComponent<engine::Image>();
  hud.SpeedX1Color = {0.2f, 0.2f, 0.2f, 1};
  hud.SpeedX2Color = {1, 0.5f, 0, 1};
  speedXImage.setColor(hud.SpeedX1Color);
  hud.SpeedXButtonImage = speedXImage;
  hud.AircraftSpeedXText = label(speedX, "Label", Vector2::half(), "X1");
  auto& boost = button(gameHud, "BoostButton", {0.6f, 0.8f}, "X2 SPEED");
  boost.onClick.addListener(hud, &game::GUIManager::X2SpeedAd);
  hud.boostbtn = boost;
  auto& info = button(gameHud, "InfoButton", {0.05f, 0.6f}, "?");
  info.onClick.addListener(hud, &game::GUIManager::OnInfoBtnClick);

  hud.InstructionText = label(gameHud, "InstructionText", {0.5f, 0.8f});
  hud.SpeedText = label(gameHud, "SpeedText", {0.3f, 0.95f});
  hud.AltitudeText = label(gameHud, "AltitudeText", {0.45f, 0.95f});
  hud.checkText = widget(gameHud, "CheckpointText", {0.5f, 0.6f}, {400, 80}, false);
  label(*hud.checkText, "Label", Vector2::half(), "CHECKPOINT");
  hud.EndCheckPoint = widget(gameHud, "EndCheckPoint", {0.5f, 0.6f}, {400, 80}, false);
  label(*hud.EndCheckPoint, "Label", Vector2::half(), "MISSION COMPLETED");
  hud.Plus1Text = widget(gameHud, "Plus1Text", {0.5f, 0.6f}, {200, 80}, false);
  label(*hud.Plus1Text, "Label", Vector2::half(), "+1");
  hud.EquippedText = widget(gameHud, "EquippedText", {0.5f, 0.6f}, {400, 80}, false);
  label(*hud.EquippedText, "Label", Vector2::half(), "EQUIPPED");

  SceneObject& counter = widget(gameHud, "MissionCounter", {0.9f, 0.9f}, {220, 90}, false);
  hud.MissionCounter = counter;
  hud.Image_RaceGates = widget(counter, "Image_RaceGates", {0.2f, 0.5f}, {80, 80}, false);
  hud.Image_WingPoints = widget(counter, "Image_WingPoints", {0.2f, 0.5f}, {80, 80}, false);
  hud.Image_Iceberg = widget(counter, "Image_Iceberg", {0.2f, 0.5f}, {80, 80}, false);
  for (const char* icon : {"Image_RaceGates", "Image_WingPoints", "Image_Iceberg"})
    counter.findChild(icon)->addComponent<engine::Image>(engine::Sprite{icon});
  hud.Text_MissionCounter = label(counter, "Text_MissionCounter", {0.7f, 0.5f});

  SceneObject& lessons = widget(gameHud, "TutorialPanel", Vector2::half(), {1200, 700}, false);
  hud.TutorialPanel = lessons;
  hud.GyroTutorialPanel = widget(lessons, "GyroTutorialPanel", Vector2::half(), {1200, 700}, false);
  hud.ArrowTutorialPanel =
      widget(lessons, "ArrowTutorialPanel", Vector2::half(), {1200, 700}, false);
  hud.JoystickTutorialPanel =
      widget(lessons, "JoystickTutorialPanel", Vector2::half(), {1200, 700}, false);

  auto& clockText = label(gameHud, "TimerText", {0.5f, 0.95f}, "00:00:00");
  auto& clock = gameHud.addComponent<game::TimerController>();
  clock.TimerText = clockText;

  auto& pause = button(gameHud, "PauseButton", {0.95f, 0.95f}, "II");

  out.hud = hud;
  out.clock = clock;
  out.gearButton = gear;
  out.gearLight = gearLight;
  out.brakeButton = brake;
  out.pauseButton = pause;
  out.instruction = *hud.InstructionText;
  out.speed = *hud.SpeedText;
  out.altitude = *hud.AltitudeText;
  out.counter = *hud.Text_MissionCounter;
}

GameHud::ResultTexts resultTexts(SceneObject& panelObject) {
  GameHud::ResultTexts t;
  t.title = label(panelObject, "Header", {0.5f, 0.85f});
  t.number = label(panelObject, "Count", {0.5f, 0.78f});
  t.reward = label(panelObject, "Reward", {0.6f, 0.55f});
  t.bonus = label(panelObject, "Bonus", {0.6f, 0.47f});
  t.time = label(panelObject, "Time", {0.6f, 0.39f});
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
  SceneObject& title = widget(completed, "Title", {0.5f, 0.93f}, {600, 80});
  title.addComponent<engine::Text>("MISSION COMPLETED");
  m.mLevelsPhoto_MissionCompleted =
      widget(completed, "LevelPhoto", {0.3f, 0.55f}, {400, 300}).addComponent<engine::Image>();
  SceneObject& offer = widget(completed, "X2RewardOffer", {0.5f, 0.5f}, {800, 500}, false);
  m.X2PopupRewardText = label(offer, "Reward", {0.35f, 0.6f});
  m.X2PopupDoubleRewardText = label(offer, "DoubleReward", {0.65f, 0.6f});
  auto& doubleButton = button(offer, "WatchButton", {0.5f, 0.25f}, "WATCH AD");
  doubleButton.onClick.addListener(m, [](game::GameManager& g) { g.ShowRewardedAd(2); });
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
  completedHome.onClick.addListener(m, [](game::GameManager& g) { g.ShowInterstitalAd(2); });
  auto& completedRetry = button(completed, "RetryButton", {0.5f, 0.12f}, "RETRY");
  completedRetry.onClick.addListener(m, [](game::GameManager& g) { g.ShowInterstitalAd(3); });
  auto& next = button(completed, "NextLevel_Button", {0.7f, 0.12f}, "NEXT");
  next.onClick.addListener(m, [](game::GameManager& g) { g.ShowInterstitalAd(4); });
  m.NextLevel_Button = next.object();
  auto& share = button(completed, "ShareButton", {0.9f, 0.12f}, "SHARE");
  share.onClick.addListener(m, &game::GameManager::shareText);

  SceneObject& failed = panel(canvas, "MissionFailedGUI");
  m.MissionFailedGUI = failed;
  widget(failed, "Title", {0.5f, 0.93f}, {600, 80}).addComponent<engine::Text>("MISSION FAILED");
  m.mLevelsPhoto_MissionFailed =
      widget(failed, "LevelPhoto", {0.3f, 0.55f}, {400, 300}).addComponent<engine::Image>();
  out.failed = resultTexts(failed);
  m.mMissionHeader_MissionFailed = *out.failed.title;
  m.mMissionCount_MissionFailed = *out.failed.number;
  m.mRewardText_MissionFailed = *out.failed.reward;
  m.mRewardBonusText_MissionFailed = *out.failed.bonus;
  m.mTimerText_MissionFailed = *out.failed.time;
  auto& failedHome = button(failed, "HomeButton", {0.35f, 0.12f}, "HOME");
  failedHome.onClick.addListener(m, [](game::GameManager& g) { g.ShowInterstitalAd(2); });
  auto& failedRetry = button(failed, "RetryButton", {0.65f, 0.12f}, "RETRY");
  failedRetry.onClick.addListener(m, [](game::GameManager& g) { g.ShowInterstitalAd(3); });
  auto& skip = button(failed, "SkipLevel_Button", {0.5f, 0.3f}, "SKIP MISSION");
  skip.onClick.addListener(m, [](game::GameManager& g) { g.ShowRewardedAd(5); });
  skip.object().setActive(false);
  m.SkipLevel_Button = skip.object();

  SceneObject& pausePanel = panel(canvas, "PauseGUI");
  m.PauseGUI = pausePanel;
  widget(pausePanel, "Title", {0.5f, 0.8f}, {600, 80}).addComponent<engine::Text>("PAUSED");
  auto& resume = button(pausePanel, "ResumeButton", {0.5f, 0.5f}, "RESUME");
  resume.onClick.addListener(m, &game::GameManager::ResumeGame);
  auto& pauseHome = button(pausePanel, "HomeButton", {0.35f, 0.3f}, "HOME");
  pauseHome.onClick.addListener(m, [](game::GameManager& g) { g.ShowInterstitalAd(2); });
  auto& pauseRetry = button(pausePanel, "RetryButton", {0.65f, 0.3f}, "RETRY");
  pauseRetry.onClick.addListener(m, [](game::GameManager& g) { g.ShowInterstitalAd(3); });
  auto& pauseSettings = button(pausePanel, "SettingsButton", {0.5f, 0.12f}, "SETTINGS");
  out.pauseButton->onClick.addListener(m, &game::GameManager::PauseGame);

  m.CommonUsageGUI = panel(canvas, "CommonUsageGUI");
  SceneObject& minimapPanel = widget(canvas, "MinimapGUI", {0.1f, 0.8f}, {300, 300});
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
  // Switched on last, as the scene opens: the HUD's first enable sees every object in place.
  canvas.findChild("HUD")->setActive(true);
  return out;
}

}  // namespace content
