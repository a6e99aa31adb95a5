#pragma once

#include <array>

#include "engine/animation/AnimationController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/flight/AeroplaneController.h"
#include "game/missions/GameManager.h"

namespace flight_test {

/// A mission flow that only counts the reports it hears.
struct CountingGameManager : game::GameManager {
  int failures = 0;
  int completions = 0;
  void MissionFailed() override { ++failures; }
  void MissionCompleted() override { ++completions; }
};

struct AircraftOptions {
  /// Without one, the flight model only measures angles, throttle and altitude.
  bool rigidBody = true;
  /// Gravity off keeps single steps free of anything but the flight model's own forces.
  bool gravity = false;
  engine::Vector3 position{0, 500, 0};
};

/// An aircraft model as the game scene carries one: a root object with the blast sound (its
/// first audio source), an optional rigid body and the flight model with every scene part set.
/// Drag settings start at 0 so that single steps are easy to compute by hand.
struct TestAircraft {
  engine::SceneObject* root = nullptr;
  engine::RigidBody* body = nullptr;
  engine::AudioSource* blastSound = nullptr;
  game::AeroplaneController* plane = nullptr;

  engine::SceneObject* landingGear = nullptr;
  engine::AnimationController* gearAnimation = nullptr;
  engine::SceneObject* hiSpeedEffect = nullptr;
  engine::SceneObject* aircraftBody = nullptr;
  engine::AnimationController* bodyAnimation = nullptr;
  engine::SceneObject* fracturedBody = nullptr;
  engine::SceneObject* blastEffect = nullptr;
  engine::SceneObject* colliderObject = nullptr;
  engine::SceneObject* waterSplash = nullptr;
  engine::AudioSource* splashSound = nullptr;
  /// In the order of the flight model's fields: plow, magnet, humvee, fuel unit, batteries,
  /// medical box, pesticides.
  std::array<engine::SceneObject*, 7> cargo{};

  explicit TestAircraft(engine::Engine& e, AircraftOptions options = {}) {
    root = &e.createObject("Aircraft");
    root->transform().setPosition(options.position);
    if (options.rigidBody) {
      body = &root->addComponent<engine::RigidBody>();
      body->setMass(1);
      body->setDrag(0);
      body->setAngularDrag(0);
      body->setUseGravity(options.gravity);
    }
    blastSound = &root->addComponent<engine::AudioSource>();
    blastSound->setClip({"blast", 2.f});

    landingGear = &root->createChild("LandingGear");
    gearAnimation = &landingGear->addComponent<engine::AnimationController>();
    hiSpeedEffect = &root->createChild("HiSpeedEffect");
    hiSpeedEffect->setActive(false);
    aircraftBody = &root->createChild("Body");
    bodyAnimation = &aircraftBody->addComponent<engine::AnimationController>();
    bodyAnimation->setEnabled(false);
    fracturedBody = &root->createChild("Fractured");
    fracturedBody->setActive(false);
    blastEffect = &root->createChild("Blast");
    blastEffect->setActive(false);
    colliderObject = &root->createChild("Colliders");
    colliderObject->addComponent<engine::BoxCollider>();
    waterSplash = &root->createChild("Splash");
    splashSound = &waterSplash->addComponent<engine::AudioSource>();
    splashSound->setClip({"splash", 1.f});
    waterSplash->setActive(false);
    const char* cargoNames[] = {"Plow",      "Magnet",     "Humvee",    "FuelUnit",
                                "Batteries", "Medicalbox", "Pesticides"};
    for (size_t i = 0; i < cargo.size(); ++i)
      cargo[i] = &root->createChild(cargoNames[i]);

    plane = &root->addComponent<game::AeroplaneController>();
    plane->LandingGearObj = landingGear;
    plane->HiSpeedEffect = hiSpeedEffect;
    plane->AircraftBody = aircraftBody;
    plane->FracturedBody = fracturedBody;
    plane->BlastEffect = blastEffect;
    plane->ColliderObject = colliderObject;
    plane->WaterSplash = waterSplash;
    plane->mPlow = cargo[0];
    plane->mMagnet = cargo[1];
    plane->mHumvee = cargo[2];
    plane->mFuelUnit = cargo[3];
    plane->mBatteries = cargo[4];
    plane->mMedicalbox = cargo[5];
    plane->mPesticides = cargo[6];
  }

  /// Points the aircraft, through its body when it has one.
  void setRotation(engine::Quaternion rotation) {
    if (body)
      body->setRotation(rotation);
    else
      root->transform().setRotation(rotation);
  }
  void setPosition(engine::Vector3 position) {
    if (body)
      body->setPosition(position);
    else
      root->transform().setPosition(position);
  }
};

/// A flat ground at world height `y`.
inline engine::SceneObject& MakeGround(engine::Engine& e, float y) {
  auto& ground = e.createObject("Ground");
  ground.transform().setPosition({0, y, 0});
  ground.addComponent<engine::PlaneCollider>();
  return ground;
}

}  // namespace flight_test
