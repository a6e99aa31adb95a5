#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/VirtualInput.h"
#include "engine/math/Quaternion.h"
#include "game/flight/MouseLookCamera.h"
#include "game/missions/AircraftManager.h"
#include "support/TestEngine.h"

using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;
using game::AircraftManager;
using game::MouseLookCamera;
using testing_support::TestEngine;

namespace {

/// A game scene's camera rig in small: an aircraft the aircraft manager has chosen, the camera
/// with the drag-to-look component and the HUD's touch area (hidden, as the scene has it).
struct CameraScene {
  TestEngine t;
  SceneObject* aircraft = nullptr;
  SceneObject* touchArea = nullptr;
  SceneObject* cameraObject = nullptr;
  MouseLookCamera* camera = nullptr;

  explicit CameraScene(Quaternion cameraRotation = Quaternion::identity()) {
    aircraft = &t.engine.createObject("Aircraft");
    aircraft->transform().setPosition({10, 200, -40});
    // The manager's own start-up needs the whole level; here it only names the chosen aircraft.
    auto& managerObject = t.engine.createObject("AircraftManager");
    managerObject.setActive(false);
    auto& manager = managerObject.addComponent<AircraftManager>();
    manager.mCurrentAircraft = aircraft;
    AircraftManager::Agent = &manager;

    touchArea = &t.engine.createObject("TouchUI");
    touchArea->setActive(false);
    cameraObject = &t.engine.createObject("Camera");
    cameraObject->transform().setLocalRotation(cameraRotation);
    camera = &cameraObject->addComponent<MouseLookCamera>();
    camera->TouchUI = touchArea;
  }

  // The pointer moves by the same amount before each of `frames` frames.
  void drag(float mouseX, float mouseY, int frames) {
    for (int i = 0; i < frames; ++i) {
      engine::input().setPointerMovement(mouseX, mouseY);
      t.run(1);
    }
  }
  Vector3 angles() const { return cameraObject->transform().localRotation().eulerAngles(); }
};

TEST(MouseLookCamera, TargetsTheChosenAircraftAndShowsTheTouchAreaAfterOneGameSecond) {
  CameraScene s;
  s.t.run(1);
  EXPECT_EQ(s.camera->_target.get(), s.aircraft);
  engine::time().setTimeScale(0.5f);
  s.t.runFor(1.9);  // 0.95 s of game time
  EXPECT_FALSE(s.touchArea->activeSelf());
  s.t.runFor(0.2);
  EXPECT_TRUE(s.touchArea->activeSelf());
}

TEST(MouseLookCamera, DraggingPitchStopsAtItsLimits) {
  struct Case {
    float mouseY;
    int frames;
    float pitch;
  };
  const Case cases[] = {
      {2, 3, 18},      // 3 frames of 2 × sensitivity 3
      {10, 5, 80},     // upwards past the limit
      {-10, 5, -15},   // downwards past the limit
      {-1.5f, 2, -9},  // within the limits
  };
  for (const Case& c : cases) {
    CameraScene s;
    s.t.run(1);  // records the level camera: pitch 0, yaw 0
    s.camera->RotateTrue(true);
    s.drag(0, c.mouseY, c.frames);
    EXPECT_FLOAT_EQ(s.camera->rotationX, c.pitch) << c.mouseY << " × " << c.frames;
    EXPECT_NEAR(s.angles().x, c.pitch < 0 ? c.pitch + 360 : c.pitch, 1e-3);
  }
}

TEST(MouseLookCamera, OrbitsTheAircraftAtItsDistanceKeepingTheRoll) {
  CameraScene s(Quaternion::euler(0, 0, 10));
  s.t.run(1);
  s.camera->RotateTrue(true);
  s.drag(7, 4, 2);
  const engine::Transform& camera = s.cameraObject->transform();
  Vector3 toAircraft = s.aircraft->transform().position() - camera.position();
  EXPECT_NEAR(toAircraft.magnitude(), 3, 1e-4);
  EXPECT_NEAR(dot(toAircraft.normalized(), camera.forward()), 1, 1e-5);
  EXPECT_NEAR(s.angles().x, 24, 1e-3);
  EXPECT_NEAR(s.angles().y, 42, 1e-3);
  EXPECT_NEAR(s.angles().z, 10, 1e-3);
}

TEST(MouseLookCamera, YawGrowsUnboundedWhileDraggingAndIsWrappedAfterTheDragEnds) {
  CameraScene s;
  s.t.run(1);
  s.camera->RotateTrue(true);
  s.drag(50, 0, 3);
  EXPECT_FLOAT_EQ(s.camera->rotationY, 450);
  s.camera->RotateTrue(false);
  s.t.run(1);
  EXPECT_NEAR(s.camera->y, 90, 1e-3);
  EXPECT_NEAR(s.camera->rotationY, 90, 1e-3);
}

TEST(MouseLookCamera, WhileNotDraggingItRecordsWrappedAnglesAndLeavesTheCameraAlone) {
  struct Case {
    Vector3 euler;
    float x, y;
  };
  const Case cases[] = {
      {{20, 200, 0}, 20, -160}, {{-10, 170, 0}, -10, 170}, {{45, -90, 0}, 45, -90}};
  for (const Case& c : cases) {
    CameraScene s;
    s.t.run(1);
    // The scene's rig moves the camera; this component only reads it.
    Vector3 place{1, 2, 3};
    s.cameraObject->transform().setPosition(place);
    s.cameraObject->transform().setLocalRotation(Quaternion::euler(c.euler));
    s.drag(30, 30, 2);
    EXPECT_NEAR(s.camera->x, c.x, 1e-3);
    EXPECT_NEAR(s.camera->y, c.y, 1e-3);
    EXPECT_FLOAT_EQ(s.camera->rotationX, s.camera->x);
    EXPECT_FLOAT_EQ(s.camera->rotationY, s.camera->y);
    EXPECT_EQ(s.cameraObject->transform().position(), place);
  }
}

TEST(MouseLookCamera, ADragRightAfterAnotherContinuesFromTheRecordedAngles) {
  CameraScene s;
  s.t.run(1);
  s.camera->RotateTrue(true);
  s.drag(10, 5, 1);  // to pitch 15, yaw 30
  s.camera->RotateTrue(false);
  s.camera->RotateTrue(true);
  // No frame has recorded the end of the first drag yet: the release took the last recorded
  // angles (0, 0), so the second drag starts from there.
  EXPECT_FLOAT_EQ(s.camera->rotationX, 0);
  EXPECT_FLOAT_EQ(s.camera->rotationY, 0);
  s.camera->RotateTrue(false);
  s.t.run(1);
  EXPECT_NEAR(s.camera->rotationX, 15, 1e-3);
  s.camera->RotateTrue(true);
  s.drag(0, 1, 1);
  EXPECT_NEAR(s.camera->rotationX, 18, 1e-3);
  EXPECT_NEAR(s.camera->rotationY, 30, 1e-3);
}

TEST(MouseLookCamera, AReleaseBeforeAnyRecordingFrameRestoresZeroAngles) {
  CameraScene s(Quaternion::euler(30, 60, 0));
  s.camera->RotateTrue(true);
  s.drag(1, 1, 2);
  EXPECT_FLOAT_EQ(s.camera->rotationX, -9.5f + 6);
  EXPECT_FLOAT_EQ(s.camera->rotationY, -118 + 6);
  s.camera->RotateTrue(false);
  EXPECT_FLOAT_EQ(s.camera->rotationX, 0);
  EXPECT_FLOAT_EQ(s.camera->rotationY, 0);
}

}  // namespace
