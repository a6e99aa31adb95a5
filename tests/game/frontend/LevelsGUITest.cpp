/*
 * Builds a mission-selection panel inside a test engine, switches it on and off, and reads the
 * outcome back from the widgets. Unlocks go into the save through `GameData` or directly into the
 * preferences, and the panel picks them up when it opens, at its first start or on `UpdateUI`.
 * Switching the panel on already selects the page and title, while the first start needs a frame,
 * so the tests differ in whether they call `Open` or `setActive(true)` alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/LevelsGUI.h"
#include "game/missions/MissionData.h"
#include "game/progress/GameData.h"
#include "support/TestEngine.h"

using game::GameData;
using game::LevelsGUI;
using game::MissionData;
using testing_support::TestEngine;

namespace {

constexpr int kPages = 4;

/// The mission selection as the menu scene holds it: four pages of four mission buttons (each a
/// button and an image with its lock overlay and reward label), a page dot per page, the rank
/// title, the background and the garage. The panel starts switched off.
struct SelectionScene {
  // Creates the objects that the raw pointers below refer to; the pointers own nothing.
  TestEngine t;
  LevelsGUI* levels = nullptr;
  engine::SceneObject* panel = nullptr;
  engine::SceneObject* bg = nullptr;
  engine::SceneObject* garage = nullptr;
  engine::Text* header = nullptr;
  std::vector<engine::SceneObject*> pages, dots, locks;
  std::vector<engine::Button*> buttons;
  std::vector<engine::Image*> images;
  std::vector<engine::Text*> prices;

  SelectionScene() {
    auto& canvas = t.engine.createObject("Canvas");
    panel = &canvas.createChild("Levels");
    // Off before `LevelsGUI` is added, so activation happens in the test, after the references
    // below are filled in.
    panel->setActive(false);
    bg = &t.engine.createObject("LevelsBG");
    bg->setActive(false);
    garage = &canvas.createChild("Hangar");
    garage->setActive(false);
    header = &panel->createChild("Header").addComponent<engine::Text>();

    levels = &panel->addComponent<LevelsGUI>();
    for (int p = 0; p < kPages; ++p) {
      auto& page = panel->createChild("Page" + std::to_string(p));
      pages.push_back(&page);
      levels->MissionPages.add(page);
      auto& dot = panel->createChild("Dot" + std::to_string(p));
      dots.push_back(&dot);
      levels->MissionPageIndicator.add(dot);
      // Page p takes missions 4p to 4p + 3, so page 2 holds 8 to 11. Appending in this order makes
      // a mission's number its index in the button, image, lock and price lists alike.
      for (int m = p * 4; m < p * 4 + 4; ++m) {
        auto& button = page.createChild("Mission" + std::to_string(m));
        buttons.push_back(&button.addComponent<engine::Button>());
        images.push_back(&button.addComponent<engine::Image>());
        levels->MissionButtons.add(button);
        auto& lock = button.createChild("Lock");
        locks.push_back(&lock);
        levels->MissionLocks.add(lock);
        auto& price = button.createChild("Price").addComponent<engine::Text>();
        prices.push_back(&price);
        levels->MissionPrice.add(price);
      }
    }
    levels->PageHeaderText = header;
    levels->BG = bg;
    levels->HangarHUD = garage;
  }

  /// Switches the panel on and runs a frame, so its first start has happened.
  void Open() {
    panel->setActive(true);
    t.run(1);
  }
  void Close() { panel->setActive(false); }

  /// The one page shown, checking that its dot alone is lit; -1 when that does not hold.
  int ShownPage() const {
    int shown = -1;
    for (int p = 0; p < kPages; ++p) {
      const auto i = static_cast<size_t>(p);
      if (pages[i]->activeSelf() != dots[i]->activeSelf()) return -1;
      if (pages[i]->activeSelf()) {
        // A second active page also gives -1, and with no page active the initial -1 is returned.
        if (shown != -1) return -1;
        shown = p;
      }
    }
    return shown;
  }
  /// Whether mission `m` is playable on screen, checking that button, image and lock agree.
  bool Playable(int m) const {
    const auto i = static_cast<size_t>(m);
    // Expectations are used because a fatal assertion needs a function returning void; a mismatch
    // is reported and the button's state is still returned.
    EXPECT_EQ(buttons[i]->interactable(), images[i]->raycastTarget()) << "mission " << m;
    EXPECT_EQ(buttons[i]->interactable(), !locks[i]->activeSelf()) << "mission " << m;
    return buttons[i]->interactable();
  }
  std::vector<std::string> Errors() const { return t.logSink->texts(engine::LogLevel::Error); }
};

TEST(LevelsGUI, AFreshSaveOpensOnPageZeroAndTheFirstStartUnlocksMissionZero) {
  SelectionScene s;
  // No frame runs yet, which separates what activation does from what the first start does.
  s.panel->setActive(true);
  EXPECT_EQ(LevelsGUI::Agent.get(), s.levels);
  EXPECT_EQ(s.ShownPage(), 0);
  EXPECT_EQ(s.header->text(), "Newbie");
  for (int m = 0; m < MissionData::kMissionCount; ++m)
    EXPECT_FALSE(s.Playable(m)) << "before the first start, mission " << m;

  s.t.run(1);
  EXPECT_EQ(GameData::GetMissionUnlocked(0), 1);
  EXPECT_TRUE(s.Playable(0));
  for (int m = 1; m < MissionData::kMissionCount; ++m)
    EXPECT_FALSE(s.Playable(m)) << "mission " << m;
  EXPECT_EQ(s.Errors(), std::vector<std::string>{});
}

TEST(LevelsGUI, OpensOnThePageOfTheLastUnlockedMission) {
  struct Case {
    int unlocked;  // missions 0 .. unlocked-1 are unlocked
    int page;
    const char* title;
  };
  // The page is the last unlocked mission divided by four: with 4 unlocked that is 3 / 4 = 0, with
  // 5 it is 4 / 4 = 1. The counts sit on both sides of each page boundary, and 0 covers an empty
  // save.
  const Case cases[] = {
      {0, 0, "Newbie"},   {1, 0, "Newbie"},    {4, 0, "Newbie"},
      {5, 1, "Rookie"},   {8, 1, "Rookie"},    {9, 2, "Skilled"},
      {12, 2, "Skilled"}, {13, 3, "Seasoned"}, {16, 3, "Seasoned"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unlocked);
    SelectionScene s;
    for (int m = 0; m < c.unlocked; ++m)
      GameData::SetMissionUnlocked(m);
    // The page is read before any frame, so the first start has not yet unlocked mission 0 and the
    // case with nothing unlocked really is empty.
    s.panel->setActive(true);
    EXPECT_EQ(s.levels->MissionPageIndex, c.page);
    EXPECT_EQ(s.ShownPage(), c.page);
    EXPECT_EQ(s.header->text(), c.title);
  }
}

TEST(LevelsGUI, AValueOtherThanOneCountsAsReachedButStaysLocked) {
  SelectionScene s;
  for (int m = 0; m < 5; ++m)
    GameData::SetMissionUnlocked(m);
  // Written straight to the preferences because `SetMissionUnlocked` stores 1. Mission 5 then
  // counts as the last one reached, 5 / 4 = 1, yet its button needs exactly 1 to become playable.
  s.t.prefs->setInt("Mission_5", 2);
  s.Open();
  EXPECT_EQ(s.ShownPage(), 1) << "the first 0 is mission 6";
  EXPECT_TRUE(s.Playable(4));
  EXPECT_FALSE(s.Playable(5));
  EXPECT_FALSE(s.Playable(6));
}

TEST(LevelsGUI, EveryOpeningReturnsToTheFurthestPageAndClearsTheBonus) {
  SelectionScene s;
  for (int m = 0; m < 9; ++m)
    GameData::SetMissionUnlocked(m);
  s.Open();
  ASSERT_EQ(s.ShownPage(), 2);
  EXPECT_TRUE(s.bg->activeSelf());

  // Moves from page 2 to page 3, so that finding page 2 after reopening proves the page was chosen
  // again and not remembered.
  s.levels->NextMissionPage();
  // Set while the panel is open, because opening is what clears it; closing must leave it alone.
  MissionData::BonusClaimed = true;
  s.Close();
  EXPECT_FALSE(s.bg->activeSelf());
  EXPECT_TRUE(MissionData::BonusClaimed) << "a bonus claimed here carries to the flight";

  // Mission 9 is still on page 2 (9 / 4 = 2), so the page stays put, while its button shows that a
  // later opening also refreshes the locks.
  GameData::SetMissionUnlocked(9);
  s.Open();
  EXPECT_EQ(s.ShownPage(), 2);
  EXPECT_FALSE(MissionData::BonusClaimed);
  EXPECT_TRUE(s.bg->activeSelf());
  EXPECT_TRUE(s.Playable(9));
}

TEST(LevelsGUI, PagesWrapAtBothEnds) {
  SelectionScene s;
  s.Open();
  ASSERT_EQ(s.ShownPage(), 0);
  // The path is 0, 3, 2, 3, 0: it crosses the wrap once in each direction, with an ordinary step
  // each way in between.
  s.levels->PreviousMissionPage();
  EXPECT_EQ(s.ShownPage(), 3);
  EXPECT_EQ(s.header->text(), "Seasoned");
  s.levels->PreviousMissionPage();
  EXPECT_EQ(s.ShownPage(), 2);
  s.levels->NextMissionPage();
  EXPECT_EQ(s.ShownPage(), 3);
  s.levels->NextMissionPage();
  EXPECT_EQ(s.ShownPage(), 0);
  EXPECT_EQ(s.header->text(), "Newbie");
}

TEST(LevelsGUI, RewardLabelsShowTheCataloguesRewards) {
  SelectionScene s;
  s.Open();
  // The literal pins the label's format and the first reward; the loop then compares all sixteen
  // labels with the table.
  EXPECT_EQ(s.prices[0]->text(), "REWARD 1000$");
  for (size_t m = 0; m < s.prices.size(); ++m)
    EXPECT_EQ(s.prices[m]->text(), "REWARD " + std::to_string(MissionData::MissionReward[m]) + "$");
}

TEST(LevelsGUI, UpdateUIAppliesUnlocksMadeWhileOpen) {
  SelectionScene s;
  s.Open();
  GameData::SetMissionUnlocked(1);
  // Saving an unlock does not touch the buttons by itself; they keep their old state until
  // `UpdateUI` reads the save again.
  EXPECT_FALSE(s.Playable(1));
  s.levels->UpdateUI();
  EXPECT_TRUE(s.Playable(1));
}

}  // namespace
