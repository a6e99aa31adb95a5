/*
 * Checks how a point on the screen leads to a graphic and from there to a control. hitTest gives
 * the top-most image that takes touches, across all canvases, and press starts from that image,
 * climbs to the nearest control and works it at once. Each test lays out images at known places,
 * then hides or locks some of them and asks about the same points again.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiEvents.h"

using engine::Image;
using engine::UiEvents;
using engine::Vector2;
using ui_test::UiTestScene;

namespace {

struct UiEventsTest : ::testing::Test {
  UiTestScene s;
  // Refers into s, so it has to stay declared below it.
  const engine::Engine& engine = s.t.engine;

  Image& image(engine::SceneObject& o) { return o.addComponent<Image>(); }
};

TEST_F(UiEventsTest, HitTestPicksTheTopMostShownRaycastTarget) {
  auto& backdrop = image(s.box("Backdrop", {0, 0}, {1000, 500}));
  auto& panel = s.box("Panel", {100, 100}, {300, 300});
  auto& panelImage = image(panel);
  // The badge covers (150, 150) to (250, 250), so the point (200, 200) lies in the backdrop, the
  // panel, the badge and the label at once.
  auto& badge = image(s.box("Badge", {50, 50}, {100, 100}, &panel));  // (150, 150) on the canvas
  s.box("Label", {0, 0}, {300, 300}, &panel).addComponent<engine::Text>("PAUSED");
  auto& overlay = image(s.box("Overlay", {350, 350}, {100, 100}));

  EXPECT_EQ(UiEvents::hitTest(engine, {10, 10}), &backdrop);
  EXPECT_EQ(UiEvents::hitTest(engine, {200, 200}), &badge);       // a child lies over its parent
  EXPECT_EQ(UiEvents::hitTest(engine, {300, 300}), &panelImage);  // labels let touches through
  EXPECT_EQ(UiEvents::hitTest(engine, {375, 375}), &overlay);     // a later sibling lies over

  // From here the layers are peeled off by three different switches, namely the raycast flag, the
  // component and the whole object; each time the point falls to what lies beneath.
  badge.setRaycastTarget(false);
  EXPECT_EQ(UiEvents::hitTest(engine, {200, 200}), &panelImage);
  panelImage.setEnabled(false);
  EXPECT_EQ(UiEvents::hitTest(engine, {200, 200}), &backdrop);
  overlay.object().setActive(false);
  EXPECT_EQ(UiEvents::hitTest(engine, {375, 375}), &backdrop);
  backdrop.object().setActive(false);
  EXPECT_EQ(UiEvents::hitTest(engine, {10, 10}), nullptr);
}

TEST_F(UiEventsTest, ACanvasWithAHigherSortOrderLiesOverAndEachCanvasMapsTheScreenItsOwnWay) {
  auto& popupObject = s.t.engine.createObject("Popup");
  popupObject.addComponent<engine::UiCanvas>(
      engine::UiCanvasSettings{.referenceResolution = {500, 250}, .sortOrder = 1});
  auto& popup = image(s.box("Window", {0, 0}, {100, 100}, &popupObject));
  auto& hud = image(s.box("Hud", {0, 0}, {1000, 500}));
  popupObject.getComponent<engine::UiCanvas>()->setScreenSize({1000, 500});  // scale 2

  // At scale 2 the 100-unit window covers 200 pixels each way: pixel (150, 150) is unit (75, 75)
  // and inside it, while (250, 150) is (125, 75) and misses it.
  EXPECT_EQ(UiEvents::hitTest(engine, {150, 150}), &popup);
  EXPECT_EQ(UiEvents::hitTest(engine, {250, 150}), &hud);
  popupObject.getComponent<engine::UiCanvas>()->setSortOrder(-1);
  EXPECT_EQ(UiEvents::hitTest(engine, {150, 150}), &hud);
}

TEST_F(UiEventsTest, APressGoesToTheNearestControlAboveTheGraphicHitAndOnlyIfItIsPressable) {
  auto& homeObject = s.box("Home", {0, 0}, {200, 100});
  auto& home = homeObject.addComponent<engine::Button>();
  image(homeObject);
  auto& icon = image(s.box("Icon", {10, 10}, {50, 50}, &homeObject));
  int clicks = 0;
  home.onClick.addListener([&] { ++clicks; });

  EXPECT_EQ(UiEvents::press(engine, {150, 50}), &home);
  EXPECT_EQ(UiEvents::press(engine, {20, 20}), &home);  // through the icon on it
  EXPECT_EQ(clicks, 2);

  // A locked control refuses the press, and nothing else takes it instead.
  home.setInteractable(false);
  EXPECT_EQ(UiEvents::press(engine, {150, 50}), nullptr);
  home.setInteractable(true);
  auto& lock = image(s.box("Lock", {0, 0}, {100, 100}));  // an overlay with no control
  // The lock was made after the button and covers its left half. It has no control above it, so
  // the press ends there and does not drop through to the button below.
  EXPECT_EQ(UiEvents::press(engine, {20, 20}), nullptr);
  lock.setRaycastTarget(false);
  EXPECT_EQ(UiEvents::press(engine, {20, 20}), &home);
  EXPECT_EQ(UiEvents::press(engine, {900, 400}), nullptr);  // nothing there
  // Two presses at first and one after the lock stopped taking touches; the refused ones added
  // nothing.
  EXPECT_EQ(clicks, 3);
  (void)icon;
}

TEST_F(UiEventsTest, APressOnAToggleFlipsItAndOnATrackMovesItsHandleThere) {
  auto& soundObject = s.box("Sound", {0, 0}, {50, 50});
  // Starts switched on, so one press must leave it off.
  auto& sound = soundObject.addComponent<engine::Toggle>(true);
  image(soundObject);
  EXPECT_EQ(UiEvents::press(engine, {25, 25}), &sound);
  EXPECT_FALSE(sound.isOn());

  // The throttle lever: a track 40 × 200 from (900, 100), low end at the bottom, turned a
  // little so that the press must be followed into the rect's own frame.
  auto& leverObject = s.widget("Throttle", {.anchorMin = {0, 0},
                                            .anchorMax = {0, 0},
                                            .position = {920, 200},
                                            .size = {40, 200},
                                            .rotation = 30});
  auto& lever = leverObject.addComponent<engine::Scrollbar>(
      engine::ScrollbarSettings{.direction = engine::UiDirection::BottomToTop});
  image(leverObject);
  float heard = -1;
  lever.onValueChanged.addListener([&](float v) { heard = v; });
  // Half-way up the turned track: 50 units from the centre along its turned y axis.
  Vector2 at = Vector2{920, 200} + Vector2{-0.5f, 0.8660254f} * 50;
  EXPECT_EQ(UiEvents::press(engine, at), &lever);
  // In the track's own frame the press is 50 units above the centre of a 200-unit track: (100 +
  // 50) / 200 = 0.75.
  EXPECT_NEAR(heard, 0.75f, 1e-4f);
}

}  // namespace
