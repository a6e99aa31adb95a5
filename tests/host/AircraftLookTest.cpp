#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/game/GameScene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/RenderShape.h"
#include "engine/ui/Button.h"
#include "game/flight/GUIManager.h"
#include "host/OffscreenGame.h"

namespace {

using host_test::OffscreenGame;

// The tyres of the flying aircraft, where they hang with the gear down.
std::vector<engine::SceneObject*> tyresOf(engine::SceneObject& aircraft) {
  std::vector<engine::SceneObject*> out;
  engine::SceneObject* legs = aircraft.find("LandingGear/Legs");
  EXPECT_NE(legs, nullptr);
  for (size_t i = 0; legs && i < legs->childCount(); ++i)
    if (legs->child(i).getComponent<engine::RenderShape>()) out.push_back(&legs->child(i));
  return out;
}

TEST(AircraftLook, RaisingTheGearTakesTheWheelsOutOfSight) {
  OffscreenGame game(640, 360);
  game.startMission(0);
  game.run(2);  // the level set-up has put the aircraft on its runway
  // The first mission opens on its controls lesson, drawn over the aircraft.
  game.game().hud.hud->TutorialPanel->setActive(false);
  // Held still high over the airfield, where a raised gear is no crash.
  engine::SceneObject& aircraft = *game.game().aircraft;
  auto& body = *aircraft.getComponent<engine::RigidBody>();
  body.setKinematic(true);
  body.setPosition({0, 300, 0});
  game.run(3);

  std::vector<engine::SceneObject*> tyres = tyresOf(aircraft);
  ASSERT_EQ(tyres.size(), 3u) << "a tyre for each wheel of the Trainer";
  engine::Color rubber = tyres[0]->getComponent<engine::RenderShape>()->color;
  std::vector<engine::Vector3> where;
  int seen = 0;
  for (engine::SceneObject* tyre : tyres) {
    where.push_back(tyre->transform().position());
    if (game.shows(where.back(), rubber)) ++seen;
  }
  EXPECT_GE(seen, 2) << "the main wheels show from behind with the gear down";

  ASSERT_TRUE(game.game().hud.gearButton->click());
  game.run(90);
  for (size_t i = 0; i < where.size(); ++i)
    EXPECT_FALSE(game.shows(where[i], rubber)) << "no tyre where tyre " << i << " hung";
}

}  // namespace
