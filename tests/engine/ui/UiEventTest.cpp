/*
 * Checks how a widget's event runs its listeners: in the order they were added, with one that
 * throws logged as an error while the rest go on, with listeners that add or remove others during
 * a run, and with listeners bound to a component that is destroyed later. Listeners append words
 * to one shared list, so a single comparison shows both which of them ran and in what order.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiEvent.h"
#include "support/TestEngine.h"

using engine::LogLevel;
using testing_support::TestEngine;

namespace {

struct Listener : engine::Component {
  std::vector<std::string>* heard = nullptr;
  void OnPressed() { heard->push_back("pressed"); }
  // Scaled by ten and cut to a whole number, so 0.5 is heard as "value 5" and no long float text
  // has to match.
  void OnValue(float v) { heard->push_back("value " + std::to_string(static_cast<int>(v * 10))); }
};

struct UiEventTest : ::testing::Test {
  TestEngine t;
  // Members are initialised in the order they are declared: the engine makes this object, and this
  // object then makes the button.
  engine::SceneObject& pause = t.engine.createObject("Canvas").createChild("Pause");
  engine::Button& button = pause.addComponent<engine::Button>();
  std::vector<std::string> heard;
};

TEST_F(UiEventTest, ListenersRunInOrderAndOneThatThrowsIsLoggedWhileTheOthersRun) {
  button.onClick.addListener([&] { heard.push_back("first"); });
  button.onClick.addListener([&] { throw std::runtime_error("the pause panel is missing"); });
  button.onClick.addListener([&] { heard.push_back("third"); });

  EXPECT_TRUE(button.click());

  EXPECT_EQ(heard, (std::vector<std::string>{"first", "third"}));
  auto errors = t.logSink->texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Button on Canvas/Pause: onClick: the pause panel is missing");
}

TEST_F(UiEventTest, ChangesMadeByARunningListenerTakeEffectSafely) {
  // Captured by reference, because the first listener is added before the id of "b" is known; by
  // the time a click runs it, the id is filled in.
  engine::ListenerId second = 0;
  bool added = false;
  button.onClick.addListener([&] {
    heard.push_back("a");
    button.onClick.removeListener(second);
    // std::exchange gives back the old flag, so "c" is added by the first click only; otherwise
    // each click would add one more.
    if (!std::exchange(added, true)) button.onClick.addListener([&] { heard.push_back("c"); });
  });
  second = button.onClick.addListener([&] { heard.push_back("b"); });

  button.click();
  EXPECT_EQ(heard, (std::vector<std::string>{"a"}));  // b is gone at once, c waits
  button.click();
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "a", "c"}));
  EXPECT_FALSE(button.onClick.removeListener(second));

  // A listener that clears the event, itself included, finishes its run unharmed.
  button.onClick.addListener([&] {
    button.onClick.removeAllListeners();
    heard.push_back("cleared");
  });
  heard.clear();
  button.click();
  // The clearing listener was added last, so "a" and "c" run before it; its own push_back comes
  // after the removal and still has to work.
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "c", "cleared"}));
  EXPECT_EQ(button.onClick.listenerCount(), 0u);
}

TEST_F(UiEventTest, BoundOperationsReceiveTheValueOrNothingAndFailCleanlyOnceTheirTargetIsGone) {
  auto& slider = pause.addComponent<engine::Slider>();
  auto& target = t.engine.createObject("HUD").addComponent<Listener>();
  target.heard = &heard;
  slider.onValueChanged.addListener(target, &Listener::OnValue);
  slider.onValueChanged.addListener(target, &Listener::OnPressed);
  slider.onValueChanged.addListener(target,
                                    [](Listener& l, float) { l.heard->push_back("lambda"); });
  slider.onValueChanged.addListener([&] { heard.push_back("plain"); });

  slider.setValue(0.5f);
  EXPECT_EQ(heard, (std::vector<std::string>{"value 5", "pressed", "lambda", "plain"}));

  t.engine.destroy(target.object());
  t.run(1);
  heard.clear();
  slider.setValue(1.f);
  EXPECT_EQ(heard, std::vector<std::string>{"plain"});
  auto errors = t.logSink->texts(LogLevel::Error);
  // One error for each of the three bound listeners; the plain lambda names no target and goes on
  // running.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0],
            "Slider on Canvas/Pause: onValueChanged: a listener calls Listener on HUD, which was "
            "destroyed");
}

}  // namespace
