/*
 * Checks that a button stays unpressable for two real seconds after its object is shown, and that
 * a missing button is logged. Delayed stops the game clock, so a wait measured in game time would
 * never end and the presses expected to succeed would fail.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/ui/DelayInteractable.h"
#include "support/TestEngine.h"

using game::DelayInteractable;
using testing_support::TestEngine;

namespace {

// A button with the delay on it, hidden at first, on a stopped game clock: the delay is real
// time.
struct Delayed {
  Delayed() {
    object = &t.engine.createObject("Continue");
    object->setActive(false);
    button = &object->addComponent<engine::Button>();
    object->addComponent<DelayInteractable>();
    engine::time().setTimeScale(0);
  }

  TestEngine t;
  engine::SceneObject* object = nullptr;
  engine::Button* button = nullptr;
};

TEST(DelayInteractable, KeepsTheButtonUnpressableForTwoRealSecondsEachTimeItIsShown) {
  Delayed d;
  d.object->setActive(true);
  // 1.95 and then 2.05 seconds after showing: the pair brackets the two-second wait.
  d.t.runFor(1.95);
  EXPECT_FALSE(d.button->click());
  d.t.runFor(0.1);
  EXPECT_TRUE(d.button->click());
}

TEST(DelayInteractable, ShowingAgainRestartsTheWait) {
  Delayed d;
  d.object->setActive(true);
  d.t.runFor(1);
  d.object->setActive(false);
  EXPECT_FALSE(d.button->interactable());
  d.object->setActive(true);
  // Now 2.5 seconds after the first showing but 1.5 after the second, so a wait left over from the
  // first would already have released the button.
  d.t.runFor(1.5);
  EXPECT_FALSE(d.button->interactable()) << "the first showing's wait must not carry over";
  d.t.runFor(0.45);
  EXPECT_FALSE(d.button->click());
  d.t.runFor(0.1);
  EXPECT_TRUE(d.button->click());
}

TEST(DelayInteractable, WithoutAButtonOnItsObjectItIsAContentError) {
  TestEngine t;
  auto& object = t.engine.createObject("NoButton");
  object.addComponent<DelayInteractable>();
  // No frame has run: the error must be logged as the component is added. The assertion also
  // guards the index below.
  ASSERT_FALSE(t.logSink->lines().empty());
  EXPECT_NE(t.logSink->lines()[0].text.find("no button"), std::string::npos);
}

}  // namespace
