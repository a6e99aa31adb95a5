/*
 * Checks the way from UI objects to Dear ImGui vertices without opening a window. PainterBench
 * holds an engine with one canvas; UiDrawList::collect turns the active UI into commands,
 * UiCommandPainter::paint turns those into a draw list, and the tests read its vertices, the log
 * and the list's text runs. The last test also counts heap allocations, Dear ImGui's through the
 * two functions below and the rest through HeapCounter.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "content/AircraftData.h"
#include "content/LevelData.h"
#include "content/SettingsData.h"
#include "content/game/GameScene.h"
#include "engine/ui/BuiltinTextMeasure.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRect.h"
#include "game/progress/GameData.h"
#include "host/UiCommandPainter.h"
#include "host/UiFonts.h"
#include "platform/Platform.h"
#include "support/TestEngine.h"
#include "support/heap/HeapCounter.h"

namespace {

using engine::Vector2;

// Dear ImGui's own allocations (its draw list's buffers), counted while `gCountImGui` is set.
bool gCountImGui = false;
int64_t gImGuiAllocations = 0;
// Dear ImGui has no hook for growing a block in place: a buffer that grows asks for a new one, so
// each growth is counted here.
void* countingAlloc(size_t size, void*) {
  if (gCountImGui) ++gImGuiAllocations;
  return std::malloc(size);
}
// Has to match the malloc above. Dear ImGui keeps these two functions for the whole process, so
// contexts made by later tests use them too.
void countingFree(void* p, void*) {
  std::free(p);
}

// The painter with the game's fonts and no window, and a canvas of 1000 x 500 units shown at
// its reference size.
struct PainterBench {
  PainterBench() {
    // The context comes first because the fonts and the painter are both built on its font atlas.
    context = ImGui::CreateContext();
    fonts = std::make_unique<host::UiFonts>(*ImGui::GetIO().Fonts);
    painter = std::make_unique<host::UiCommandPainter>(*fonts, *ImGui::GetIO().Fonts);
    canvas.addComponent<engine::UiCanvas>(
        engine::UiCanvasSettings{.referenceResolution = {1000, 500}});
  }
  ~PainterBench() {
    // Taken down by hand in reverse order: left to the members' own destructors, the painter and
    // fonts would go only after the context whose atlas they use.
    painter.reset();
    fonts.reset();
    ImGui::DestroyContext(context);
  }

  engine::SceneObject& box(const std::string& name, Vector2 min, Vector2 size) {
    auto& o = canvas.createChild(name);
    // With anchors and pivot at zero, `min` is the box's lower-left corner, measured from the
    // canvas's lower-left corner.
    o.addComponent<engine::UiRect>(engine::UiRectSettings{
        .anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .position = min, .size = size});
    return o;
  }
  void paint() {
    list.collect(t.engine, {1000, 500}, *fonts);
    painter->paint(list, nullptr, &t.engine.log());
  }
  ImDrawList& drawn() { return painter->drawList(); }

  // Declared before `canvas`, whose initialiser creates an object in this engine.
  testing_support::TestEngine t;
  engine::SceneObject& canvas = t.engine.createObject("Canvas");
  ImGuiContext* context;
  std::unique_ptr<host::UiFonts> fonts;
  std::unique_ptr<host::UiCommandPainter> painter;
  engine::UiDrawList list;
};

TEST(UiCommandPainter, DrawsASpriteWithoutArtAsACheckerAndSaysSoOnce) {
  PainterBench b;
  b.box("Unknown", {100, 100}, {80, 80}).addComponent<engine::Image>(engine::Sprite{"NoSuchArt"});
  b.box("Known", {300, 100}, {80, 80}).addComponent<engine::Image>(engine::Sprite{"Coin"});
  b.paint();
  // The second paint is what tests "once": a message written on every frame would show up twice in
  // the log.
  b.paint();
  ASSERT_EQ(b.painter->missingArt().size(), 1u);
  EXPECT_EQ(b.painter->missingArt()[0], "NoSuchArt");
  auto lines = b.t.logSink->texts(engine::LogLevel::Info);
  EXPECT_EQ(
      std::count_if(lines.begin(), lines.end(),
                    [](const std::string& l) { return l.find("NoSuchArt") != std::string::npos; }),
      1);
  bool magenta = false;
  for (const ImDrawVert& v : b.drawn().VtxBuffer)
    magenta = magenta || v.col == IM_COL32(255, 0, 255, 255);
  EXPECT_TRUE(magenta);
}

// What the headless layout measures is what the window draws: the built-in measure agrees
// with the baked fonts, and the glyphs of a run stay within the width the list gave it.
TEST(UiCommandPainter, TextIsDrawnAsWideAsItWasMeasured) {
  PainterBench b;
  const auto& builtin = engine::BuiltinTextMeasure::instance();
  for (float size : {9.f, 14.f, 20.f, 33.f, 48.f, 80.f}) {
    for (bool bold : {false, true}) {
      for (const char* text : {"TOUCH TO START", "2 KM/H", "Mission 07: Rescue", "WWW iii"}) {
        SCOPED_TRACE(testing::Message() << text << " at " << size << (bold ? " bold" : ""));
        float real = b.fonts->width(text, size, bold);
        // The measures may differ by half a pixel or by 1%, whichever is more: 0.5 for a text 30
        // wide, 4 for one 400 wide.
        EXPECT_NEAR(real, builtin.width(text, size, bold), std::max(0.5f, real * 0.01f));
      }
    }
  }

  auto& label =
      b.box("Label", {100, 100}, {600, 100}).addComponent<engine::Text>("SKIP <b>MISSION</b>");
  label.setFontSize(40);
  b.paint();
  const engine::UiDrawCommand& command = *b.list.find(label);
  // Each edge starts at the opposite side of the box so that the first vertex moves it. If nothing
  // is drawn, `right` stays at the box's left edge and the last check fails.
  float left = command.bounds.max().x, right = command.bounds.min.x;
  for (const ImDrawVert& v : b.drawn().VtxBuffer) {
    left = std::min(left, v.pos.x);
    right = std::max(right, v.pos.x);
  }
  auto runs = b.list.runs(command);
  // The bold tag splits the label in two: "SKIP " in the regular face and "MISSION" in bold.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_GE(left, runs[0].position.x - 1);
  EXPECT_LE(right, runs[1].position.x + runs[1].width + 1);
  EXPECT_GT(right, runs[1].position.x + runs[1].width - 8) << "the last glyph reaches its end";
}

// The flight HUD of the first mission, painted frame after frame as its readouts change:
// once the buffers have grown, neither the list nor the painter allocates, whether it paints
// every picture afresh or keeps them in an atlas.
TEST(UiCommandPainter, PaintingTheFlightHudAllocatesNothingFromFrameToFrame) {
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "pictures kept in an atlas" : "pictures painted afresh");
    // Set before the bench makes its context, so that every block of that context is both
    // allocated and freed by this pair.
    ImGui::SetAllocatorFunctions(countingAlloc, countingFree);
    PainterBench b;
    host::SpriteAtlas atlas(2048);
    // The number 7 only labels draw commands: no such texture is made, and nothing here is
    // rendered.
    if (keep) b.painter->useAtlas(&atlas, reinterpret_cast<ImTextureID>(intptr_t{7}));
    // Hides the bench's own canvas, leaving the flight scene's UI to be collected.
    b.canvas.setActive(false);
    platform::PlatformSettings account;
    account.ads = content::SettingsData::load(content::SettingsData::defaultFile()).ads;
    platform::Platform platform{b.t.engine, account};
    auto levels = content::LevelData::load(content::LevelData::defaultFile());
    auto aircraft = content::AircraftData::load(content::AircraftData::defaultFile());
    ASSERT_TRUE(levels.ok() && aircraft.ok());
    content::GameScene::registerWith(b.t.engine, levels.levels, aircraft.aircraft, {.pilot = true});
    game::GameData::CurrentMission = 0;
    b.t.engine.loadSceneNow(content::GameScene::kSceneName);
    auto frames = [&](int count) {
      int64_t allocations = 0;
      for (int i = 0; i < count; ++i) {
        // The engine's tick runs before the counter exists, so what the game itself allocates is
        // left out; only collect and paint are measured.
        b.t.engine.tick(1.0 / 60);
        testing_support::HeapCounter counter;
        gImGuiAllocations = 0;
        gCountImGui = true;
        b.list.collect(b.t.engine, {1280, 720}, *b.fonts);
        b.painter->paint(b.list, nullptr, &b.t.engine.log());
        gCountImGui = false;
        allocations += counter.count() + gImGuiAllocations;
      }
      return allocations;
    };
    // One second of frames lets the buffers grow, and its count is thrown away. The next 600
    // frames, ten seconds of flight, must then add up to zero.
    frames(60);
    EXPECT_EQ(frames(600), 0);
    // A picture kept in the atlas needs far fewer vertices than one painted from its shapes, hence
    // the lower bound.
    EXPECT_GT(b.drawn().VtxBuffer.Size, keep ? 100 : 1000) << "the HUD was painted";
    if (keep) {
      EXPECT_GT(atlas.kept(), 5) << "its pictures are kept";
    }
    EXPECT_TRUE(b.painter->missingArt().empty());
  }
}

}  // namespace
