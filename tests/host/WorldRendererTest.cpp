#include <gtest/gtest.h>

#include "content/game/GameScene.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderList.h"
#include "game/flight/GUIManager.h"
#include "game/missions/MissionPath.h"
#include "host/OffscreenGame.h"
#include "host/WorldRenderer.h"

namespace {

using engine::RenderItem;
using engine::RenderShape;
using host_test::OffscreenGame;

// A picture a few frames into a flight: the scene has placed the aircraft and opened the
// first checkpoint.
constexpr int kSettleFrames = 5;

const engine::Camera& cameraOf(OffscreenGame& game) {
  const engine::Camera* camera = nullptr;
  for (engine::SceneObject* root : game.engine().roots()) {
    if (!camera) camera = root->getComponentInChildren<engine::Camera>();
  }
  EXPECT_NE(camera, nullptr) << "the flight scene has a camera";
  return *camera;
}

// The render items drawn for shapes on `object` and below it.
std::vector<const RenderItem*> itemsBelow(OffscreenGame& game, const engine::SceneObject& object) {
  std::vector<const RenderItem*> out;
  for (const RenderItem& item : game.window().renderList().items()) {
    const engine::SceneObject& owner = item.shape->object();
    if (&owner == &object || owner.isChildOf(object)) out.push_back(&item);
  }
  return out;
}

TEST(WorldRenderer, DrawsTheFlightFromItsCameraWithTheSkyAboveTheAircraftAndTheNextRing) {
  OffscreenGame game;
  game.startMission(0);
  // The first mission opens on its controls lesson, which the UI draws over the aircraft.
  game.run(1);
  game.game().hud.hud->TutorialPanel->setActive(false);
  const host::Pixels& picture = game.run(kSettleFrames);
  ASSERT_EQ(picture.width(), 1280);
  ASSERT_EQ(picture.height(), 720);
  EXPECT_TRUE(game.window().renderer().reversedDepth()) << "Mesa's OpenGL 4.5 has clip control";
  EXPECT_TRUE(game.window().renderer().drawsIntoWindow())
      << "the offscreen window has a 32-bit depth buffer, so no copy of the picture is needed";

  // Overhead, the sky is the camera's colour.
  engine::Color sky = cameraOf(game).background;
  for (int x : {0, 320, 640, 960, 1279}) {
    for (int y : {0, 4}) {
      EXPECT_TRUE(host_test::isShadeOf(picture.at(x, y), sky))
          << "at " << x << "," << y << ": " << picture.at(x, y).r << " " << picture.at(x, y).g
          << " " << picture.at(x, y).b;
    }
  }

  // The aircraft's body shows where its largest part's centre falls.
  engine::SceneObject* body = game.game().aircraft->find("AircraftBody");
  ASSERT_NE(body, nullptr);
  std::vector<const RenderItem*> parts = itemsBelow(game, *body);
  ASSERT_FALSE(parts.empty());
  const RenderItem* largest = *std::max_element(parts.begin(), parts.end(), [](auto* a, auto* b) {
    return a->size.x * a->size.y * a->size.z < b->size.x * b->size.y * b->size.z;
  });
  std::optional<engine::Vector2> centre = game.project(largest->model().position());
  ASSERT_TRUE(centre) << "the aircraft is in front of the camera";
  // Some part of the body (a canopy or a fin may stand in front of the largest) is drawn there.
  EXPECT_TRUE(std::any_of(
      parts.begin(), parts.end(),
      [&](const RenderItem* part) { return game.shows(largest->model().position(), part->color); }))
      << "at " << centre->x << "," << centre->y;

  // The open checkpoint's hoop shows its colour along its tube.
  const game::MissionPath& path = *game.game().path;
  engine::SceneObject& next = *path.Checkpoints.at(static_cast<size_t>(path.index));
  ASSERT_TRUE(next.activeInHierarchy());
  std::vector<const RenderItem*> hoops = itemsBelow(game, next);
  auto ring = std::find_if(hoops.begin(), hoops.end(),
                           [](auto* item) { return item->kind == RenderShape::Kind::Ring; });
  ASSERT_NE(ring, hoops.end()) << "the open checkpoint is a hoop";
  const RenderItem& hoop = **ring;
  float tube = (hoop.size.x - hoop.size.y) / 2;
  int shown = 0, inView = 0;
  for (int i = 0; i < 16; ++i) {
    float angle = engine::kPi * 2 * static_cast<float>(i) / 16;
    engine::Vector3 onTube =
        hoop.model().transformPoint({tube * std::cos(angle), 0, tube * std::sin(angle)});
    std::optional<engine::Vector2> at = game.project(onTube);
    if (!at || at->x < 0 || at->y < 0 || at->x >= 1280 || at->y >= 720) continue;
    ++inView;
    if (game.shows(onTube, hoop.color)) ++shown;
  }
  ASSERT_GT(inView, 8) << "the hoop ahead is in view";
  EXPECT_GE(shown, inView / 2) << shown << " of " << inView << " points on the hoop";
}

TEST(WorldRenderer, HidesTriggerVolumesUntilAskedToShowThem) {
  OffscreenGame game(320, 180);
  engine::SceneObject& eye = game.engine().createObject("Eye");
  eye.addComponent<engine::Camera>().background = {0.2f, 0.4f, 0.8f, 1};
  engine::SceneObject& zone = game.engine().createObject("Zone");
  zone.transform().setPosition({0, 0, 10});
  auto& outline = zone.addComponent<RenderShape>();
  outline.size = {12, 12, 12};
  outline.color = {1, 0, 0, 0.2f};
  outline.wireframe = true;

  // Straight ahead the box's front edges cross the picture's middle column.
  auto redInMiddleColumn = [&](const host::Pixels& p) {
    int red = 0;
    for (int y = 0; y < p.height(); ++y) {
      engine::Color c = p.at(p.width() / 2, y);
      if (c.r > 0.8f && c.g < 0.3f && c.b < 0.3f) ++red;
    }
    return red;
  };
  EXPECT_EQ(redInMiddleColumn(game.run(1)), 0);
  game.window().renderer().setShowWireframes(true);
  EXPECT_GT(redInMiddleColumn(game.run(1)), 0);
}

TEST(WorldRenderer, LayersCentimetresApartDoNotFightFarAway) {
  OffscreenGame game(320, 180);
  engine::SceneObject& eye = game.engine().createObject("Eye");
  eye.transform().setPosition({0, 30, 0});
  eye.addComponent<engine::Camera>();
  // A grey field with a red sheet 2 cm above it, both reaching kilometres ahead.
  for (auto [y, colour] : {std::pair{0.f, engine::Color::gray()}, {0.02f, engine::Color::red()}}) {
    engine::SceneObject& layer = game.engine().createObject("Layer");
    layer.transform().setPosition({0, y, 3000});
    auto& sheet = layer.addComponent<RenderShape>();
    sheet.kind = RenderShape::Kind::Plane;
    sheet.size = {6000, 0, 6000};
    sheet.color = colour;
  }
  const host::Pixels& p = game.run(1);
  // Every pixel below the horizon shows the upper sheet (hazy with distance), none the lower.
  int grey = 0;
  for (int y = p.height() / 2 + 3; y < p.height(); ++y) {
    for (int x = 0; x < p.width(); x += 7) {
      engine::Color c = p.at(x, y);
      if (c.r - c.g < 0.05f) ++grey;
    }
  }
  EXPECT_EQ(grey, 0);
}

TEST(WorldRenderer, DrawsPuffsWhereAnEmitterPlaysAndBlackWithoutACamera) {
  OffscreenGame game(320, 180);
  auto redPixels = [](const host::Pixels& p) {
    int red = 0;
    for (int y = 0; y < p.height(); ++y) {
      for (int x = 0; x < p.width(); ++x) {
        engine::Color c = p.at(x, y);
        red += c.r > 0.6f && c.g < 0.35f && c.b < 0.35f;
      }
    }
    return red;
  };
  const host::Pixels& dark = game.run(1);
  EXPECT_EQ(dark.at(160, 90), engine::Color::black()) << "no camera, nothing to see";

  game.engine().createObject("Eye").addComponent<engine::Camera>();
  engine::SceneObject& smoke = game.engine().createObject("Smoke");
  smoke.transform().setPosition({0, -1, 8});
  auto& puffs = smoke.addComponent<engine::ParticleSystem>();
  puffs.look.color = {1, 0.1f, 0.1f, 1};
  puffs.look.size = 1.5f;
  EXPECT_GT(redPixels(game.run(10)), 50);
  puffs.stop();
  EXPECT_EQ(redPixels(game.run(1)), 0);
}

TEST(WorldRenderer, ShowsSolidsFromOutsideOnlyEvenWhenMirrored) {
  // From inside a box the eye sees sky, from outside the box's near face; a mirroring scale
  // changes neither.
  for (float mirror : {1.f, -1.f}) {
    for (bool inside : {true, false}) {
      OffscreenGame game(160, 90);
      engine::SceneObject& eye = game.engine().createObject("Eye");
      eye.addComponent<engine::Camera>().background = {0, 0, 1, 1};
      engine::SceneObject& box = game.engine().createObject("Box");
      box.transform().setPosition({0, 0, inside ? 0.f : 20.f});
      box.transform().setLocalScale({mirror, 1, 1});
      auto& solid = box.addComponent<RenderShape>();
      solid.size = {10, 10, 10};
      solid.color = engine::Color::red();
      engine::Color middle = game.run(1).at(80, 45);
      EXPECT_EQ(middle.r > 0.3f && middle.b < 0.3f, !inside)
          << (inside ? "inside" : "outside") << ", mirror " << mirror << ": " << middle.r << " "
          << middle.g << " " << middle.b;
    }
  }
}

}  // namespace
