/*
 * Checks the house-ad panel: the links and page it starts with, the link each slot opens, and how
 * it closes. Panel builds the scene and runs one frame, so start-up is over when a test begins.
 * The tests then call the button handlers and look at the opened links and at whether the panel
 * object still exists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Device.h"
#include "game/services/CustomAds.h"
#include "support/TestEngine.h"

using game::CustomAds;
using testing_support::TestEngine;

namespace {

// The house-ad panel with two pages, both switched off as the scene leaves them.
struct Panel {
  Panel() {
    panel = &t.engine.createObject("HouseAds");
    for (const char* name : {"Page1", "Page2"}) {
      auto& page = panel->createChild(name);
      // Starting with both pages off proves that the first one was switched on by start-up.
      page.setActive(false);
      pages.push_back(&page);
    }
    ads = &panel->addComponent<CustomAds>();
    for (auto* page : pages)
      ads->Customads.add(page);
    ads->URL_C1_And = "https://play.example/meadow";
    ads->URL_C2_And = "https://play.example/pond";
    ads->URL_C3_And = "https://play.example/harbour";
    // Differs from the Android link of the same slot, so taking the wrong platform's link would
    // show in urlC1.
    ads->URL_C1_ios = "https://apps.example/meadow";
    // Start-up copies the links during this frame, so they have to be set above it.
    t.run(1);
    handle = panel;
  }

  TestEngine t;
  engine::SceneObject* panel = nullptr;
  std::vector<engine::SceneObject*> pages;
  CustomAds* ads = nullptr;
  // Reads null once the object is destroyed, which the raw pointer above cannot show.
  engine::Ref<engine::SceneObject> handle;
};

TEST(CustomAds, StartUpTakesTheAndroidLinksAndShowsOnlyTheFirstPage) {
  Panel p;
  EXPECT_EQ(p.ads->urlC1, "https://play.example/meadow");
  EXPECT_EQ(p.ads->urlC2, "https://play.example/pond");
  EXPECT_EQ(p.ads->urlC3, "https://play.example/harbour");
  EXPECT_TRUE(p.pages[0]->activeSelf());
  EXPECT_FALSE(p.pages[1]->activeSelf());
}

TEST(CustomAds, OpensTheLinkOfTheSlotAndNothingForOtherSlots) {
  struct Case {
    int slot;
    std::vector<std::string> opened;
  };
  // Slots count from 0 to 2; 3 and -1 lie just outside on either side.
  for (const Case& c :
       {Case{0, {"https://play.example/meadow"}}, Case{1, {"https://play.example/pond"}},
        Case{2, {"https://play.example/harbour"}}, Case{3, {}}, Case{-1, {}}}) {
    SCOPED_TRACE(c.slot);
    Panel p;
    p.ads->_openUrl(c.slot);
    EXPECT_EQ(engine::device().openedUrls(), c.opened);
    p.t.runFor(1);
    EXPECT_NE(p.handle.get(), nullptr) << "the panel stays";
  }
}

TEST(CustomAds, OfflineTheSlotClosesThePanelThreeTenthsOfASecondLater) {
  Panel p;
  engine::device().setInternetReachability(engine::NetworkReachability::NotReachable);
  p.ads->_openUrl(1);
  EXPECT_TRUE(engine::device().openedUrls().empty());
  // Brackets the delay of 0.3 s: the panel is there at 0.25 s and gone at 0.35 s.
  p.t.runFor(0.25);
  EXPECT_NE(p.handle.get(), nullptr);
  p.t.runFor(0.1);
  EXPECT_EQ(p.handle.get(), nullptr);
}

TEST(CustomAds, CloseRemovesThePanelAfterADelayOfGameTime) {
  Panel p;
  p.ads->closeBtn();
  p.t.runFor(0.25);
  EXPECT_NE(p.handle.get(), nullptr);
  p.t.runFor(0.1);
  EXPECT_EQ(p.handle.get(), nullptr);
}

}  // namespace
