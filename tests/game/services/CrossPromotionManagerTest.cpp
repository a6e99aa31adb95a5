/*
 * Checks how a promoted game is drawn at random from a list, when a draw is repeated and which
 * link a press opens. An entry is accepted if it is marked to be shown, has a link and is not the
 * running game; after a rejected draw the next one follows a tenth of a real second later. The
 * card is drawn from start-up on, the entrance picture only after whatsNewButton. The tests fill
 * the lists through Promotion, let frames run and then read the label, the pictures and the links.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/services/CrossPromotionManager.h"
#include "support/TestEngine.h"

using game::CrossProm;
using game::CrossPromotionManager;
using game::EntraceAd;
using testing_support::TestEngine;

namespace {

// Names, pictures and links differ between iOS and Android so that a test sees which set was used:
// "Harbour Hop" must give the picture "Harbour Hop_android". With the default arguments, a card
// that has a link is acceptable.
CrossProm Card(std::string name, std::string link, bool show = true, bool current = false) {
  return {.gameName_iOS = name + " (iOS)",
          .gameName_Android = name,
          .gameImage_iOS = {name + "_ios"},
          .gameImage_Android = {name + "_android"},
          .game_iOS_Link = "https://apps.example/" + name,
          .game_Android_Link = std::move(link),
          .ShowThisAd = show,
          .currentGame = current};
}

// The texture carries the entry's name, which is how a test recognises the picture that was drawn.
EntraceAd Entrance(std::string name, std::string link, bool show = true, bool current = false) {
  auto picture = std::make_shared<engine::Texture>(engine::Texture{.name = name, .width = 4});
  return {.gameName = name,
          .gameImage = std::move(picture),
          .game_iOS_Link = "https://apps.example/" + name,
          .game_Android_Link = std::move(link),
          .ShowThisAd = show,
          .currentGame = current};
}

// The menu's promotion card and entrance picture, with the entries a test gives.
struct Promotion {
  // Fills the manager's lists and targets before any frame runs, because the first draw comes with
  // start-up. The fixed default seed makes the draws the same on every run.
  explicit Promotion(std::vector<CrossProm> cards, std::vector<EntraceAd> entrances = {},
                     uint64_t seed = 0x5eed)
      : t({.seed = seed}) {
    auto& root = t.engine.createObject("CrossPromotion");
    label = &root.createChild("Name").addComponent<engine::Text>();
    image = &root.createChild("Picture").addComponent<engine::Image>(engine::Sprite{"Placeholder"});
    entrance = &root.createChild("Entrance").addComponent<engine::RawImage>();
    manager = &root.addComponent<CrossPromotionManager>();
    manager->CP = std::move(cards);
    manager->EA = std::move(entrances);
    manager->GameNameText = label;
    manager->GameImage = image;
    manager->EAGameImage = entrance;
  }

  // Owns the scene; the pointers below are borrowed from it and are valid only as long as it
  // lives.
  TestEngine t;
  engine::Text* label = nullptr;
  engine::Image* image = nullptr;
  engine::RawImage* entrance = nullptr;
  CrossPromotionManager* manager = nullptr;
};

// Only the third entry may be shown: the others are this game, without a link, or hidden.
std::vector<CrossProm> OnlyThirdAcceptable() {
  // Each of the other entries breaks exactly one rule, so dropping any single rule would let a
  // wrong card through.
  return {Card("Meadow Racer", "https://play.example/meadow", true, true), Card("Pond Skipper", ""),
          Card("Harbour Hop", "https://play.example/harbour"),
          Card("Hidden Valley", "https://play.example/hidden", false)};
}

TEST(CrossPromotionManager, RetriesEveryTenthOfARealSecondUntilAnAcceptableCardComesUp) {
  double longestWait = 0;
  // One entry in four is acceptable, so a single seed might hit it on the first draw and never
  // reach a retry.
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE(seed);
    Promotion p(OnlyThirdAcceptable(), {}, seed);
    engine::time().setTimeScale(0);  // the draws run on real time
    p.t.run(1);                      // start-up: first draw
    p.t.runFor(0.09);
    EXPECT_EQ(p.image->sprite().name, "Placeholder") << "no entry is taken before 0.1 s";
    double waited = 0.09;
    // The limit of 30 s ends the loop even if no card is ever accepted; the checks below then
    // fail.
    while (p.manager->GameLink.empty() && waited < 30) {
      p.t.run(1);
      waited += 1.0 / 60;
      EXPECT_TRUE(p.label->text().empty() || p.label->text() == "Harbour Hop")
          << "label shows a rejected entry: " << p.label->text();
    }
    EXPECT_EQ(p.manager->GameLink, "https://play.example/harbour");
    EXPECT_EQ(p.manager->GameName, "Harbour Hop");
    EXPECT_EQ(p.label->text(), "Harbour Hop");
    EXPECT_EQ(p.image->sprite().name, "Harbour Hop_android");
    longestWait = std::max(longestWait, waited);
  }
  // A first draw that succeeds is taken at about 0.1 s and a second at about 0.2 s, so 0.15
  // separates the two.
  EXPECT_GT(longestWait, 0.15) << "some seed must have needed a retry";
}

TEST(CrossPromotionManager, NeverShowsThisGameItselfEvenAsTheOnlyLinkedEntry) {
  // Neither entry can be accepted, one being the running game and the other having no link, so the
  // draws go on for the whole 3 s without a selection.
  Promotion p({Card("Fernhollow Flight", "https://play.example/flight", true, true),
               Card("Pond Skipper", "")});
  p.label->setText("House ads");
  p.t.runFor(3);
  EXPECT_TRUE(p.manager->GameLink.empty());
  EXPECT_TRUE(p.manager->GameName.empty());
  EXPECT_EQ(p.image->sprite().name, "Placeholder");
  // A rejected draw of an entry without a link writes the (still empty) name over the label.
  EXPECT_EQ(p.label->text(), "");
  p.manager->openLink();
  EXPECT_EQ(engine::device().openedUrls(), std::vector<std::string>{""});
}

TEST(CrossPromotionManager, ARefreshDrawsAgainAndTheLastAcceptedEntryWins) {
  Promotion p({Card("Harbour Hop", "https://play.example/harbour")});
  p.t.runFor(0.5);
  ASSERT_EQ(p.manager->GameName, "Harbour Hop");
  // The refresh must draw from the list as it is now, not from the one seen at start-up.
  p.manager->CP = {Card("Pond Skipper", "https://play.example/pond")};
  p.manager->RefreshCrossPromotionAd();
  // Two refreshes in a row leave two draws pending. The list has one entry, so the result is the
  // same whichever of them finishes last.
  p.manager->RefreshCrossPromotionAd();
  p.t.runFor(0.5);
  EXPECT_EQ(p.manager->GameName, "Pond Skipper");
  EXPECT_EQ(p.label->text(), "Pond Skipper");
  p.manager->openLink();
  EXPECT_EQ(engine::device().openedUrls(), std::vector<std::string>{"https://play.example/pond"});
}

TEST(CrossPromotionManager, EntrancePictureIsDrawnOnlyOnRequestFromAcceptableEntries) {
  Promotion p({}, {Entrance("Meadow Racer", "https://play.example/meadow", true, true),
                   Entrance("Pond Skipper", ""),
                   Entrance("Hidden Valley", "https://play.example/hidden", false),
                   Entrance("Harbour Hop", "https://play.example/harbour")});
  p.t.runFor(1);
  EXPECT_EQ(p.entrance->texture(), nullptr) << "start-up draws only the card";
  p.manager->whatsNewButton();
  // Only one entry in four is acceptable, so the number of draws is open. The loop stops at the
  // first accepted one, or after 1200 frames, which is 20 s at 60 frames a second.
  for (int i = 0; i < 1200 && p.manager->EntranceAdGameUrl.empty(); ++i)
    p.t.run(1);
  EXPECT_EQ(p.manager->EntranceAdGameUrl, "https://play.example/harbour");
  // Must hold before the texture is dereferenced on the next line.
  ASSERT_NE(p.entrance->texture(), nullptr);
  EXPECT_EQ(p.entrance->texture()->name, "Harbour Hop");
  p.manager->openEntranceAdUrl();
  EXPECT_EQ(engine::device().openedUrls(),
            std::vector<std::string>{"https://play.example/harbour"});
}

TEST(CrossPromotionManager, EmptyListsSelectNothing) {
  Promotion p({});
  p.label->setText("House ads");
  p.manager->whatsNewButton();
  p.t.runFor(1);
  // The label keeps its text, whereas a rejected draw could overwrite it: with an empty list no
  // entry is drawn at all.
  EXPECT_EQ(p.label->text(), "House ads");
  EXPECT_EQ(p.image->sprite().name, "Placeholder");
  EXPECT_EQ(p.entrance->texture(), nullptr);
  EXPECT_TRUE(p.t.logSink->lines().empty());
}

}  // namespace
