#pragma once

// Small scenes for the physics tests: ground, boxes, a three-wheeled aircraft, and a probe that
// writes down the contact reports it hears.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "support/TestEngine.h"

namespace physics_test {

inline constexpr float kStep = 0.02f;

/// Lines like "enter Checkpoint" or "begin Runway", one per report, with the other party's tag.
struct ContactProbe : engine::Component {
  std::vector<std::string> heard;
  void note(const char* what, const engine::Contact& c) {
    heard.push_back(std::string(what) + " " + (c.other ? c.other->tag() : "?"));
  }
  void onTriggerEnter(const engine::Contact& c) override { note("enter", c); }
  void onTriggerStay(const engine::Contact& c) override { note("stay", c); }
  void onTriggerExit(const engine::Contact& c) override { note("exit", c); }
  void onCollisionBegin(const engine::Contact& c) override { note("begin", c); }
  void onCollisionContinue(const engine::Contact& c) override { note("continue", c); }
  void onCollisionEnd(const engine::Contact& c) override { note("end", c); }
  std::vector<std::string> take() { return std::exchange(heard, {}); }
};

struct PhysicsScene {
  testing_support::TestEngine t;
  engine::Engine& engine = t.engine;

  engine::PhysicsWorld& world() { return engine::PhysicsWorld::of(engine.scene()); }

  /// One frame carrying exactly one physics step, `count` times.
  void step(int count = 1) {
    for (int i = 0; i < count; ++i)
      engine.tick(kStep);
  }

  engine::SceneObject& box(const std::string& name, engine::Vector3 position, engine::Vector3 size,
                           const std::string& tag = "", bool trigger = false) {
    auto& o = engine.createObject(name);
    o.setTag(tag);
    o.transform().setPosition(position);
    auto& c = o.addComponent<engine::BoxCollider>();
    c.setSize(size);
    c.setTrigger(trigger);
    return o;
  }

  /// A body of `mass` with one box collider on its own object.
  engine::RigidBody& boxBody(const std::string& name, engine::Vector3 position,
                             engine::Vector3 size = engine::Vector3::one(), float mass = 1) {
    auto& o = box(name, position, size);
    auto& body = o.addComponent<engine::RigidBody>();
    body.setMass(mass);
    return body;
  }

  /// A light aircraft like the game's: a fuselage and wing on a "ColliderObject" child and three
  /// wheels (nose ahead, mains behind) on children, standing `height` above y = 0 with its wheel
  /// mounts 0.6 below the body's origin.
  struct Aircraft {
    engine::SceneObject* object = nullptr;
    engine::RigidBody* body = nullptr;
    engine::SceneObject* colliders = nullptr;
    std::vector<engine::WheelCollider*> wheels;
  };
  Aircraft aircraft(engine::Vector3 position, float mass = 1) {
    Aircraft a;
    a.object = &engine.createObject("Aircraft");
    a.object->setTag("Player");
    a.object->transform().setPosition(position);
    a.colliders = &a.object->createChild("ColliderObject");
    auto& fuselage = a.colliders->createChild("Fuselage").addComponent<engine::BoxCollider>();
    fuselage.setSize({0.8f, 0.6f, 4});
    auto& wing = a.colliders->createChild("Wing").addComponent<engine::BoxCollider>();
    wing.setSize({6, 0.1f, 1});
    for (engine::Vector3 mount :
         {engine::Vector3{0, -0.6f, 1.5f}, engine::Vector3{-1, -0.6f, -0.5f},
          engine::Vector3{1, -0.6f, -0.5f}}) {
      auto& w = a.object->createChild("Wheel");
      w.transform().setLocalPosition(mount);
      auto& wheel = w.addComponent<engine::WheelCollider>();
      wheel.setRadius(0.25f);
      wheel.setSuspensionDistance(0.2f);
      wheel.setSpring(200 * mass);
      wheel.setDamper(20 * mass);
      a.wheels.push_back(&wheel);
    }
    a.body = &a.object->addComponent<engine::RigidBody>();
    a.body->setMass(mass);
    return a;
  }
};

}  // namespace physics_test
