/*
 * Checks what the engine's RenderList holds after a frame has run: shape items, the camera, lights
 * and particle systems. Each test builds a small scene through the fixture's engine, runs a frame
 * and then reads the list. Changes to the scene are checked only after a further run, so keep that
 * order when adding cases.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/effects/Light.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderShape.h"
#include "support/TestEngine.h"

namespace {

using engine::RenderList;
using engine::RenderShape;
using engine::SceneObject;
using engine::Vector3;

// The tolerance absorbs rounding, since a 90 degree turn computed in floats need not land exactly
// on zero or one.
void expectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Members initialise in declaration order, so the engine must stay above the reference fetched
// from it. GoogleTest builds a new fixture for each test, so no scene carries over.
struct RenderListTest : testing::Test {
  testing_support::TestEngine t;
  RenderList& list = t.engine.service<RenderList>();

  // Each call adds another component, so one object can hold several shapes. The returned
  // reference also serves to identify the shape, by comparing its address with an item's shape
  // pointer.
  RenderShape& shape(SceneObject& object, RenderShape::Kind kind = RenderShape::Kind::Box) {
    auto& s = object.addComponent<RenderShape>();
    s.kind = kind;
    return s;
  }
};

TEST_F(RenderListTest, ComposesWorldTransformsDownTheHierarchy) {
  SceneObject& parent = t.engine.createObject("Parent");
  parent.transform().setLocalPosition({0, 0, 100});
  parent.transform().setLocalEulerAngles({0, 90, 0});
  parent.transform().setLocalScale({2, 2, 2});
  SceneObject& child = parent.createChild("Child");
  child.transform().setLocalPosition({0, 0, 1});
  RenderShape& s = shape(child, RenderShape::Kind::Sphere);
  s.offset = {0, 1, 0};
  s.size = {3, 3, 3};
  s.color = {1, 0, 0, 0.5f};
  t.run(1);

  ASSERT_EQ(list.items().size(), 1u);
  const engine::RenderItem& item = list.items()[0];
  EXPECT_EQ(item.kind, RenderShape::Kind::Sphere);
  // The size is passed on as set, not multiplied by the parent's scale of 2.
  EXPECT_EQ(item.size, s.size);
  EXPECT_EQ(item.color, s.color);
  EXPECT_EQ(item.shape, &s);
  // The child sits two units along the parent's forward (+x after the turn); the offset is in
  // the child's frame, doubled by the parent's scale.
  expectNear(item.world.position(), child.transform().position());
  // The child's (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and added to the parent's
  // (0, 0, 100).
  expectNear(item.world.position(), {2, 0, 100});
  // The offset (0, 1, 0) doubles to (0, 2, 0), and a turn about y leaves it alone.
  expectNear(item.model().position(), {2, 2, 100});
}

TEST_F(RenderListTest, LeavesOutWhatIsNotShown) {
  SceneObject& hidden = t.engine.createObject("Hidden");
  shape(hidden);
  // This child is never switched off itself; it must drop out because its parent is.
  shape(hidden.createChild("BelowHidden"));
  hidden.setActive(false);
  SceneObject& shown = t.engine.createObject("Shown");
  shape(shown).setEnabled(false);
  RenderShape& outline = shape(shown, RenderShape::Kind::Ring);
  outline.wireframe = true;
  t.run(1);

  ASSERT_EQ(list.items().size(), 1u);
  EXPECT_EQ(list.items()[0].shape, &outline);
  EXPECT_TRUE(list.items()[0].wireframe) << "outlines are listed; the window decides to show them";

  hidden.setActive(true);
  t.run(1);
  // The two shapes under Hidden join the outline, while the disabled box stays out.
  EXPECT_EQ(list.items().size(), 3u);
}

TEST_F(RenderListTest, TheFirstShownCameraIsTheOneDrawn) {
  t.run(1);
  EXPECT_EQ(list.camera(), nullptr);

  SceneObject& off = t.engine.createObject("Off");
  // This camera is created first, so creation order alone would pick it.
  off.addComponent<engine::Camera>().setEnabled(false);
  SceneObject& eye = t.engine.createObject("Eye");
  eye.transform().setPosition({5, 6, 7});
  eye.transform().setEulerAngles({10, 20, 0});
  auto& camera = eye.addComponent<engine::Camera>();
  camera.fieldOfView = 45;
  camera.background = engine::Color::red();
  t.engine.createObject("Later").addComponent<engine::Camera>().fieldOfView = 90;
  t.run(1);

  ASSERT_NE(list.camera(), nullptr);
  EXPECT_EQ(list.camera()->fieldOfView, 45);
  EXPECT_EQ(list.camera()->background, engine::Color::red());
  expectNear(list.camera()->position, {5, 6, 7});
  // The rotation is compared by its effect on the forward vector.
  expectNear(list.camera()->rotation * Vector3::forward(), eye.transform().forward());
}

TEST_F(RenderListTest, ListsLightsThatShineAndParticlesThatPlay) {
  SceneObject& sun = t.engine.createObject("Sun");
  sun.transform().setEulerAngles({90, 0, 0});
  auto& light = sun.addComponent<engine::Light>();
  light.kind = engine::Light::Kind::Directional;
  light.intensity = 1.5f;
  t.engine.createObject("Dark").addComponent<engine::Light>().intensity = 0;

  SceneObject& smoke = t.engine.createObject("Smoke");
  smoke.transform().setPosition({0, 3, 0});
  auto& puffs = smoke.addComponent<engine::ParticleSystem>();
  puffs.look.color = engine::Color::gray();
  auto& idle = t.engine.createObject("Idle").addComponent<engine::ParticleSystem>();
  // Stopped before its first frame. The other system is never told to play, yet it is expected in
  // the list.
  idle.stop();
  t.run(1);

  ASSERT_EQ(list.lights().size(), 1u);
  EXPECT_EQ(list.lights()[0].kind, engine::Light::Kind::Directional);
  EXPECT_FLOAT_EQ(list.lights()[0].intensity, 1.5f);
  // A pitch of 90 degrees about x turns forward, +z, straight down.
  expectNear(list.lights()[0].direction, {0, -1, 0});
  ASSERT_EQ(list.particles().size(), 1u);
  expectNear(list.particles()[0].position, {0, 3, 0});
  EXPECT_EQ(list.particles()[0].look.color, engine::Color::gray());

  puffs.stop();
  idle.play();
  t.run(1);
  ASSERT_EQ(list.particles().size(), 1u);
  // One entry is listed before and after the swap, so the count cannot tell the two apart; the key
  // can.
  EXPECT_NE(list.particles()[0].key, reinterpret_cast<uintptr_t>(&puffs));
}

TEST_F(RenderListTest, HeightFieldMeshKeysChangeOnlyWithTheHeights) {
  SceneObject& ground = t.engine.createObject("Ground");
  RenderShape& field = shape(ground, RenderShape::Kind::HeightField);
  // Two untouched fields on one object must still get different keys.
  RenderShape& other = shape(ground, RenderShape::Kind::HeightField);
  t.run(1);
  uint64_t first = list.items()[0].meshKey;
  EXPECT_NE(first, list.items()[1].meshKey);
  t.run(1);
  EXPECT_EQ(list.items()[0].meshKey, first);
  field.heightsChanged();
  t.run(1);
  EXPECT_NE(list.items()[0].meshKey, first);
  // Guards against a key that is merely counted up and lands on the neighbour's.
  EXPECT_NE(list.items()[0].meshKey, other.meshKey());
}

}  // namespace
