/*
 * Checks that the welcome bonus is offered at a save's first menu start, judged by the stored
 * session count, and that claiming it pays 500 once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "game/frontend/MenuTestScene.h"
#include "game/frontend/WelcomeBonusPopup.h"
#include "game/progress/GameData.h"

using game::GameData;
using menu_test::MenuScene;

namespace {

TEST(WelcomeBonusPopup, ShowsOnlyAtTheSavesFirstMenuStartAndPaysOnce) {
  MenuScene s;
  s.Open();
  ASSERT_EQ(s.t.prefs->getInt("SessionsCount", 0), 1);
  EXPECT_TRUE(s.welcomePopup->activeSelf());

  s.welcome->OnClaimWelcomeBonus();
  EXPECT_EQ(GameData::GetTotalCash(), 500);
  EXPECT_FALSE(s.welcomePopup->activeSelf());
  s.t.run(3);
  EXPECT_FALSE(s.welcomePopup->activeSelf()) << "decided once per menu start";

  // Each `Open` is a new menu start on the same preferences, so the session count goes past 1 and
  // the popup stays away.
  for (int start = 2; start <= 3; ++start) {
    s.Open();
    EXPECT_FALSE(s.welcomePopup->activeSelf()) << "menu start " << start;
  }
  EXPECT_EQ(GameData::GetTotalCash(), 500);
  EXPECT_EQ(s.Errors(), std::vector<std::string>{});
}

TEST(WelcomeBonusPopup, ANewSaveAfterTheFullResetGetsItAgain) {
  MenuScene s;
  s.Open();
  s.welcome->OnClaimWelcomeBonus();
  s.Open();
  ASSERT_FALSE(s.welcomePopup->activeSelf());

  // Deleting the preferences removes the session count too, so the next start counts as the first
  // again.
  s.t.prefs->deleteAll();
  s.Open();
  EXPECT_TRUE(s.welcomePopup->activeSelf());
}

}  // namespace
