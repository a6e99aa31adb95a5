#include <gtest/gtest.h>

#include "content/game/GameScene.h"
#include "content/menu/MenuScene.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/HoldButton.h"
#include "engine/ui/JoystickPad.h"
#include "game/flight/ArrowStick.h"
#include "game/flight/Autopilot.h"
#include "game/missions/MissionPath.h"
#include "game/progress/GameData.h"
#include "host/InputBindings.h"
#include "host/KeyPilot.h"
#include "host/OffscreenGame.h"

namespace {

using host_test::KeyPilot;
using host_test::OffscreenGame;

struct Flight {
  int mission;
  int scheme;
};

class KeyPilotFlight : public ::testing::TestWithParam<Flight> {};

bool shown(const engine::SceneObject* o) {
  return o && o->activeInHierarchy();
}

// A player with only a keyboard plays a mission from the main menu, through the mission list
// and the garage, to the result panel; in flight the keys follow the autopilot's advice.
TEST_P(KeyPilotFlight, FromTheMainMenuThroughTheGarageToTheResultPanel) {
  const Flight f = GetParam();
#if defined(__SANITIZE_ADDRESS__)
  // A flight takes minutes under the sanitizers, too close to the test time limit on a busy
  // machine; the bindings' own tests cover the same code there.
  GTEST_SKIP() << "flown in the build without sanitizers";
#endif
  OffscreenGame game(320, 180);
  host::InputBindings bindings(game.window());
  KeyPilot pilot(game);
  game::GameData::SetDefaultControls(f.scheme);
  game::GameData::SetDefaultLayout(0);
  for (int m = 0; m <= f.mission; ++m)
    game::GameData::SetMissionUnlocked(m);
  game.startMenu();
  content::MenuScene& menu = game.menu();

  ASSERT_TRUE(pilot.runUntil([&] { return menu.claimWelcome->isPressable(); }, 600));
  ASSERT_TRUE(pilot.pressByKeys(*menu.claimWelcome)) << pilot.error();
  ASSERT_TRUE(pilot.pressByKeys(*menu.touchToStart)) << pilot.error();
  ASSERT_TRUE(pilot.runUntil([&] { return shown(menu.levelsPanel.get()); }, 120));
  engine::Button& missionButton = *menu.missionButtons.at(static_cast<size_t>(f.mission));
  ASSERT_TRUE(pilot.pressByKeys(missionButton)) << pilot.error();
  ASSERT_TRUE(pilot.runUntil([&] { return menu.summaryPlay->isPressable(); }, 120));
  ASSERT_TRUE(pilot.pressByKeys(*menu.summaryPlay)) << pilot.error();
  ASSERT_TRUE(pilot.runUntil([&] { return menu.choose->isPressable(); }, 120));
  int builds = game.game().builds;
  ASSERT_TRUE(pilot.pressByKeys(*menu.choose)) << pilot.error();
  // The interstitial before the flight plays, and the garage's play follows.
  ASSERT_TRUE(pilot.runUntil([&] { return game.game().builds != builds; }, 60 * 60));
  // Before the flight's first frame: the autopilot only advises, the keys fly.
  game.game().autopilot->advising = true;
  game.run(1);
  if (f.mission == 0) pilot.tap(SDLK_h);  // the controls lesson opens the first mission

  const content::GameHud& hud = game.game().hud;
  bool keysSteered = false;
  for (int frame = 0; frame < 400 * 60; ++frame) {
    if (shown(hud.completedPanel.get()) || shown(hud.failedPanel.get())) break;
    pilot.flyFrame();
    const game::ArrowStick& arrows = *hud.arrows[0];
    keysSteered = keysSteered || arrows.left->held() || arrows.right->held() ||
                  hud.joystickPads[0]->holding();
  }
  EXPECT_TRUE(keysSteered) << "the keys held the HUD's own controls";
  pilot.releaseKeys();
  EXPECT_TRUE(shown(hud.completedPanel.get()))
      << "mission " << f.mission << ", scheme " << f.scheme << ": at checkpoint "
      << game.game().path->index << (shown(hud.failedPanel.get()) ? ", failed" : "");
}

INSTANTIATE_TEST_SUITE_P(Missions, KeyPilotFlight,
                         ::testing::Values(Flight{0, 1}, Flight{1, 1}, Flight{1, 2}),
                         [](const auto& param) {
                           return "Mission" + std::to_string(param.param.mission) + "Scheme" +
                                  std::to_string(param.param.scheme);
                         });

}  // namespace
