/*
 * Shows a panel twice and follows the spacing of another row, which TextAlignIcon sets to 9 at
 * once and to 10 a second later. The game clock is stopped, so the second has to be real time.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRect.h"
#include "game/ui/TextAlignIcon.h"
#include "support/TestEngine.h"

using game::TextAlignIcon;
using testing_support::TestEngine;

namespace {

TEST(TextAlignIcon, NudgesTheRowSpacingAndSetsItBackAfterOneRealSecond) {
  TestEngine t;
  auto& canvas = t.engine.createObject("Canvas");
  canvas.addComponent<engine::UiCanvas>();
  auto& row = canvas.createChild("X2Text");
  row.addComponent<engine::UiRect>(engine::UiRectSettings{.size = {300, 40}});
  // The starting 4 differs from both 9 and 10, so either value must have been written by the
  // component.
  auto& group = row.addComponent<engine::HorizontalLayoutGroup>(
      engine::HorizontalLayoutSettings{.spacing = 4});
  auto& holder = canvas.createChild("X2Offer");
  holder.setActive(false);
  holder.addComponent<TextAlignIcon>().X2Text = row;
  engine::time().setTimeScale(0);

  // The second turn starts from 10, which proves that the nudge and its timer run again.
  for (int showing = 0; showing < 2; ++showing) {
    holder.setActive(true);
    EXPECT_EQ(group.spacing(), 9);
    t.runFor(0.95);
    EXPECT_EQ(group.spacing(), 9);
    t.runFor(0.1);
    EXPECT_EQ(group.spacing(), 10);
    holder.setActive(false);
  }
  EXPECT_TRUE(t.logSink->lines().empty());
}

}  // namespace
