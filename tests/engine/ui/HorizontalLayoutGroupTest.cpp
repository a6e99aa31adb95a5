/*
 * Checks where a HorizontalLayoutGroup puts the children of a 400 × 100 row. The fixture's tests
 * add the children first and then the group, which lays them out at once; a new spacing or
 * alignment is followed by rebuild(). Positions are canvas coordinates with y upwards, so a
 * child's minimum is its lower left corner.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiTestScene.h"
#include "engine/ui/HorizontalLayoutGroup.h"

using engine::LogLevel;
using engine::UiAlignment;
using engine::Vector2;
using ui_test::UiTestScene;

namespace {

struct HorizontalLayoutGroupTest : ::testing::Test {
  UiTestScene s;
  // A row 400 × 100 at the centre of the canvas: (300, 200) to (700, 300).
  engine::SceneObject& row = s.widget("X2Row", {.size = {400, 100}});
  std::vector<engine::SceneObject*> children;

  engine::HorizontalLayoutGroup& group(engine::HorizontalLayoutSettings settings) {
    return row.addComponent<engine::HorizontalLayoutGroup>(settings);
  }
  engine::SceneObject& child(float width, float height = 20) {
    auto& c = s.widget("Child", {.size = {width, height}}, &row);
    children.push_back(&c);
    return c;
  }
  // The index follows the order in which children joined the list, inactive ones included;
  // "NoRect" is not in it, so child(40) is number 3.
  Vector2 minOf(size_t i) const {
    return children[i]->getComponent<engine::UiRect>()->canvasRect().min;
  }
};

TEST_F(HorizontalLayoutGroupTest, PlacesActiveChildrenInARowWithSpacingAndPaddingAndSkipsOthers) {
  child(50);
  child(70).setActive(false);
  child(30);
  row.createChild("NoRect");
  child(40);
  auto& layout = group({.spacing = 9, .padding = {.left = 10, .top = 5}});

  // Laid out as soon as the group is enabled; the top edge is 300 − 5, children are 20 high.
  EXPECT_EQ(minOf(0), (Vector2{310, 275}));
  // 310 + 50 + 9 = 369, then 369 + 30 + 9 = 408: neither the inactive child nor the one without a
  // rect takes up width or spacing.
  EXPECT_EQ(minOf(2), (Vector2{369, 275}));
  EXPECT_EQ(minOf(3), (Vector2{408, 275}));

  layout.setSpacing(10);
  layout.rebuild();
  EXPECT_EQ(minOf(2), (Vector2{370, 275}));
  EXPECT_EQ(minOf(3), (Vector2{410, 275}));

  children[1]->setActive(true);  // picked up by the next frame's layout
  s.t.run(1);
  EXPECT_EQ(minOf(1), (Vector2{370, 275}));
  EXPECT_EQ(minOf(2), (Vector2{450, 275}));
  EXPECT_EQ(minOf(3), (Vector2{490, 275}));
}

TEST_F(HorizontalLayoutGroupTest, AlignsTheRowAndEachChildInIt) {
  struct Case {
    UiAlignment alignment;
    float firstX;  // the row is 100 wide: 60 + 10 + 30
    float tallY, shortY;
  };
  // Centred, the row starts at 300 + (400 - 100) / 2 = 450, and each child is centred on y = 250
  // by its own height: 250 - 20 = 230 and 250 - 10 = 240.
  const Case cases[] = {
      {UiAlignment::TopLeft, 300, 260, 280},
      {UiAlignment::Center, 450, 230, 240},
      {UiAlignment::BottomRight, 600, 200, 200},
  };
  child(60, 40);
  child(30, 20);
  auto& layout = group({.spacing = 10});
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    layout.setChildAlignment(c.alignment);
    layout.rebuild();
    EXPECT_EQ(minOf(0), (Vector2{c.firstX, c.tallY}));
    EXPECT_EQ(minOf(1), (Vector2{c.firstX + 70, c.shortY}));
  }
}

TEST_F(HorizontalLayoutGroupTest, AChildThatStretchedKeepsItsSizeInTheRow) {
  // The anchors span a quarter of the row's width and its full height, so with size 0 the child is
  // still 100 × 100.
  auto& stretched =
      s.widget("Fill", {.anchorMin = {0, 0}, .anchorMax = {0.25f, 1}, .size = {0, 0}}, &row);
  children.push_back(&stretched);
  group({});
  EXPECT_EQ(stretched.getComponent<engine::UiRect>()->canvasRect(),
            (engine::Rect{{300, 200}, {100, 100}}));
}

TEST(HorizontalLayoutGroup, WithoutARectItReportsTheContentErrorOnceAndCarriesOn) {
  UiTestScene s;
  s.canvasObject.createChild("Row").addComponent<engine::HorizontalLayoutGroup>();
  s.t.run(3);
  auto errors = s.t.logSink->texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0],
            "HorizontalLayoutGroup on Canvas/Row: onEnable: HorizontalLayoutGroup on Canvas/Row "
            "lays out children in a rect, but its object has none");
}

}  // namespace
