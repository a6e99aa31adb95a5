/*
 * Checks how minimap icons enter and leave the map's item list as their objects are switched off,
 * stripped of their icon or destroyed. Each item sits on a "Minimap" child of a checkpoint, so the
 * tests act on the parent and watch the effect on the child's item. The error case runs the
 * removal from a component's frame callback as well as directly, because the failure surfaces
 * differently in each.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "platform/Minimap.h"
#include "platform/MinimapItem.h"
#include "support/TestEngine.h"

using platform::Minimap;
using platform::MinimapItem;
using testing_support::TestEngine;

namespace {

// Removes the icon of the touched checkpoint's "Minimap" child, as the collision rules do.
struct Remover : engine::Component {
  engine::SceneObject* checkpoint = nullptr;
  void onFrame() override {
    // The pointer is cleared before the call, so a removal that throws is not tried again on the
    // next frame.
    if (auto* c = std::exchange(checkpoint, nullptr))
      MinimapItem::removeIconOf(*c->findChild("Minimap"));
  }
};

struct MinimapItemTest : ::testing::Test {
  TestEngine t;
  Minimap& map = t.engine.createObject("Map").addComponent<Minimap>();

  MinimapItem& checkpoint(const char* name) {
    engine::SceneObject& c = t.engine.createObject(name);
    MinimapItem& item = c.createChild("Minimap").addComponent<MinimapItem>();
    item.icon = "checkpoint";
    return item;
  }
  std::vector<MinimapItem*> shown() const { return map.items(); }
};

TEST_F(MinimapItemTest, AnIconShowsWhileItsObjectIsActiveAndGoesAtOnceWhenRemoved) {
  MinimapItem& first = checkpoint("Checkpoint1");
  MinimapItem& second = checkpoint("Checkpoint2");
  EXPECT_EQ(shown(), (std::vector<MinimapItem*>{&first, &second}));

  // Switching off the parent is enough: the item's own object is not touched, yet its icon leaves
  // the list.
  second.object().parent()->setActive(false);
  EXPECT_EQ(shown(), std::vector<MinimapItem*>{&first});
  second.object().parent()->setActive(true);
  EXPECT_EQ(shown(), (std::vector<MinimapItem*>{&first, &second}));

  // Removal takes effect within the call, not at the next frame.
  MinimapItem::removeIconOf(first.object());
  EXPECT_EQ(shown(), std::vector<MinimapItem*>{&second});
  EXPECT_TRUE(first.iconRemoved());
  EXPECT_FALSE(first.iconShown());
  // and for good: switching the checkpoint off and on does not bring it back.
  first.object().parent()->setActive(false);
  first.object().parent()->setActive(true);
  EXPECT_EQ(shown(), std::vector<MinimapItem*>{&second});

  // A destroyed item leaves the map.
  t.engine.destroy(*second.object().parent());
  // A frame runs after destroy() before the list is checked, unlike icon removal, which is checked
  // at once.
  t.run(1);
  EXPECT_TRUE(shown().empty());
}

TEST_F(MinimapItemTest, RemovingFromAnObjectWithoutAnItemIsAContentErrorNamingIt) {
  engine::SceneObject& plain = t.engine.createObject("Checkpoint3");
  plain.createChild("Minimap");
  Remover& remover = t.engine.createObject("Rules").addComponent<Remover>();
  t.run(1);
  remover.checkpoint = &plain;
  t.run(1);
  // Thrown inside onFrame, the error does not escape run(); it ends up in the log behind the
  // component, object and callback names. The direct call below lets the exception through to its
  // caller.
  EXPECT_TRUE(t.logSink->contains(engine::LogLevel::Error,
                                  "Remover on Rules: onFrame: Checkpoint3/Minimap has no "
                                  "MinimapItem"));
  EXPECT_THROW(MinimapItem::removeIconOf(plain), engine::ContentError);
}

}  // namespace
