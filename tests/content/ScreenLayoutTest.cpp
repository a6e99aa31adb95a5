/*
 * Walks the real menu and flight scenes through the screens a player meets and checks the geometry
 * of each at four window shapes. The tests bring a screen up with button presses, then
 * expectTidy() calls problems() once per shape and fails with its whole list of sentences.
 * problems() collects a fresh draw list, drops what a full-screen panel hides, and compares the
 * remaining controls and texts in pairs. The comparisons use canvas units with y up, so the pixel
 * positions of the words are converted first. Each step of a test starts from the screen the step
 * before it left, so their order matters.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/AircraftData.h"
#include "content/LevelData.h"
#include "content/SettingsData.h"
#include "content/Widgets.h"
#include "content/game/GameScene.h"
#include "content/menu/MenuScene.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/BuiltinTextMeasure.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchArea.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiControl.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRect.h"
#include "game/flight/GUIManager.h"
#include "game/progress/GameData.h"
#include "platform/Platform.h"
#include "support/TestEngine.h"

namespace {

using engine::Rect;
using engine::SceneObject;
using engine::Vector2;

std::string dataFile(const char* name) {
  return std::string(FERNFLIGHT_DATA_DIR) + "/" + name;
}

// The screens players meet, at the window shapes they play in.
constexpr Vector2 kScreens[] = {{1280, 720}, {1920, 1080}, {1024, 768}, {2560, 1080}};
constexpr float kMinTextPixels = 18;  // at 1280 x 720

// One control or text that is not hidden. For a text, `rect` is the room of its words from
// inkOf(), not its UiRect, so a wide label with a short word does not collide by its empty part.
struct Item {
  SceneObject* object;
  Rect rect;  // canvas units
  std::string what;
};

// Rects that touch or share up to half a unit do not count. With one ending at x = 100, a second
// starting at 99.6 is clear (100.1 is not below 100), while one starting at 99 overlaps if their
// heights meet too.
bool overlaps(const Rect& a, const Rect& b) {
  constexpr float kSlack = 0.5f;
  return a.min.x + kSlack < b.max().x && b.min.x + kSlack < a.max().x &&
         a.min.y + kSlack < b.max().y && b.min.y + kSlack < a.max().y;
}
// Allows half a unit of overhang on each side, so rounding in the layout is not reported. The
// order of the arguments matters: the first must lie in the second.
bool inside(const Rect& inner, const Rect& outer) {
  constexpr float kSlack = 0.5f;
  return inner.min.x >= outer.min.x - kSlack && inner.max().x <= outer.max().x + kSlack &&
         inner.min.y >= outer.min.y - kSlack && inner.max().y <= outer.max().y + kSlack;
}
// True for the same object and for an ancestor of the other in either direction. Both walks start
// at the object itself; siblings are not related, so two buttons of one panel are still checked
// against each other.
bool related(const SceneObject* a, const SceneObject* b) {
  for (const SceneObject* p = a; p; p = p->parent())
    if (p == b) return true;
  for (const SceneObject* p = b; p; p = p->parent())
    if (p == a) return true;
  return false;
}
std::string describe(const Rect& r) {
  return fmt::format("[{:.0f},{:.0f} .. {:.0f},{:.0f}]", r.min.x, r.min.y, r.max().x, r.max().y);
}

// The room a label's words take on the canvas as the UI lays them out (wrapped at its rect's
// width, placed by its alignment); `fits` is false when they need more than its rect.
Rect inkOf(const engine::UiDrawList& list, const engine::UiDrawCommand& command,
           const engine::UiCanvas& canvas, bool& fits) {
  const auto& measure = engine::BuiltinTextMeasure::instance();
  // Compares the laid-out size with the rect's own, whatever the alignment. The words may fit by
  // size and still be reported later for lying over something else.
  fits = command.textSize.x <= command.bounds.size.x + 0.5f &&
         command.textSize.y <= command.bounds.size.y + 0.5f;
  // The extremes start inverted, so the first run replaces all four and later runs can only widen
  // the box.
  float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
  for (const engine::UiTextRun& run : list.runs(command)) {
    left = std::min(left, run.position.x);
    right = std::max(right, run.position.x + run.width);
    top = std::min(top, run.position.y);
    bottom = std::max(bottom, run.position.y + measure.lineHeight(run.pixelSize));
  }
  // Screen pixels, y down, to canvas units, y up.
  float scale = canvas.scaleFactor();
  // The flip makes the lowest pixel edge the rect's minimum. On a screen 720 high at scale 1, a
  // line from y = 100 down to 130 gets min.y = 720 - 130 = 590 and a height of 30.
  float height = list.screenSize().y;
  return Rect{{left / scale, (height - bottom) / scale},
              {(right - left) / scale, (bottom - top) / scale}};
}

// Shown objects in drawing order: parents before children.
void walk(SceneObject& o, std::vector<SceneObject*>& order) {
  // An inactive object ends the walk here, so nothing below it enters the order. The index in
  // `order` serves problems() as drawing depth: a higher index is drawn later, on top.
  if (!o.activeInHierarchy()) return;
  order.push_back(&o);
  for (size_t i = 0; i < o.childCount(); ++i)
    walk(o.child(i), order);
}

// Everything wrong with the layout of what `engine` shows, on a screen of `pixels`.
std::vector<std::string> problems(engine::Engine& engine, Vector2 pixels) {
  std::vector<std::string> out;
  engine::UiDrawList list;
  // The canvases, text runs and screen height used below come from this list, so each screen shape
  // needs a collect of its own.
  list.collect(engine, pixels);
  for (engine::UiCanvas* canvas : list.canvases()) {
    Vector2 size = canvas->size();
    Rect screen{{0, 0}, size};
    std::vector<SceneObject*> order;
    walk(canvas->object(), order);

    // Full-screen panels, and what they hide: anything drawn before them that is not theirs.
    // Smaller opaque pictures must not fall over text drawn before them.
    std::vector<size_t> curtains, panes;
    for (size_t i = 0; i < order.size(); ++i) {
      auto* image = order[i]->getComponent<engine::Image>();
      auto* rect = order[i]->getComponent<engine::UiRect>();
      // An image with alpha below 0.8 counts as see-through and covers nothing. A curtain is an
      // image whose rect contains the whole screen, hence the screen as the first argument;
      // smaller ones become panes.
      if (!image || !image->isActiveAndEnabled() || !rect || image->color().a < 0.8f) continue;
      (inside(screen, rect->canvasRect()) ? curtains : panes).push_back(i);
    }
    // A curtain at index 10 hides an unrelated object at 4 but not one at 12, which is drawn over
    // it. Its own children and ancestors are never hidden by it, or an open panel would remove its
    // own buttons from the checks.
    auto hidden = [&](size_t index) {
      for (size_t c : curtains)
        if (c > index && !related(order[c], order[index])) return true;
      return false;
    };

    // Both lists are filled before any pair is compared, because an object may clash with one that
    // comes later in the order.
    std::vector<Item> controls, texts;
    for (size_t i = 0; i < order.size(); ++i) {
      SceneObject* o = order[i];
      auto* rect = o->getComponent<engine::UiRect>();
      if (!rect || hidden(i)) continue;
      // The camera's drag area lies behind every control and every text by design.
      if (auto* control = o->getComponent<engine::UiControl>();
          control && control->enabled() && !o->getComponent<engine::TouchArea>())
        controls.push_back({o, rect->canvasRect(), o->path()});
      auto* text = o->getComponent<engine::Text>();
      if (!text || text->plainText().empty()) continue;
      // Text with no draw command has no laid-out words to measure, so it is left out.
      const engine::UiDrawCommand* drawn = list.find(*text);
      if (!drawn) continue;
      bool fits = true;
      Rect ink = inkOf(list, *drawn, *canvas, fits);
      std::string what = fmt::format("{} \"{}\"", o->path(), text->plainText());
      // Only panes drawn after the text can cover it, hence p > i. A pane related to the text,
      // such as the picture of its own button, is not held against it.
      for (size_t p : panes) {
        Rect pane = order[p]->getComponent<engine::UiRect>()->canvasRect();
        if (p > i && !related(order[p], o) && overlaps(ink, pane))
          out.push_back(fmt::format("{} {} is partly covered by {} {}", what, describe(ink),
                                    order[p]->path(), describe(pane)));
      }
      if (!fits)
        out.push_back(fmt::format("{}: the words do not fit its rect {}", what,
                                  describe(rect->canvasRect())));
      // The size on screen is the font size times the canvas scale: 24 units at a scale of 0.75
      // give exactly 18 pixels, which passes. The limit is stated for this one shape, so the other
      // three skip the test.
      if (pixels.x == 1280 && pixels.y == 720 &&
          static_cast<float>(text->fontSize()) * canvas->scaleFactor() < kMinTextPixels)
        out.push_back(fmt::format("{}: {:.1f} px high", what,
                                  static_cast<float>(text->fontSize()) * canvas->scaleFactor()));
      texts.push_back({o, ink, what});
    }

    for (const Item& c : controls)
      if (!inside(c.rect, screen))
        out.push_back(fmt::format("{} {} runs off the screen", c.what, describe(c.rect)));
    // Starting j after i reports each pair once and never compares a control with itself. A
    // control nested in another is expected to overlap it and is skipped.
    for (size_t i = 0; i < controls.size(); ++i)
      for (size_t j = i + 1; j < controls.size(); ++j)
        if (!related(controls[i].object, controls[j].object) &&
            overlaps(controls[i].rect, controls[j].rect))
          out.push_back(fmt::format("{} {} overlaps {} {}", controls[i].what,
                                    describe(controls[i].rect), controls[j].what,
                                    describe(controls[j].rect)));
    for (const Item& t : texts) {
      if (!inside(t.rect, screen))
        out.push_back(fmt::format("{} {} runs off the screen", t.what, describe(t.rect)));
      // A caption lies inside its control; other text keeps clear of every control.
      for (const Item& c : controls) {
        // Text above or below the control in the tree counts as its caption and must stay within
        // it. Unrelated text that meets the control is a fault whichever of the two is drawn
        // first.
        if (related(t.object, c.object)) {
          if (!inside(t.rect, c.rect))
            out.push_back(fmt::format("{} {} sticks out of its control {}", t.what,
                                      describe(t.rect), describe(c.rect)));
        } else if (overlaps(t.rect, c.rect)) {
          out.push_back(fmt::format("{} {} lies under {} {}", t.what, describe(t.rect), c.what,
                                    describe(c.rect)));
        }
      }
    }
    for (size_t i = 0; i < texts.size(); ++i)
      for (size_t j = i + 1; j < texts.size(); ++j)
        if (!related(texts[i].object, texts[j].object) && overlaps(texts[i].rect, texts[j].rect))
          out.push_back(fmt::format("{} {} overlaps {} {}", texts[i].what, describe(texts[i].rect),
                                    texts[j].what, describe(texts[j].rect)));
  }
  return out;
}

// No frame is run between the shapes, so all four measure the same state of the scene. The
// expectation does not end the test, so one run reports the faults of every shape.
void expectTidy(engine::Engine& engine, const std::string& screenName) {
  for (Vector2 pixels : kScreens) {
    std::vector<std::string> found = problems(engine, pixels);
    std::string list;
    for (const std::string& p : found)
      list += "\n  " + p;
    EXPECT_TRUE(found.empty()) << screenName << " at " << pixels.x << "x" << pixels.y << ":"
                               << list;
  }
}

// Takes only the ad settings from the game's own file; the other platform settings keep their
// defaults.
platform::PlatformSettings adAccount() {
  platform::PlatformSettings settings;
  settings.ads = content::SettingsData::load(dataFile("settings.json")).ads;
  return settings;
}

// The order of the members matters: the platform is built on the engine in `t`, so `t` comes first
// and is destroyed last.
struct ScreenLayout : ::testing::Test {
  testing_support::TestEngine t;
  platform::Platform platform{t.engine, adAccount()};
  content::GameLinks links = content::SettingsData::load(dataFile("settings.json")).links;
  std::vector<content::AircraftData> aircraft =
      content::AircraftData::load(dataFile("aircraft.json")).aircraft;

  // Clicks as a player could: waits up to 180 frames for the button to become pressable, clicks,
  // then runs a frame for the click to take effect. A failed assertion returns only from this
  // helper, so callers that go on must check HasFatalFailure() themselves.
  void press(const engine::Ref<engine::Button>& button) {
    ASSERT_NE(button.get(), nullptr);
    for (int frame = 0; frame < 180 && !button->isPressable(); ++frame)
      t.run(1);
    ASSERT_TRUE(button->click()) << button->object().path();
    t.run(1);
  }
};

// Each menu screen as a player reaches it from a fresh save, welcome bonus claimed.
TEST_F(ScreenLayout, EveryMenuScreenFitsEveryScreenShape) {
  // `reach` leads from the screen of the case before to this one; an empty one means the screen is
  // already showing. A case moved or removed breaks those after it.
  struct Case {
    const char* name;
    std::function<void(content::MenuScene&)> reach;
  };
  const std::vector<Case> cases{
      {"welcome bonus", {}},
      {"main menu", [&](content::MenuScene& m) { press(m.claimWelcome); }},
      {"mission pages", [&](content::MenuScene& m) { press(m.touchToStart); }},
      {"second mission page", [&](content::MenuScene& m) { press(m.nextPage); }},
      {"mission summary",
       [&](content::MenuScene& m) {
         // The case before left the second page open, so this returns to the first page before
         // choosing a mission.
         press(m.previousPage);
         press(m.missionButtons.at(0));
       }},
      {"garage", [&](content::MenuScene& m) { press(m.summaryPlay); }},
      {"next aircraft", [&](content::MenuScene& m) { press(m.nextAircraft); }},
      {"settings",
       [&](content::MenuScene& m) {
         // Retraces the path from the garage through the mission pages to the main menu, where the
         // settings are opened.
         press(m.garageBack);
         press(m.levelsBack);
         press(m.openSettings);
       }},
      {"earn screen",
       [&](content::MenuScene& m) {
         press(m.settings.back);
         t.runFor(3);
         press(m.openEarn);
       }},
      {"rate prompt",
       [&](content::MenuScene& m) {
         press(m.earnBack);
         press(m.openRate);
       }},
  };
  content::MenuContent menuContent{.aircraft = {}, .links = links, .developer = false};
  for (const content::AircraftData& a : aircraft)
    menuContent.aircraft.push_back({.name = a.name, .price = a.price});
  auto menu = content::MenuScene::registerWith(t.engine, std::move(menuContent));
  // An empty scene under this name lets the menu ask for "Game" without a flight being built.
  t.engine.registerScene("Game", [](engine::Engine&) {});
  t.engine.loadSceneNow(content::MenuScene::kSceneName);
  t.run(1);
  // Screens are reached one after another, as a player would go.
  for (const Case& c : cases) {
    if (c.reach) c.reach(*menu);
    // A press that failed leaves the wrong screen up, and every later case would then report
    // faults of that screen under its own name.
    if (HasFatalFailure()) return;
    t.run(2);
    expectTidy(t.engine, c.name);
  }
}

TEST_F(ScreenLayout, TheFlightScreensFitEveryScreenShape) {
  content::LevelData::Load levels = content::LevelData::load(dataFile("levels.json"));
  ASSERT_TRUE(levels.ok()) << levels.error;
  auto scene = content::GameScene::registerWith(t.engine, levels.levels, aircraft, {});
  // These values are shared by the whole program, so they are set before the load instead of
  // relying on what another test left in them.
  game::GameData::CurrentMission = 0;
  game::GameData::CurrentAircraft = 0;
  t.engine.loadSceneNow(content::GameScene::kSceneName);
  t.runFor(2);
  // The longest instruction of any mission, as the path would write it.
  std::string longest;
  // Length is counted in bytes, not in drawn width, and the first of equally long instructions is
  // kept.
  for (const content::LevelData& level : levels.levels)
    for (const content::CheckpointData& checkpoint : level.checkpoints)
      if (checkpoint.instruction.size() > longest.size()) longest = checkpoint.instruction;
  scene->hud.instruction->setText(longest);
  expectTidy(t.engine, "cockpit");
  // The controls lesson of the first mission, over the cockpit.
  scene->hud.hud->TutorialPanel->setActive(true);
  scene->hud.hud->ArrowTutorialPanel->setActive(true);
  t.run(1);
  expectTidy(t.engine, "controls lesson");
  // The lesson is closed before pausing, so its panel is not measured as part of the pause screen.
  scene->hud.hud->TutorialPanel->setActive(false);

  press(scene->hud.pauseButton);
  expectTidy(t.engine, "pause");
  press(scene->hud.pauseSettings);
  expectTidy(t.engine, "settings in flight");
}

}  // namespace
