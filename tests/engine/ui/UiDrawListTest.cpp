/*
 * Checks the draw commands that UiDrawList::collect() builds from a scene for a given screen size.
 * The tests set up widgets, collect, then look up a widget's command with find() and read its
 * bounds, corners or text runs. Canvas coordinates run upwards from the bottom left, while
 * commands are in screen pixels running down from the top left, so expected y values are turned
 * over. Expected text sizes are computed with the built-in measure, whose own figures the last
 * test pins.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "UiTestScene.h"
#include "engine/ui/BuiltinTextMeasure.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasure.h"
#include "engine/ui/Texture.h"
#include "engine/ui/UiAlignment.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRect.h"
#include "support/TestEngine.h"

namespace {

using engine::Color;
using engine::Image;
using engine::Rect;
using engine::Text;
using engine::UiDrawCommand;
using engine::UiDrawKind;
using engine::UiDrawList;
using engine::Vector2;
using ui_test::UiTestScene;

const engine::BuiltinTextMeasure& measure = engine::BuiltinTextMeasure::instance();

void expectNear(Vector2 actual, Vector2 expected, float tolerance = 0.01f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Compares the near corner and the size; the far corner may therefore be off by up to twice the
// tolerance.
void expectNear(Rect actual, Rect expected, float tolerance = 0.01f) {
  expectNear(actual.min, expected.min, tolerance);
  expectNear(actual.size, expected.size, tolerance);
}

// A scene on the game's 1920 x 1080 reference canvas.
struct ReferenceScene {
  // The engine comes first because the members below are created from it.
  testing_support::TestEngine t;
  engine::SceneObject& canvasObject = t.engine.createObject("Canvas");
  engine::UiCanvas& canvas = canvasObject.addComponent<engine::UiCanvas>();

  // Both anchors sit on the same point, so size is the widget's whole size and its centre lies on
  // the anchor. No parent means directly on the canvas.
  engine::SceneObject& widget(const std::string& name, Vector2 anchor, Vector2 size,
                              engine::SceneObject* parent = nullptr) {
    auto& o = (parent ? *parent : canvasObject).createChild(name);
    o.addComponent<engine::UiRect>(
        engine::UiRectSettings{.anchorMin = anchor, .anchorMax = anchor, .size = size});
    return o;
  }
};

TEST(UiDrawList, PlacesWidgetsInScreenPixelsFromTheTopLeft) {
  ReferenceScene s;
  auto& image = s.widget("Box", {0.25f, 0.75f}, {200, 100}).addComponent<Image>();
  auto& label = s.widget("Label", {0.5f, 0.5f}, {400, 60}).addComponent<Text>("SPEED");
  label.setFontSize(30);
  struct Case {
    Vector2 screen;
    Rect box;
    float textPixels;
  };
  // Matched halfway, a 4:3 screen scales by the geometric mean of its width and height ratios.
  const float k = std::sqrt(1024.f / 1920 * 768.f / 1080);
  // The box's anchor lies at (0.25 × 1920, 0.75 × 1080) = (480, 810), which is 270 from the top;
  // half its size to the left and up gives (380, 220). At 1280 × 720 all of this, the font size
  // too, is divided by 1.5.
  const Case cases[] = {
      {{1920, 1080}, {{380, 220}, {200, 100}}, 30},
      {{1280, 720}, {{380 / 1.5f, 220 / 1.5f}, {200 / 1.5f, 100 / 1.5f}}, 20},
      // The canvas is wider than the reference there: the anchor, a fraction of it, moves.
      {{1024, 768}, {{1024 * 0.25f - 100 * k, 768 * 0.25f - 50 * k}, {200 * k, 100 * k}}, 30 * k},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
    UiDrawList list;
    // collect() also hands this screen size to the canvas, so no call to setScreenSize() is needed
    // before it.
    list.collect(s.t.engine, c.screen);
    EXPECT_EQ(s.canvas.screenSize(), c.screen) << "the canvas follows the screen";
    const UiDrawCommand* box = list.find(image);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->kind, UiDrawKind::Image);
    expectNear(box->bounds, c.box, 0.05f);
    // Corner 0 is the top left and corner 2 the bottom right, since y runs down here.
    expectNear(box->corners[0], c.box.min, 0.05f);
    expectNear(box->corners[2], c.box.max(), 0.05f);
    const UiDrawCommand* text = list.find(label);
    ASSERT_NE(text, nullptr);
    EXPECT_NEAR(text->pixelSize, c.textPixels, 0.05f);
    ASSERT_EQ(list.runs(*text).size(), 1u);
    EXPECT_NEAR(list.runs(*text)[0].width, measure.width("SPEED", c.textPixels, false), 0.05f);
  }
}

TEST(UiDrawList, AlignsTextInsideItsRect) {
  UiTestScene s;
  auto& label = s.box("Label", {100, 100}, {200, 100}).addComponent<Text>("AB");
  label.setFontSize(20);
  // The canvas is 500 high: the rect spans x 100..300 and y 300..400 on screen.
  const float w = measure.width("AB", 20, false), h = measure.lineHeight(20);
  struct Case {
    engine::UiAlignment alignment;
    Vector2 topLeft;
  };
  using A = engine::UiAlignment;
  // Each row moves a text block of w × h inside the rect: centred, for example, it starts at 200 -
  // w / 2 because x = 200 is the middle of the rect.
  const Case cases[] = {
      {A::TopLeft, {100, 300}},
      {A::Top, {200 - w / 2, 300}},
      {A::TopRight, {300 - w, 300}},
      {A::Left, {100, 350 - h / 2}},
      {A::Center, {200 - w / 2, 350 - h / 2}},
      {A::Right, {300 - w, 350 - h / 2}},
      {A::BottomLeft, {100, 400 - h}},
      {A::Bottom, {200 - w / 2, 400 - h}},
      {A::BottomRight, {300 - w, 400 - h}},
  };
  UiDrawList list;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    label.setAlignment(c.alignment);
    list.collect(s.t.engine, {1000, 500});
    const UiDrawCommand& text = *list.find(label);
    ASSERT_EQ(list.runs(text).size(), 1u);
    const engine::UiTextRun& run = list.runs(text)[0];
    expectNear(run.position, c.topLeft);
    // position is the top of the run; the letters stand on the baseline, one ascent further down.
    EXPECT_NEAR(run.baseline, c.topLeft.y + measure.ascent(20), 0.01f);
    expectNear(text.textSize, {w, h});
  }
}

// The game font's figures, counting how often a text is measured.
struct CountingMeasure final : engine::TextMeasure {
  // Mutable because width() is const in the interface and still has to count.
  mutable int widths = 0;
  float width(std::string_view text, float pixelSize, bool bold) const override {
    ++widths;
    return measure.width(text, pixelSize, bold);
  }
  float lineHeight(float pixelSize) const override { return measure.lineHeight(pixelSize); }
  float ascent(float pixelSize) const override { return measure.ascent(pixelSize); }
};

// A label's layout is kept between collects. The count of width() calls shows whether it was
// reused, and a second list built from scratch shows whether the result is still right.
TEST(UiDrawList, LaysALabelOutAgainOnlyWhenWhatItShowsChanges) {
  UiTestScene s;
  auto& object = s.box("Label", {100, 100}, {200, 100});
  auto& label = object.addComponent<Text>("<b>Speed</b> 120 KM/H");
  CountingMeasure counting;
  UiDrawList kept;
  // The kept list must give exactly what a list seeing the label for the first time gives.
  auto expectFresh = [&](const char* what) {
    SCOPED_TRACE(what);
    // Counted anew for each step; the fresh list below uses the plain measure, so its work does
    // not show up in the count.
    counting.widths = 0;
    kept.collect(s.t.engine, {1000, 500}, counting);
    UiDrawList fresh;
    fresh.collect(s.t.engine, {1000, 500}, measure);
    const UiDrawCommand& a = *kept.find(label);
    const UiDrawCommand& b = *fresh.find(label);
    expectNear(a.textSize, b.textSize, 0);
    // ASSERT leaves only this lambda, not the test; it keeps the loop from reading past the end of
    // a shorter list.
    ASSERT_EQ(kept.runs(a).size(), fresh.runs(b).size());
    for (size_t i = 0; i < kept.runs(a).size(); ++i) {
      const engine::UiTextRun &x = kept.runs(a)[i], &y = fresh.runs(b)[i];
      EXPECT_EQ(kept.text(x), fresh.text(y));
      expectNear(x.position, y.position, 0);
      EXPECT_EQ(x.width, y.width);
      EXPECT_EQ(x.pixelSize, y.pixelSize);
      EXPECT_EQ(x.color, y.color);
      EXPECT_EQ(x.bold, y.bold);
    }
  };
  expectFresh("first sight");
  EXPECT_GT(counting.widths, 0);
  // Nothing has changed since the last collect, so the text must not be measured even once.
  expectFresh("unchanged");
  EXPECT_EQ(counting.widths, 0);

  auto& rect = *object.getComponent<engine::UiRect>();
  // The changes are not undone, so each builds on those before it: by the time the rect narrows,
  // the text has size 30 and shows its tags as written. The name goes into the trace of a failing
  // step.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"text", [&] { label.setText("<b>Speed</b> 121 KM/H"); }},
      {"font size", [&] { label.setFontSize(30); }},
      {"alignment", [&] { label.setAlignment(engine::UiAlignment::Center); }},
      {"colour",
       [&] {
         label.setColor(Color{1, 0, 0, 1});
       }},
      {"rich text off", [&] { label.setRichText(false); }},
      {"narrower rect",
       [&] {
         rect.setSize({60, 100});
       }},
      {"moved rect",
       [&] {
         rect.setPosition({150, 120});
       }},
  };
  for (const auto& [what, change] : changes) {
    change();
    expectFresh(what);
    // Even a new colour or a mere move counts as a change and has the label measured again.
    EXPECT_GT(counting.widths, 0) << what;
  }
}

TEST(UiDrawList, SplitsRichTextIntoStyledRunsOnOneBaseline) {
  UiTestScene s;
  auto& label =
      s.box("Label", {0, 0}, {900, 100})
          .addComponent<Text>("IN <color=Orange>3 SEC</color> <b>GO</b><size=40>!</size>");
  label.setFontSize(20);
  label.setColor(Color::white());
  UiDrawList list;
  list.collect(s.t.engine, {1000, 500});
  const UiDrawCommand& text = *list.find(label);
  struct Expected {
    std::string text;
    Color color;
    bool bold;
    float size;
  };
  const Color orange = *engine::RichText::parseColor("orange");
  // The unstyled space between the two tags is a run of its own, because its neighbours differ
  // from it in colour or weight.
  const Expected expected[] = {{"IN ", Color::white(), false, 20},
                               {"3 SEC", orange, false, 20},
                               {" ", Color::white(), false, 20},
                               {"GO", Color::white(), true, 20},
                               {"!", Color::white(), false, 40}};
  auto runs = list.runs(text);
  ASSERT_EQ(runs.size(), std::size(expected));
  float x = runs[0].position.x;
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(expected[i].text);
    EXPECT_EQ(list.text(runs[i]), expected[i].text);
    EXPECT_EQ(runs[i].color, expected[i].color);
    EXPECT_EQ(runs[i].bold, expected[i].bold);
    EXPECT_FLOAT_EQ(runs[i].pixelSize, expected[i].size);
    EXPECT_NEAR(runs[i].width, measure.width(expected[i].text, expected[i].size, expected[i].bold),
                1e-3f);
    EXPECT_NEAR(runs[i].position.x, x, 1e-3f) << "each run starts where the last one ended";
    x += runs[i].width;
    EXPECT_FLOAT_EQ(runs[i].baseline, runs[0].baseline);
    // Runs of different sizes share the baseline, so the 20 pixel ones start lower than the 40
    // pixel one.
    EXPECT_NEAR(runs[i].position.y, runs[i].baseline - measure.ascent(runs[i].pixelSize), 1e-3f);
  }
  // The rect's top is at 500 - 100 = 400 on screen, and the largest ascent in the line, that of
  // size 40, sets how far below it the baseline lies.
  EXPECT_NEAR(runs[0].baseline, 400 + measure.ascent(40), 1e-3f) << "the big '!' sets the line";
  EXPECT_NEAR(text.textSize.y, measure.lineHeight(40), 1e-3f);

  label.setRichText(false);
  list.collect(s.t.engine, {1000, 500});
  ASSERT_EQ(list.runs(*list.find(label)).size(), 1u);
  EXPECT_EQ(list.text(list.runs(*list.find(label))[0]), label.text()) << "tags shown as written";
}

TEST(UiDrawList, WrapsWordsAtTheRectsWidthAndAtNewLines) {
  UiTestScene s;
  const float word = measure.width("WORD", 20, false), space = measure.width(" ", 20, false);
  // Room for two words, the space between them and 1 pixel to spare, so a third plain word has to
  // go to the next line.
  auto& label = s.box("Label", {0, 0}, {2 * word + space + 1, 300}).addComponent<Text>();
  label.setFontSize(20);
  label.setAlignment(engine::UiAlignment::Top);
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"WORD WORD", {"WORD WORD"}},
      {"WORD WORD WORD", {"WORD WORD ", "WORD"}},
      {"WORD\nWORD", {"WORD", "WORD"}},
      {"WORDWORDWORDWORD", {"WORDWORDWORDWORD"}},  // too long, but never split
      // A word split by a change of style is still one word.
      {"WORD WO<b>RDWORD</b>", {"WORD WORDWORD"}},
  };
  UiDrawList list;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    label.setText(c.text);
    list.collect(s.t.engine, {1000, 500});
    const UiDrawCommand& text = *list.find(label);
    std::vector<std::string> lines;
    // A line can consist of several runs, so the pieces are joined by their line number before
    // comparing.
    for (const engine::UiTextRun& run : list.runs(text)) {
      if (static_cast<size_t>(run.line) >= lines.size()) lines.resize(run.line + 1);
      lines[run.line] += list.text(run);
    }
    EXPECT_EQ(lines, c.lines);
    // Lines are stacked without an extra gap: two lines are exactly twice the line height.
    EXPECT_NEAR(text.textSize.y, static_cast<float>(lines.size()) * measure.lineHeight(20), 1e-3f);
  }
  label.setText("WORDWORDWORDWORD");
  list.collect(s.t.engine, {1000, 500});
  // The text size reports what the word really takes, not what the rect allows.
  EXPECT_GT(list.find(label)->textSize.x, list.find(label)->bounds.width()) << "it does not fit";
}

TEST(UiDrawList, CutsAFilledImageAndTurnsARotatedOne) {
  UiTestScene s;
  auto& bar = s.box("Bar", {100, 100}, {200, 50}).addComponent<Image>(engine::Sprite{"Bar"});
  // A quarter of 200 is 50, so the drawn part ends at x = 150, while y keeps its full span from
  // 500 - 150 = 350 to 400.
  bar.setFillAmount(0.25f);
  auto& needle = s.widget("Needle", {.position = {0, 0}, .size = {10, 100}, .rotation = 90})
                     .addComponent<Image>();
  UiDrawList list;
  list.collect(s.t.engine, {1000, 500});
  const UiDrawCommand& b = *list.find(bar);
  EXPECT_EQ(list.spriteName(b), "Bar");
  EXPECT_FLOAT_EQ(b.fillAmount, 0.25f);
  auto drawn = b.drawnCorners();
  expectNear(drawn[0], {100, 350});
  expectNear(drawn[1], {150, 350});
  expectNear(drawn[2], {150, 400});
  expectNear(drawn[3], {100, 400});
  expectNear(b.corners[1], {300, 350});  // the picture's own corners stay whole

  const UiDrawCommand& n = *list.find(needle);
  EXPECT_EQ(list.spriteName(n), "") << "a plain rectangle";
  EXPECT_NEAR(n.rotation, 90, 1e-3f);
  // Turned a quarter left about the canvas's centre, (500, 250) on screen: its top edge now
  // lies on the left, pointing up the screen.
  expectNear(n.corners[0], {450, 255});
  expectNear(n.corners[1], {450, 245});
  // The bounds are the upright box around the turned corners, so 10 × 100 becomes 100 × 10.
  expectNear(n.bounds, {{450, 245}, {100, 10}});
}

TEST(UiDrawList, LeavesOutWhatIsNotShown) {
  UiTestScene s;
  auto& shown = s.box("Shown", {0, 0}, {10, 10}).addComponent<Image>();
  auto& disabled = s.box("Disabled", {0, 0}, {10, 10}).addComponent<Image>();
  disabled.setEnabled(false);
  auto& parent = s.box("Parent", {0, 0}, {10, 10});
  // Its own object stays active; the inactive parent is what hides it.
  auto& underInactive = s.box("Child", {0, 0}, {10, 10}, &parent).addComponent<Text>("hidden");
  parent.setActive(false);
  auto& noRect = s.canvasObject.createChild("NoRect").addComponent<Image>();
  auto& noTexture = s.box("Raw", {0, 0}, {10, 10}).addComponent<engine::RawImage>();
  auto& transparent = s.box("Clear", {0, 0}, {10, 10}).addComponent<Image>();
  transparent.setColor(Color::clear());
  auto& texture = s.box("Texture", {0, 0}, {10, 10})
                      .addComponent<engine::RawImage>(std::make_shared<engine::Texture>(
                          engine::Texture{.name = "t", .width = 1, .height = 1}));

  UiDrawList list;
  list.collect(s.t.engine, {1000, 500});
  EXPECT_NE(list.find(shown), nullptr);
  EXPECT_EQ(list.find(disabled), nullptr);
  EXPECT_EQ(list.find(underInactive), nullptr);
  EXPECT_EQ(list.find(noRect), nullptr);
  EXPECT_EQ(list.find(noTexture), nullptr);
  EXPECT_NE(list.find(transparent), nullptr) << "listed; the painter skips it";
  ASSERT_NE(list.find(texture), nullptr);
  EXPECT_EQ(list.find(texture)->kind, UiDrawKind::RawImage);
  EXPECT_EQ(list.find(texture)->texture, texture.texture().get());
  // The shown, the transparent and the textured graphic; nothing else got in.
  EXPECT_EQ(list.commands().size(), 3u);
}

TEST(UiDrawList, DrawsCanvasesBySortOrderThenHierarchy) {
  testing_support::TestEngine t;
  std::vector<const Image*> expectedOrder(3);
  const int orders[] = {5, 0, 0};
  // The place of each canvas in the drawing order. Canvas 0 has sort order 5 and comes last;
  // canvases 1 and 2 share order 0 and stay in the order they were created.
  const int drawnAt[] = {2, 0, 1};
  for (int i = 0; i < 3; ++i) {
    auto& canvasObject = t.engine.createObject("Canvas" + std::to_string(i));
    canvasObject.addComponent<engine::UiCanvas>(engine::UiCanvasSettings{.sortOrder = orders[i]});
    auto& parent = canvasObject.createChild("Parent");
    parent.addComponent<engine::UiRect>();
    auto& parentImage = parent.addComponent<Image>();
    auto& child = parent.createChild("Child");
    child.addComponent<engine::UiRect>();
    child.addComponent<Image>();
    expectedOrder[drawnAt[i]] = &parentImage;
  }
  UiDrawList list;
  list.collect(t.engine, {1920, 1080});
  ASSERT_EQ(list.commands().size(), 6u);
  ASSERT_EQ(list.canvases().size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    // Each canvas gives two commands, parent then child, so the canvas drawn at place i starts at
    // 2 × i.
    EXPECT_EQ(list.commands()[2 * i].graphic, expectedOrder[i]) << "canvas drawn " << i;
    // This is the canvas's place in drawing order, not in the order of creation.
    EXPECT_EQ(list.commands()[2 * i].canvas, static_cast<int>(i));
    EXPECT_EQ(list.commands()[2 * i + 1].graphic->object().name(), "Child") << "after its parent";
  }
  EXPECT_EQ(list.canvases()[2]->sortOrder(), 5);
}

TEST(UiDrawList, ScalesTextWithItsRect) {
  UiTestScene s;
  auto& o = s.box("Pulse", {0, 0}, {200, 100});
  auto& label = o.addComponent<Text>("GO");
  label.setFontSize(20);
  o.getComponent<engine::UiRect>()->setScale({1.5f, 1.5f});
  UiDrawList list;
  list.collect(s.t.engine, {2000, 1000});
  // The screen's scale of 2 and the rect's own 1.5 multiply: 20 becomes 60.
  EXPECT_NEAR(list.find(label)->pixelSize, 20 * 2 * 1.5f, 1e-3f);
}

TEST(BuiltinTextMeasure, MeasuresWithTheGameFontsAdvances) {
  EXPECT_FLOAT_EQ(measure.width("A", 2048, false), 1401);
  // Bold text has its own advances, so the flag matters for layout: this letter is 184 wider than
  // in the regular weight.
  EXPECT_FLOAT_EQ(measure.width("A", 2048, true), 1585);
  EXPECT_FLOAT_EQ(measure.width("", 20, false), 0);
  EXPECT_FLOAT_EQ(measure.width("\xc3\xa9", 2048, false), 1260) << "one character of two bytes";
  // The advances simply add up; nothing is taken off or added between the two letters.
  EXPECT_NEAR(measure.width("WW", 10, false), 2 * measure.width("W", 10, false), 1e-4f);
  EXPECT_NEAR(measure.lineHeight(2048), 2384, 1e-2f);
  EXPECT_NEAR(measure.ascent(2048), 1901, 1e-2f);
}

}  // namespace
