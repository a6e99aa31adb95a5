#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "content/SettingsScreen.h"
#include "content/game/GameScene.h"
#include "content/menu/MenuScene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRect.h"
#include "game/missions/DisplayMissionSummary.h"
#include "host/OffscreenGame.h"
#include "host/UiPainter.h"

namespace {

using engine::Rect;

bool isTextColour(engine::Color pixel, engine::Color text) {
  return std::abs(pixel.r - text.r) < 0.12f && std::abs(pixel.g - text.g) < 0.12f &&
         std::abs(pixel.b - text.b) < 0.12f;
}

int textPixels(const host::Pixels& picture, Rect box, engine::Color text) {
  int n = 0;
  for (int y = static_cast<int>(box.min.y); y < static_cast<int>(box.max().y); ++y)
    for (int x = static_cast<int>(box.min.x); x < static_cast<int>(box.max().x); ++x)
      if (isTextColour(picture.at(x, y), text)) ++n;
  return n;
}

Rect grown(Rect r, float by) {
  return {{r.min.x - by, r.min.y - by}, {r.size.x + 2 * by, r.size.y + 2 * by}};
}

// The first mission's take-off roll: the speed readout is written in its box on the HUD's
// plate, in the HUD's text colour, and nothing of it spills out around the box. One window a
// test: each screen size runs in a process of its own.
class SpeedReadout : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(SpeedReadout, IsDrawnInsideItsBox) {
  auto [width, height] = GetParam();
  host_test::OffscreenGame g(width, height);
  g.startMission(0, 0, true);
  const host::Pixels& picture = g.run(90);
  const engine::Text& speed = *g.game().hud.speed;
  ASSERT_FALSE(speed.text().empty());
  const engine::UiDrawCommand* command = g.window().uiPainter().drawList().find(speed);
  ASSERT_NE(command, nullptr) << "the speed readout is drawn";
  Rect box = command->bounds;
  EXPECT_LE(command->textSize.x, box.width()) << speed.text() << " fits its box";
  int inside = textPixels(picture, box, speed.color());
  EXPECT_GT(inside, 40) << speed.text() << " shows in " << box.min.x << "," << box.min.y;
  // A band around the box, inside the plate, where nothing of the readout may show.
  Rect band = grown(box, 10);
  int around = textPixels(picture, band, speed.color()) - inside;
  EXPECT_EQ(around, 0);
  EXPECT_TRUE(g.window().uiPainter().missingArt().empty())
      << "no art for " << g.window().uiPainter().missingArt().front();
}

INSTANTIATE_TEST_SUITE_P(UiPainter, SpeedReadout,
                         testing::Values(std::pair{1280, 720}, std::pair{1024, 768}),
                         [](const testing::TestParamInfo<std::pair<int, int>>& size) {
                           return std::to_string(size.param.first) + "x" +
                                  std::to_string(size.param.second);
                         });

// Pictures and text kept in the sprite atlas look as they do painted afresh each frame, on the
// frame that paints them into it and on the frames that only draw them from it: at sub-pixel
// places and sizes, tinted, see-through, keeping some colours of their own on any tint, turned
// (never kept), text in colour and in bold, and on a screen of more large pictures than the
// atlas holds.
TEST(UiPainter, KeptPicturesLookAsTheyDoPaintedAfresh) {
  constexpr int kW = 640, kH = 360;
  struct Picture {
    const char* sprite;  // a label's text when `textSize` is set
    engine::Vector2 position, size;
    engine::Color tint = engine::Color::white();
    float rotation = 0;
    int textSize = 0;
  };
  struct Case {
    const char* name;
    std::vector<Picture> pictures;
  };
  std::vector<Picture> crowd;
  for (int i = 0; i < 40; ++i)
    crowd.push_back({"Panel",
                     {static_cast<float>(i * 7), static_cast<float>(i * 3)},
                     {300.f + static_cast<float>(i), 200.f + static_cast<float>(i) * 0.5f},
                     {0.5f, 0.7f, 1, 0.9f}});
  const std::vector<Case> cases = {
      {"a screen of controls",
       {{"ButtonBlue", {10.3f, 20.6f}, {90.4f, 40.2f}},
        {"Button", {120.55f, 20.1f}, {100, 44.7f}, {0.3f, 0.8f, 0.4f, 1}},
        {"ToggleOn", {240.2f, 20}, {80, 40}, {0.9f, 0.5f, 0.2f, 1}},
        {"ToggleOff", {340.7f, 20.45f}, {80, 40}, {0.9f, 0.5f, 0.2f, 1}},
        {"Coin", {440.5f, 10.5f}, {64, 64}, {1, 1, 1, 0.5f}},
        {"ArrowLeft", {20.125f, 120.875f}, {87.3f, 87.3f}},
        {"Button", {200, 150}, {120, 50}, engine::Color::white(), 30},
        {"ThrottleTrack", {560.2f, 100.3f}, {67, 240.6f}, {1, 1, 1, 0.55f}},
        {"X2 SPEED", {20.4f, 250.3f}, {200, 40}, {1, 0.8f, 0.2f, 1}, 0, 22},
        {"Take off and <b>race</b> through the first gate",
         {20, 300.6f},
         {500, 40},
         {1, 1, 1, 0.6f},
         0,
         17}}},
      {"more large pictures than the atlas holds", crowd},
  };
  host_test::OffscreenGame g(kW, kH);
  for (const Case& c : cases) {
    auto& canvas = g.engine().createObject("Canvas");
    canvas.addComponent<engine::UiCanvas>(
        engine::UiCanvasSettings{.referenceResolution = {kW, kH}});
    for (const Picture& p : c.pictures) {
      auto& o = canvas.createChild(p.sprite);
      // Placed by their top-left corner, from the screen's top-left corner.
      o.addComponent<engine::UiRect>(
          engine::UiRectSettings{.anchorMin = {0, 1},
                                 .anchorMax = {0, 1},
                                 .pivot = {0, 1},
                                 .position = {p.position.x, -p.position.y},
                                 .size = p.size,
                                 .rotation = p.rotation});
      if (p.textSize > 0) {
        auto& label = o.addComponent<engine::Text>(p.sprite);
        label.setFontSize(p.textSize);
        label.setColor(p.tint);
      } else {
        o.addComponent<engine::Image>(engine::Sprite{p.sprite}).setColor(p.tint);
      }
    }
    host::UiPainter& painter = g.window().uiPainter();
    auto picture = [&](bool keep) {
      painter.keepPictures(keep);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glViewport(0, 0, kW, kH);
      glClearColor(0.35f, 0.55f, 0.3f, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      painter.draw(g.engine(), kW, kH);
      std::vector<uint8_t> pixels(static_cast<size_t>(kW) * kH * 4);
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      glReadBuffer(GL_BACK);
      glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
      return pixels;
    };
    std::vector<uint8_t> afresh = picture(false);
    std::vector<uint8_t> painted = picture(true);
    EXPECT_GT(painter.atlas().kept(), 3) << c.name;
    std::vector<uint8_t> kept = picture(true);
    std::vector<uint8_t> keptAgain = picture(true);
    int drawn = 0;
    for (size_t i = 0; i < afresh.size(); i += 4)
      drawn += afresh[i] != 89 || afresh[i + 1] != 140;
    EXPECT_GT(drawn, 20000) << c.name << ": the pictures are drawn";
    const std::vector<uint8_t>* frames[] = {&painted, &kept, &keptAgain};
    for (size_t f = 0; f < 3; ++f) {
      int differing = 0;
      for (size_t i = 0; i < afresh.size(); ++i)
        differing += std::abs(afresh[i] - (*frames[f])[i]) > 3;
      EXPECT_EQ(differing, 0) << c.name << ", frame " << f + 1 << " kept";
    }
    canvas.setActive(false);
  }
}

// F1 shows Dear ImGui's own window over the game, and the mouse moves its pointer even while
// the game's controls take the mouse.
TEST(UiPainter, TheDeveloperOverlayShowsOnF1AndFollowsTheMouse) {
  host_test::OffscreenGame g(640, 360);
  g.startMenu();
  engine::Color before = g.run(3).at(30, 30);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_F1;
  SDL_PushEvent(&key);
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.windowID = SDL_GetWindowID(g.window().window());
  motion.motion.x = 200;
  motion.motion.y = 100;
  SDL_PushEvent(&motion);
  engine::Color after = g.run(2).at(30, 30);
  EXPECT_TRUE(g.window().overlayVisible());
  EXPECT_GT(
      std::abs(after.r - before.r) + std::abs(after.g - before.g) + std::abs(after.b - before.b),
      0.1f)
      << "the overlay's window covers the top-left corner";
  EXPECT_FLOAT_EQ(g.window().uiPainter().pointer().x,
                  200.f * static_cast<float>(g.window().widthPx()) / 640);
  EXPECT_FALSE(g.window().uiPainter().pointerDown());
}

// With FERNFLIGHT_UI_PICTURES set to a folder, writes the screens a player sees there, for a
// person to look at; otherwise does nothing.
TEST(UiPainter, WritesTheScreensForAPersonToLookAtWhenAsked) {
  const char* folder = std::getenv("FERNFLIGHT_UI_PICTURES");
  if (!folder) GTEST_SKIP() << "set FERNFLIGHT_UI_PICTURES to a folder to get the pictures";
  for (auto [width, height] : {std::pair{1280, 720}, {1024, 768}}) {
    host_test::OffscreenGame g(width, height);
    std::string size = std::to_string(width) + "x" + std::to_string(height);
    auto shoot = [&](const std::string& name, int frames) {
      std::string error;
      EXPECT_TRUE(
          g.run(frames).writePng(std::string(folder) + "/" + name + "-" + size + ".png", error))
          << error;
    };
    g.startMenu();
    g.run(5);
    g.menu().welcomePopup->setActive(false);
    shoot("menu", 30);
    g.menu().levelsPanel->setActive(true);
    g.menu().mainMenu->setActive(false);
    shoot("missions", 10);
    g.menu().summaryPanel->setActive(true);
    game::DisplayMissionSummary::Agent->UpdateMissionSummary(3);
    shoot("summary", 10);
    g.menu().summaryPanel->setActive(false);
    g.menu().levelsPanel->setActive(false);
    g.menu().garagePanel->setActive(true);
    shoot("garage", 10);
    g.menu().garagePanel->setActive(false);
    g.menu().settings.panel->setActive(true);
    shoot("settings", 10);
    g.menu().settings.panel->setActive(false);
    g.menu().ratePopup->setActive(true);
    shoot("rate", 10);
    g.menu().ratePopup->setActive(false);
    g.menu().houseAdsPanel->setActive(true);
    shoot("houseads", 10);
    g.menu().houseAdsPanel->setActive(false);

    g.startMission(0, 0, true);
    shoot("flight", 120);
    SDL_Event f1{};
    f1.type = SDL_KEYDOWN;
    f1.key.keysym.sym = SDLK_F1;
    SDL_PushEvent(&f1);
    shoot("overlay", 2);
    SDL_PushEvent(&f1);
    g.game().hud.pausePanel->setActive(true);
    shoot("pause", 5);
  }
}

}  // namespace
