/*
 * Checks the screen that pays 100 once for visiting each social network's page and afterwards only
 * opens the page. A table of pointers to members describes the networks, so the same steps run for
 * all of them. EarnScene wires the buttons while the screen is off; Open() switches it on and runs
 * a frame. Preferences must therefore be written between the two, because the screen decides from
 * the saved strings which button of a pair to show.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Device.h"
#include "game/frontend/EarnController.h"
#include "game/progress/GameData.h"
#include "support/TestEngine.h"

using game::EarnController;
using game::GameData;
using testing_support::TestEngine;

namespace {

using ButtonField = engine::Ref<engine::SceneObject> EarnController::*;
using Operation = void (EarnController::*)();
using LinkField = std::string EarnController::*;

// One network as seen by the tests: active is the button that pays and inactive the one that only
// opens the link, with pay and visit as their handlers. The preference named by key holds "true"
// once the network has paid.
struct Network {
  const char* name;
  const char* key;
  ButtonField active;
  ButtonField inactive;
  Operation pay;
  Operation visit;
  LinkField link;
};

// Each row must name members of a single network. A mixed row would compare one network's button
// with another's payment.
const Network kNetworks[] = {
    {"Facebook", "FacebookLiked", &EarnController::FacebookLikeButton_Active,
     &EarnController::FacebookLikeButton_Inactive, &EarnController::OnFacebookLink_Active,
     &EarnController::OnFacebookLink_Inactive, &EarnController::FacebookLink},
    {"Twitter", "TwitterFollow", &EarnController::TwitterFollowButton_Active,
     &EarnController::TwitterFollowButton_Inactive, &EarnController::OnTwitterLink_Active,
     &EarnController::OnTwitterLink_Inactive, &EarnController::TwitterLink},
    {"YouTube", "YoutubeSubscribe", &EarnController::YoutubeSubscribeButton_Active,
     &EarnController::YoutubeSubscribeButton_Inactive, &EarnController::OnYoutubeLink_Active,
     &EarnController::OnYoutubeLink_Inactive, &EarnController::YoutubeLink},
    {"LinkedIn", "LinkedInFollow", &EarnController::LinkedInFollowButton_Active,
     &EarnController::LinkedInFollowButton_Inactive, &EarnController::OnLinkedInLink_Active,
     &EarnController::OnLinkedInLink_Inactive, &EarnController::LinkedInLink},
    {"Instagram", "InstagramFollow", &EarnController::InstagramFollowButton_Active,
     &EarnController::InstagramFollowButton_Inactive, &EarnController::OnInstagramLink_Active,
     &EarnController::OnInstagram_Inactive, &EarnController::InstagramLink},
};

/// The earn screen, switched off, with each network's active button shown and its inactive
/// one hidden, as the scene sets them up.
struct EarnScene {
  TestEngine t;
  engine::SceneObject* screen = nullptr;
  engine::SceneObject* bg = nullptr;
  EarnController* earn = nullptr;

  EarnScene() {
    screen = &t.engine.createObject("Earn");
    // Off during wiring, so the controller is not shown before its background and buttons are
    // assigned.
    screen->setActive(false);
    bg = &t.engine.createObject("EarnBG");
    bg->setActive(false);
    earn = &screen->addComponent<EarnController>();
    earn->BG = bg;
    for (const Network& n : kNetworks) {
      auto& active = screen->createChild(std::string(n.name) + "Active");
      auto& inactive = screen->createChild(std::string(n.name) + "Inactive");
      inactive.setActive(false);
      earn->*n.active = active;
      earn->*n.inactive = inactive;
    }
  }
  void Open() {
    screen->setActive(true);
    t.run(1);
  }
  /// True when the pay button shows and the link-only one is hidden.
  bool Pays(const Network& n) const {
    const bool active = (earn->*n.active)->activeSelf();
    // The two buttons must always differ. If both or neither are on, this fails with the network's
    // name, while the result still follows the pay button.
    EXPECT_NE(active, (earn->*n.inactive)->activeSelf()) << n.name;
    return active;
  }
};

TEST(EarnController, AFreshSaveOffersEveryNetworkAndTheBackgroundFollowsTheScreen) {
  EarnScene s;
  s.Open();
  EXPECT_EQ(EarnController::Agent.get(), s.earn);
  EXPECT_TRUE(s.bg->activeSelf());
  for (const Network& n : kNetworks)
    EXPECT_TRUE(s.Pays(n)) << n.name;
  // The background must go with the screen at once, as no frame is run before the check.
  s.screen->setActive(false);
  EXPECT_FALSE(s.bg->activeSelf());
}

TEST(EarnController, EachNetworkPaysAHundredOnceAndThenOnlyOpensItsPage) {
  for (const Network& n : kNetworks) {
    SCOPED_TRACE(n.name);
    EarnScene s;
    // Starting from 50 shows that the payment is added to the balance, 50 + 100 = 150, and does
    // not replace it.
    GameData::SetTotalCash(50);
    s.Open();
    (s.earn->*n.pay)();
    EXPECT_EQ(GameData::GetTotalCash(), 150);
    EXPECT_EQ(s.t.prefs->getString(n.key, "?"), "true");
    EXPECT_FALSE(s.Pays(n));
    // Both rows come from the same table, so comparing the key pointers is enough to skip the
    // network just paid.
    for (const Network& other : kNetworks)
      if (other.key != n.key) {
        EXPECT_TRUE(s.Pays(other)) << other.name;
      }

    (s.earn->*n.visit)();
    EXPECT_EQ(GameData::GetTotalCash(), 150);
    // The link appears twice because the paying press opens the page as well as the later visit.
    EXPECT_EQ(engine::device().openedUrls(),
              (std::vector<std::string>{s.earn->*n.link, s.earn->*n.link}));

    // Reopened, and in a new run of the screen, the network stays paid.
    s.screen->setActive(false);
    s.Open();
    EXPECT_FALSE(s.Pays(n));
    // A second scene with its own preferences and the mark written by hand, so reading the mark is
    // tested apart from paying.
    EarnScene fresh;
    fresh.t.prefs->setString(n.key, "true");
    fresh.Open();
    EXPECT_FALSE(fresh.Pays(n));
  }
}

TEST(EarnController, OnlyTheExactLowerCaseTrueCountsAsPaid) {
  // Near misses in case, spacing and wording. The comparison neither trims nor ignores case, so
  // all of them leave the network unpaid.
  for (const char* stored : {"True", "TRUE", " true", "true ", "1", "yes", "false"}) {
    SCOPED_TRACE(stored);
    EarnScene s;
    for (const Network& n : kNetworks)
      s.t.prefs->setString(n.key, stored);
    s.Open();
    for (const Network& n : kNetworks)
      EXPECT_TRUE(s.Pays(n)) << n.name;
  }
}

TEST(EarnController, AllFiveNetworksTogetherPayFiveHundred) {
  EarnScene s;
  s.Open();
  for (const Network& n : kNetworks)
    (s.earn->*n.pay)();
  // Five payments of 100 on an empty balance.
  EXPECT_EQ(GameData::GetTotalCash(), 500);
  for (const Network& n : kNetworks)
    EXPECT_FALSE(s.Pays(n)) << n.name;
  const auto& urls = engine::device().openedUrls();
  // Compares each pair of opened pages once, for five pages 4 + 3 + 2 + 1 = 10 comparisons.
  for (size_t i = 0; i < urls.size(); ++i)
    for (size_t j = i + 1; j < urls.size(); ++j)
      EXPECT_NE(urls[i], urls[j]) << "each network has its own page";
  EXPECT_TRUE(s.t.logSink->texts(engine::LogLevel::Error).empty());
}

}  // namespace
