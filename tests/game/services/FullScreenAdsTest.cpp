/*
 * Checks that the panel picks one of its two pictures at random each time it is switched on, by
 * counting both over 2000 activations.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/services/FullScreenAds.h"
#include "support/TestEngine.h"

namespace {

TEST(FullScreenAds, ShowsEachOfItsTwoPicturesAboutHalfOfTheTime) {
  testing_support::TestEngine t;
  auto& panel = t.engine.createObject("HouseAd");
  // Kept off until the pictures are assigned, since activation is what picks one.
  panel.setActive(false);
  auto& image = panel.addComponent<engine::Image>();
  auto& ads = panel.addComponent<game::FullScreenAds>();
  ads.EntranceAdImage1 = {"HouseAd1"};
  ads.EntranceAdImage2 = {"HouseAd2"};
  ads.Img = image;

  int first = 0, second = 0;
  constexpr int kShows = 2000;
  for (int i = 0; i < kShows; ++i) {
    panel.setActive(true);
    first += image.sprite().name == "HouseAd1";
    second += image.sprite().name == "HouseAd2";
    panel.setActive(false);
  }
  EXPECT_EQ(first + second, kShows);
  // Allows 200 either way, so 800 to 1200 shows of the first picture pass.
  EXPECT_NEAR(first, kShows / 2, kShows / 10);
}

}  // namespace
