/*
 * Checks the rating prompt from star tap to outcome, with the game clock stopped so that its
 * delays must run on real time. Tapping a star lights that many stars and makes the submit button
 * pressable. Submitting waits 0.1 s, then either opens the store page and closes the panel, or
 * shows the thanks panel for 2 s and closes both. Each test builds its own Prompt and reads panel
 * states and opened addresses.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/ui/Button.h"
#include "game/services/RateManager.h"
#include "support/TestEngine.h"

using game::RateManager;
using testing_support::TestEngine;

namespace {

// The rate panel with five star images and a submit button wired to the manager, the
// review-submitted panel hidden, and the game clock stopped as the pause menu stops it.
struct Prompt {
  Prompt() {
    // Switched on once wired, as a scene build creates its components after setting them up.
    auto& menu = t.engine.createObject("Menu");
    menu.setActive(false);
    rate = &menu.createChild("RatePopup");
    thanks = &menu.createChild("FakeSubmissionPopup");
    thanks->setActive(false);
    for (int i = 0; i < 5; ++i)
      stars.push_back(&rate->createChild("Star" + std::to_string(i + 1)));
    button = &rate->createChild("Rate").addComponent<engine::Button>();
    manager = &menu.addComponent<RateManager>();
    manager->RatePopup = rate;
    manager->FakeSubmissionPopup = thanks;
    manager->RateButton = button;
    // Order matters: a rating of n lights the first n entries of this list.
    for (auto* star : stars)
      manager->mRateStars.add(star);
    button->onClick.addListener(*manager, &RateManager::OnRateSubmit);
    menu.setActive(true);
    t.run(1);
    // Stopped only after the first frame has run; from here a delay counted in game time would
    // never finish.
    engine::time().setTimeScale(0);
  }
  // One flag per star in creation order, so a rating of 2 reads true, true, false, false, false.
  std::vector<bool> Lit() const {
    std::vector<bool> lit;
    for (auto* star : stars)
      lit.push_back(star->activeSelf());
    return lit;
  }

  // The pointers below refer to objects created through this engine, so it is declared first and
  // destroyed last.
  TestEngine t;
  engine::SceneObject* rate = nullptr;
  engine::SceneObject* thanks = nullptr;
  std::vector<engine::SceneObject*> stars;
  engine::Button* button = nullptr;
  RateManager* manager = nullptr;
};

TEST(RateManager, TheRateButtonCannotBePressedBeforeAStarIsTapped) {
  Prompt p;
  EXPECT_FALSE(p.button->click());
  // Well past the 0.1 s submit delay, so a press that got through would have had time to act.
  p.t.runFor(1);
  EXPECT_TRUE(p.rate->activeSelf());
  EXPECT_TRUE(engine::device().openedUrls().empty());
  p.manager->OnRateStarTap(5);
  EXPECT_TRUE(p.button->click());
}

TEST(RateManager, LightsExactlyTheChosenNumberOfStars) {
  Prompt p;
  p.manager->OnRateStarTap(5);
  EXPECT_EQ(p.Lit(), (std::vector<bool>{true, true, true, true, true}));
  // Going down from 5 to 2 shows that a tap also switches stars off, here the third to the fifth.
  p.manager->OnRateStarTap(2);
  EXPECT_EQ(p.Lit(), (std::vector<bool>{true, true, false, false, false}));
  EXPECT_EQ(p.manager->Rating(), 2);
}

TEST(RateManager, HighRatingsGoToTheStorePageAndLowOnesStayInTheGame) {
  struct Case {
    int stars;
    bool toStore;
  };
  // 3 and 4 sit on either side of the boundary between staying in the game and going to the store.
  for (const Case& c : {Case{1, false}, Case{3, false}, Case{4, true}, Case{5, true}}) {
    SCOPED_TRACE(c.stars);
    Prompt p;
    p.manager->OnRateStarTap(c.stars);
    ASSERT_TRUE(p.button->click());
    p.t.runFor(0.05);
    EXPECT_TRUE(p.rate->activeSelf()) << "nothing happens before 0.1 s";
    EXPECT_FALSE(p.thanks->activeSelf());
    p.t.runFor(0.1);
    if (c.toStore) {
      EXPECT_FALSE(p.rate->activeSelf());
      EXPECT_FALSE(p.thanks->activeSelf());
      EXPECT_EQ(engine::device().openedUrls(), std::vector<std::string>{p.manager->StorePageUrl});
      continue;
    }
    EXPECT_TRUE(p.thanks->activeSelf());
    EXPECT_TRUE(p.rate->activeSelf());
    // The thanks panel opens about 0.1 s after the click. The clock stood at 0.15 s, so this
    // reaches 2.05 s, just short of the closing time near 2.1 s; the next 0.1 s passes it.
    p.t.runFor(1.9);
    EXPECT_TRUE(p.thanks->activeSelf()) << "the thanks panel stays 2 s";
    p.t.runFor(0.1);
    EXPECT_FALSE(p.thanks->activeSelf());
    EXPECT_FALSE(p.rate->activeSelf());
    EXPECT_TRUE(engine::device().openedUrls().empty());
  }
}

TEST(RateManager, FakeReviewSubmissionClosesBothPanelsAfterTwoRealSeconds) {
  Prompt p;
  // Called directly, without a submit. The thanks panel stays hidden throughout, since showing it
  // belongs to the submit path and this call only waits and closes.
  p.manager->OnFakeReviewSubmission();
  p.t.runFor(1.9);
  EXPECT_TRUE(p.rate->activeSelf());
  EXPECT_FALSE(p.thanks->activeSelf());
  p.t.runFor(0.2);
  EXPECT_FALSE(p.rate->activeSelf());
  EXPECT_FALSE(p.thanks->activeSelf());
  EXPECT_TRUE(engine::device().openedUrls().empty());
}

TEST(RateManager, ReopeningThePanelKeepsTheLastChoiceAndAPressableButton) {
  Prompt p;
  p.manager->OnRateStarTap(3);
  p.manager->OnFakeReviewSubmission();
  p.t.runFor(2.1);
  ASSERT_FALSE(p.rate->activeSelf());
  // Shown again with no new tap: the lit stars and the pressable button must survive the panel
  // being closed, so nothing may reset them on reopening.
  p.rate->setActive(true);
  EXPECT_EQ(p.Lit(), (std::vector<bool>{true, true, true, false, false}));
  EXPECT_TRUE(p.button->click());
}

}  // namespace
