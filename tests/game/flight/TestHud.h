/*
 * Builds a complete HUD for tests and keeps a pointer to each part they click, move or read. The
 * constructor creates the objects, adds the HUD component to the switched-off root, fills in its
 * references and binds three controls to its handlers. Nothing of the HUD runs until show(), so a
 * test can store settings or alter references between the two.
 */
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/flight/GUIManager.h"

namespace flight_test {

/// The game scene's HUD as a scene lays it out: every object the HUD refers to exists under
/// one "HUD" root, the control groups and pop-ups start switched off, the gear image starts
/// shown and the speed switch reads "X1". The HUD component is added last, so its first
/// enable sees everything in place.
struct TestHud {
  // These pointers own nothing: the objects belong to the engine's scene, so the engine must
  // outlive this helper.
  engine::SceneObject* root = nullptr;
  game::GUIManager* hud = nullptr;

  engine::SceneObject* gameHud = nullptr;
  engine::SceneObject* throttleHand = nullptr;
  engine::Tween* takeOffHandAnim = nullptr;
  engine::SceneObject* gyro = nullptr;
  engine::SceneObject* buttonsLeft = nullptr;
  engine::SceneObject* buttonsRight = nullptr;
  engine::SceneObject* joystickLeft = nullptr;
  engine::SceneObject* joystickRight = nullptr;
  engine::Scrollbar* throttle = nullptr;
  engine::Image* glow = nullptr;
  engine::UiRect* radarNeedle = nullptr;
  engine::Image* gearImage = nullptr;
  engine::Button* gearButton = nullptr;
  engine::Button* brakeButton = nullptr;
  engine::Text* speedXText = nullptr;
  engine::Image* speedXImage = nullptr;
  engine::Button* boost = nullptr;
  engine::Text* instruction = nullptr;
  engine::Text* speedText = nullptr;
  engine::Text* altitudeText = nullptr;
  engine::SceneObject* missionCounter = nullptr;
  engine::Text* counterText = nullptr;
  engine::SceneObject* tutorialPanel = nullptr;
  engine::SceneObject* gyroLesson = nullptr;
  engine::SceneObject* arrowLesson = nullptr;
  engine::SceneObject* joystickLesson = nullptr;

  // The same constants go to the image and to the HUD's settings, so tests can compare colours
  // exactly. The two must differ, or a switch would not be noticed.
  static constexpr engine::Color kX1Color{0.2f, 0.2f, 0.2f, 1};
  static constexpr engine::Color kX2Color{1, 0.5f, 0, 1};

  explicit TestHud(engine::Engine& e) {
    root = &e.createObject("HUD");
    gameHud = &root->createChild("GameHUD");
    // Creates a switched-off child of the game HUD and returns its address, so it can also be used
    // directly in the assignments below. It needs gameHud to be set already.
    auto off = [&](const char* name) {
      engine::SceneObject& o = gameHud->createChild(name);
      o.setActive(false);
      return &o;
    };
    throttleHand = off("ThrottleHand");
    takeOffHandAnim = &throttleHand->addComponent<engine::Tween>();
    // Describes a growth to 1.2 times the size within half a second. Tests look only at whether it
    // is playing.
    takeOffHandAnim->settings = {
        .property = engine::TweenProperty::LocalScale, .to = {1.2f, 1.2f, 1}, .duration = 0.5f};
    gyro = off("GyroHUD");
    buttonsLeft = off("ButtonsLeftHUD");
    buttonsRight = off("ButtonsRightHUD");
    joystickLeft = off("JoystickLeftHUD");
    joystickRight = off("JoystickRightHUD");
    auto& slider = gameHud->createChild("Throttle");
    throttle = &slider.addComponent<engine::Scrollbar>();
    glow = &slider.createChild("Glow").addComponent<engine::Image>();
    radarNeedle = &gameHud->createChild("RadarNeedle").addComponent<engine::UiRect>();
    auto& gearObject = gameHud->createChild("Gear");
    gearButton = &gearObject.addComponent<engine::Button>();
    // The image sits on a child of the button's object, so hiding it, or its object, leaves the
    // button clickable.
    gearImage = &gearObject.createChild("GearOn").addComponent<engine::Image>();
    brakeButton = &gameHud->createChild("Brake").addComponent<engine::Button>();
    auto& speedX = gameHud->createChild("SpeedX");
    speedXImage = &speedX.addComponent<engine::Image>();
    speedXImage->setColor(kX1Color);
    // The label starts at "X1" because tests read it before any switch has written to it.
    speedXText = &speedX.createChild("Label").addComponent<engine::Text>("X1");
    boost = &gameHud->createChild("Boost").addComponent<engine::Button>();
    instruction = &gameHud->createChild("Instruction").addComponent<engine::Text>();
    speedText = &gameHud->createChild("Speed").addComponent<engine::Text>();
    altitudeText = &gameHud->createChild("Altitude").addComponent<engine::Text>();
    missionCounter = off("MissionCounter");
    counterText = &missionCounter->createChild("Count").addComponent<engine::Text>();
    tutorialPanel = off("TutorialPanel");
    gyroLesson = off("GyroLesson");
    arrowLesson = off("ArrowLesson");
    joystickLesson = off("JoystickLesson");

    // Added last and switched on as a scene would, so its first enable finds every object.
    root->setActive(false);
    // While the root is off, adding the component does not enable it yet. On an active root the
    // enable handling would run at once and find every field below still empty.
    hud = &root->addComponent<game::GUIManager>();
    hud->GameHUD = gameHud;
    hud->ThrottleHandImage = throttleHand;
    hud->TakeOffHandAnim = takeOffHandAnim;
    hud->GyroHUD = gyro;
    hud->ButtonsLeftHUD = buttonsLeft;
    hud->ButtonsRightHUD = buttonsRight;
    hud->JoystickLeftHUD = joystickLeft;
    hud->JoystickRightHUD = joystickRight;
    hud->mThrottleSlider = throttle;
    hud->mThrottleHandleGlow = glow;
    // Ordered from low to high, matching the slider's bands: 0.1 shows the first, 0.5 the second
    // and 1 the third.
    hud->mThrottleHandleGlowSprite = {engine::Sprite{"Glow_Low"}, engine::Sprite{"Glow_Mid"},
                                      engine::Sprite{"Glow_High"}};
    hud->RadarNeedleRectTransform = radarNeedle;
    hud->LandingGearEnabledImage = gearImage;
    hud->AircraftSpeedXText = speedXText;
    hud->SpeedXButtonImage = speedXImage;
    hud->SpeedX1Color = kX1Color;
    hud->SpeedX2Color = kX2Color;
    hud->InstructionText = instruction;
    hud->SpeedText = speedText;
    hud->AltitudeText = altitudeText;
    // This and the other objects created within an assignment have no member here, as no test
    // reads them. They exist so that the HUD has no missing reference.
    hud->checkText = off("CheckText");
    hud->EndCheckPoint = off("EndCheckPoint");
    hud->Plus1Text = off("Plus1");
    hud->EquippedText = off("Equipped");
    hud->MissionCounter = missionCounter;
    hud->Image_RaceGates = off("RaceGates");
    hud->Image_WingPoints = off("WingPoints");
    hud->Image_Iceberg = off("Iceberg");
    hud->Text_MissionCounter = counterText;
    hud->TutorialPanel = tutorialPanel;
    hud->GyroTutorialPanel = gyroLesson;
    hud->ArrowTutorialPanel = arrowLesson;
    hud->JoystickTutorialPanel = joystickLesson;
    hud->boostbtn = boost;

    // The scene binds the HUD's buttons to its handlers.
    gearButton->onClick.addListener(*hud, &game::GUIManager::SwitchLandingGear);
    brakeButton->onClick.addListener(*hud, &game::GUIManager::BrakesApplied);
    throttle->onValueChanged.addListener(*hud, &game::GUIManager::OnThrottleValueChange);
  }

  /// Switches the HUD on: its creation and first enable happen now.
  void show() { root->setActive(true); }
};

}  // namespace flight_test
