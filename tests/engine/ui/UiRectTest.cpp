/*
 * Checks where rects land on a canvas of 1000 × 500 units. Anchors, pivot, position, size,
 * rotation and scale go in through the scene's widget method, and the resulting canvas rects,
 * corners and point tests are compared with values worked out by hand. The tests go from single
 * rects to children of placed, turned and scaled parents, and end with a rect on the canvas object
 * itself and one outside a canvas.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/UiRect.h"

using engine::Rect;
using engine::UiRectSettings;
using engine::Vector2;
using ui_test::UiTestScene;

namespace {

void expectNear(Vector2 actual, Vector2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}
void expectNear(Rect actual, Rect expected) {
  expectNear(actual.min, expected.min);
  expectNear(actual.size, expected.size);
}

TEST(UiRect, AnchorsPivotPositionAndSizePlaceTheRectOnTheCanvas) {
  // Where both anchors meet, the corner is anchor × parent size + position - pivot × size: the
  // top-right case gives 1000 - 10 - 200 = 790 across and 500 - 10 - 50 = 440 up. Where they are
  // apart, the size is added to the span between them, so the stretched case is 1000 - 20 = 980
  // wide.
  struct Case {
    const char* name;
    UiRectSettings rect;
    Rect onCanvas;
  };
  const Case cases[] = {
      {"centred by default", {}, {{450, 200}, {100, 100}}},
      {"top-right corner, inset",
       {.anchorMin = {1, 1},
        .anchorMax = {1, 1},
        .pivot = {1, 1},
        .position = {-10, -10},
        .size = {200, 50}},
       {{790, 440}, {200, 50}}},
      {"stretched with a margin",
       {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {-20, -20}},
       {{10, 10}, {980, 480}}},
      {"bottom strip, raised",
       {.anchorMin = {0, 0},
        .anchorMax = {1, 0},
        .pivot = {0.5f, 0},
        .position = {0, 20},
        .size = {0, 80}},
       {{0, 20}, {1000, 80}}},
      {"pivot off centre moves the rect, not the anchor point",
       {.pivot = {0, 0}, .size = {100, 40}},
       {{500, 250}, {100, 40}}},
  };
  for (const Case& c : cases) {
    // The checks sit in expectNear, whose line numbers are the same for every case; the trace
    // tells which case failed.
    SCOPED_TRACE(c.name);
    UiTestScene s;
    auto& rect = *s.widget("Panel", c.rect).getComponent<engine::UiRect>();
    expectNear(rect.canvasRect(), c.onCanvas);
  }
}

TEST(UiRect, AChildIsPlacedInItsParentsRect) {
  UiTestScene s;
  auto& panel = s.widget("Panel", {.size = {400, 200}});  // (300, 150) to (700, 350)
  auto& icon = s.widget("Icon",
                        {.anchorMin = {1, 0},
                         .anchorMax = {1, 0},
                         .pivot = {1, 0},
                         .position = {-10, 10},
                         .size = {50, 50}},
                        &panel);
  // The anchors span the left half of the panel and the size adds nothing: 200 of its 400 units
  // across and its full height of 200.
  auto& fill =
      s.widget("Fill", {.anchorMin = {0, 0}, .anchorMax = {0.5f, 1}, .size = {0, 0}}, &panel);
  // Hung from the panel's lower-right corner (700, 150): 700 - 10 - 50 = 640 across and 150 + 10 =
  // 160 up.
  expectNear(icon.getComponent<engine::UiRect>()->canvasRect(), {{640, 160}, {50, 50}});
  expectNear(fill.getComponent<engine::UiRect>()->canvasRect(), {{300, 150}, {200, 200}});
  // Local rects are measured from the pivot.
  expectNear(fill.getComponent<engine::UiRect>()->localRect(), {{-100, -100}, {200, 200}});
}

TEST(UiRect, RotationAndScaleTurnAndGrowTheRectAndItsChildrenAboutThePivot) {
  UiTestScene s;
  // Unturned it would cover (400, 240) to (600, 260); the quarter turn about its centre (500, 250)
  // runs counter-clockwise.
  auto& needle = s.widget("Needle", {.size = {200, 20}, .rotation = 90});
  auto& tip =
      s.widget("Tip", {.anchorMin = {1, 0.5f}, .anchorMax = {1, 0.5f}, .size = {0, 0}}, &needle);
  auto& rect = *needle.getComponent<engine::UiRect>();

  expectNear(rect.canvasRect(), {{490, 150}, {20, 200}});
  // The corner lies (-100, -10) from the pivot, and a quarter turn makes that (10, -100).
  expectNear(rect.canvasCorners()[0], {510, 150});  // the lower-left corner, turned up
  expectNear(tip.getComponent<engine::UiRect>()->canvasRect().min, {500, 350});
  EXPECT_TRUE(rect.containsCanvasPoint({500, 330}));   // inside the turned outline only
  EXPECT_FALSE(rect.containsCanvasPoint({580, 250}));  // inside the unturned one only

  rect.setRotation(0);
  rect.setScale({2, 0.5f});
  // Twice as wide and half as high about the same centre; the tip, 100 units out before, is now
  // 200 out.
  expectNear(rect.canvasRect(), {{300, 245}, {400, 10}});
  expectNear(tip.getComponent<engine::UiRect>()->canvasRect().min, {700, 250});
  rect.setScale({0, 1});
  // The point is the pivot itself, which scaling does not move, and even that counts as outside.
  EXPECT_FALSE(rect.containsCanvasPoint({500, 250}));  // scaled to nothing, it has no inside
}

TEST(UiRect, TurningKeepsTheAngleInOneRevolution) {
  UiTestScene s;
  auto& rect = *s.widget("Needle").getComponent<engine::UiRect>();
  // Sums past either end come back into the range from 0 up to 360: 0 - 90 becomes 270, and 10 +
  // 725 = 735 loses two full turns and becomes 15.
  for (auto [from, by, to] :
       {std::tuple{359.f, 1.f, 0.f}, {0.f, -90.f, 270.f}, {10.f, 725.f, 15.f}}) {
    rect.setRotation(from);
    rect.rotate(by);
    EXPECT_NEAR(rect.rotation(), to, 1e-3f) << from << " + " << by;
  }
}

TEST(UiRect, TheCanvasObjectsOwnRectCoversTheCanvasAndARectOutsideACanvasSitsAtTheOrigin) {
  UiTestScene s;
  // The size of 5 × 5 has no effect here, because on the canvas object the rect takes the size of
  // the canvas.
  auto& own = s.canvasObject.addComponent<engine::UiRect>(UiRectSettings{.size = {5, 5}});
  expectNear(own.canvasRect(), {{0, 0}, {1000, 500}});
  EXPECT_EQ(own.canvas(), &s.canvas);

  auto& loose = s.t.engine.createObject("Loose").addComponent<engine::UiRect>();
  // With no parent rect to be placed in, the default 100 × 100 rect is centred on the origin.
  expectNear(loose.canvasRect(), {{-50, -50}, {100, 100}});
  EXPECT_EQ(loose.canvas(), nullptr);
}

}  // namespace
