#include "content/AircraftModel.h"

#include <algorithm>

#include "content/AircraftData.h"
#include "engine/animation/AnimationController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/RenderShape.h"
#include "game/flight/AeroplaneAudio.h"
#include "game/flight/AeroplaneController.h"
#include "game/flight/AeroplaneUserControl4Axis.h"

namespace content {
namespace {

using engine::SceneObject;
using engine::Vector3;

struct Part {
  const char* name;
  Vector3 centre;
  Vector3 size;
};

// The airframe: fuselage, wing, tailplane and fin. Their bounds give the body its inertia.
constexpr Part kAirframe[] = {
    {"Fuselage", {0, 0, 0}, {1.2f, 1.2f, 7}},
    {"Wing", {0, 0.5f, 0.6f}, {9, 0.2f, 1.6f}},
    {"Tailplane", {0, 0.3f, -3.1f}, {3, 0.15f, 0.9f}},
    {"Fin", {0, 1, -3.1f}, {0.15f, 1.2f, 0.9f}},
};

const engine::Color kBodyColour{0.93f, 0.93f, 0.9f, 1};
const engine::Color kTrimColour{0.8f, 0.2f, 0.15f, 1};

engine::RenderShape& shape(SceneObject& object, engine::RenderShape::Kind kind, Vector3 size,
                           engine::Color colour, Vector3 offset = {}) {
  auto& s = object.addComponent<engine::RenderShape>();
  s.kind = kind;
  s.size = size;
  s.color = colour;
  s.offset = offset;
  return s;
}

SceneObject& hidden(SceneObject& parent, const char* name) {
  SceneObject& child = parent.createChild(name);
  child.setActive(false);
  return child;
}

}  // namespace

float AircraftModel::gearHeight(const AircraftData& data) {
  float lowest = 0;
  for (const WheelData& wheel : data.wheels)
    lowest = std::min(lowest, wheel.position.y - wheel.suspensionDistance - wheel.radius);
  return -lowest;
}

SceneObject& AircraftModel::build(SceneObject& root, const AircraftData& data,
                                  const AddRules& addRules) {
  root.setTag("Player");
  auto& body = root.addComponent<engine::RigidBody>();
  data.applyTo(body);
  auto& plane = root.addComponent<game::AeroplaneController>();
  data.applyTo(plane);
  auto& input = root.addComponent<game::AeroplaneUserControl4Axis>();
  data.applyTo(input);
  // The blast sound must be the object's first audio source; the engine sounds add theirs later.
  root.addComponent<engine::AudioSource>().setClip({"Blast", 2.5f});
  auto& audio = root.addComponent<game::AeroplaneAudio>();
  audio.m_EngineSound = engine::AudioClip{"Engine", 4};
  audio.m_WindSound = engine::AudioClip{"Wind", 6};
  addRules(root, plane);

  SceneObject& colliders = root.createChild("ColliderObject");
  for (const Part& part : kAirframe) {
    SceneObject& piece = colliders.createChild(part.name);
    piece.transform().setLocalPosition(part.centre);
    piece.addComponent<engine::BoxCollider>().setSize(part.size);
  }

  SceneObject& model = root.createChild("AircraftBody");
  for (const Part& part : kAirframe)
    shape(model, engine::RenderShape::Kind::Box, part.size, kBodyColour, part.centre);
  shape(model, engine::RenderShape::Kind::Box, {1.25f, 0.3f, 2}, kTrimColour, {0, 0.2f, 2});
  model.addComponent<engine::AnimationController>().setEnabled(false);

  SceneObject& broken = hidden(root, "FracturedBody");
  for (const Part& part : kAirframe) {
    shape(broken, engine::RenderShape::Kind::Box, part.size * 0.9f, {0.25f, 0.22f, 0.2f, 1},
          part.centre);
  }
  hidden(root, "BlastEffect").addComponent<engine::ParticleSystem>().setEmissionRate(400);
  SceneObject& splash = hidden(root, "WaterSplash");
  splash.addComponent<engine::ParticleSystem>().setEmissionRate(300);
  splash.addComponent<engine::AudioSource>().setClip({"Splash", 1.5f});
  hidden(root, "HiSpeedEffect").addComponent<engine::ParticleSystem>().setEmissionRate(60);

  SceneObject& gearModel = root.createChild("LandingGear");
  auto& gearAnimation = gearModel.addComponent<engine::AnimationController>();
  gearAnimation.setState("Extended");
  gearAnimation.addTransition("", "Open", "Extended");
  gearAnimation.addTransition("", "Close", "Retracted");

  for (const WheelData& wheel : data.wheels) {
    SceneObject& w = root.createChild(wheel.name);
    w.transform().setLocalPosition(wheel.position);
    wheel.applyTo(w.addComponent<engine::WheelCollider>());
    shape(w, engine::RenderShape::Kind::Sphere, Vector3::one() * (wheel.radius * 2),
          {0.1f, 0.1f, 0.1f, 1}, {0, -wheel.suspensionDistance, 0});
  }

  plane.LandingGearObj = gearModel;
  plane.HiSpeedEffect = root.findChild("HiSpeedEffect");
  plane.AircraftBody = model;
  plane.FracturedBody = broken;
  plane.BlastEffect = root.findChild("BlastEffect");
  plane.ColliderObject = colliders;
  plane.WaterSplash = splash;
  const char* cargoNames[] = {"Plow",      "Magnet",     "Humvee",    "FuelUnit",
                              "Batteries", "Medicalbox", "Pesticides"};
  engine::Ref<SceneObject>* cargo[] = {&plane.mPlow,      &plane.mMagnet,    &plane.mHumvee,
                                       &plane.mFuelUnit,  &plane.mBatteries, &plane.mMedicalbox,
                                       &plane.mPesticides};
  for (size_t i = 0; i < std::size(cargo); ++i) {
    SceneObject& item = hidden(root, cargoNames[i]);
    item.transform().setLocalPosition({0, -1.2f, 0.4f});
    shape(item, engine::RenderShape::Kind::Box, {1, 0.6f, 1.4f}, {0.3f, 0.45f, 0.25f, 1});
    *cargo[i] = item;
  }
  return root;
}

}  // namespace content
