/*
 * Puts a button under a panel, changes one condition per case and checks whether a click goes
 * through. The return value of click and the listener's count have to agree in each case.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/Button.h"
#include "support/TestEngine.h"

using testing_support::TestEngine;

namespace {

TEST(Button, ClicksOnlyWhenActiveInTheHierarchyEnabledAndInteractable) {
  struct Case {
    const char* name;
    std::function<void(engine::SceneObject& panel, engine::SceneObject& object, engine::Button&)>
        arrange;
    bool clicks;
  };
  const Case cases[] = {
      {"pressable", [](auto&, auto&, auto&) {}, true},
      {"object switched off", [](auto&, auto& o, auto&) { o.setActive(false); }, false},
      {"panel above switched off", [](auto& p, auto&, auto&) { p.setActive(false); }, false},
      {"component disabled", [](auto&, auto&, auto& b) { b.setEnabled(false); }, false},
      {"not interactable", [](auto&, auto&, auto& b) { b.setInteractable(false); }, false},
      {"switched off and on again",
       [](auto& p, auto&, auto&) {
         // Switching the panel off must leave no lasting trace in the button below it.
         p.setActive(false);
         p.setActive(true);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine for each case keeps switched-off objects out of the next one.
    TestEngine t;
    auto& panel = t.engine.createObject("Panel");
    auto& object = panel.createChild("Home");
    auto& button = object.addComponent<engine::Button>();
    int clicks = 0;
    button.onClick.addListener([&] { ++clicks; });
    c.arrange(panel, object, button);

    EXPECT_EQ(button.click(), c.clicks);
    // A refused click must not reach the listener, and an accepted one reaches it once.
    EXPECT_EQ(clicks, c.clicks ? 1 : 0);
  }
}

}  // namespace
