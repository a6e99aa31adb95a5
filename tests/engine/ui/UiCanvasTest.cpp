/*
 * Checks how a UiCanvas derives its scale from the screen and a 1000 × 500 reference, and that
 * turning a screen point into canvas units and back returns the same point.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/UiCanvas.h"
#include "support/TestEngine.h"

using engine::Vector2;
using testing_support::TestEngine;

namespace {

TEST(UiCanvas, ScalesTheReferenceLayoutToTheScreen) {
  struct Case {
    Vector2 screen;
    float match;
    float scale;
    Vector2 size;
  };
  // At 2000 × 500 the width ratio is 2 and the height ratio 1; match 0 takes the first, 1 the
  // second, and 0.5 their geometric mean. The canvas size is the screen divided by the scale, and
  // an empty screen keeps scale 1.
  const Case cases[] = {
      {{1000, 500}, 0.5f, 1, {1000, 500}},   // the reference screen
      {{2000, 1000}, 0.5f, 2, {1000, 500}},  // same shape, twice the pixels
      {{2000, 500}, 0, 2, {1000, 250}},      // wider: by width
      {{2000, 500}, 1, 1, {2000, 500}},      // wider: by height
      {{2000, 500}, 0.5f, std::sqrt(2.f), {2000 / std::sqrt(2.f), 500 / std::sqrt(2.f)}},
      {{0, 0}, 0.5f, 1, {0, 0}},  // no screen yet
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
    TestEngine t;
    auto& canvas =
        t.engine.createObject("Canvas").addComponent<engine::UiCanvas>(engine::UiCanvasSettings{
            .referenceResolution = {1000, 500}, .matchWidthOrHeight = c.match});
    canvas.setScreenSize(c.screen);
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4f);
    EXPECT_NEAR(canvas.size().x, c.size.x, 1e-2f);
    EXPECT_NEAR(canvas.size().y, c.size.y, 1e-2f);
    Vector2 back = canvas.canvasToScreen(canvas.screenToCanvas({300, 200}));
    EXPECT_NEAR(back.x, 300, 1e-3f);
    EXPECT_NEAR(back.y, 200, 1e-3f);
  }
}

}  // namespace
