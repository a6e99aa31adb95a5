#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/game/GameScene.h"
#include "content/menu/MenuScene.h"
#include "content/splash/SplashSceneBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/flight/GUIManager.h"
#include "game/frontend/LevelsGUI.h"
#include "game/missions/GameManager.h"
#include "game/services/CrossPromotionManager.h"
#include "host/OffscreenGame.h"
#include "host/SpriteArt.h"
#include "host/SpriteCanvas.h"

namespace {

using engine::Vector2;
using host::SpriteArt;

// Every sprite name on an image anywhere in the loaded scene, shown or not.
void imageNames(const engine::SceneObject& object, std::set<std::string>& out) {
  for (size_t i = 0; i < object.componentCount(); ++i)
    if (auto* image = dynamic_cast<const engine::Image*>(&object.component(i)))
      if (!image->sprite().empty()) out.insert(image->sprite().name);
  for (size_t i = 0; i < object.childCount(); ++i)
    imageNames(object.child(i), out);
}

std::set<std::string> sceneNames(engine::Engine& engine) {
  std::set<std::string> names;
  engine.forEachRoot([&](const engine::SceneObject& root) { imageNames(root, names); });
  return names;
}

// The scenes as the game ships them: every image of every panel, and the pictures the game
// puts on images as it runs (glows, mission photos, promotion cards).
TEST(SpriteArt, EverySpriteTheScenesUseHasArt) {
#if defined(__SANITIZE_ADDRESS__)
  // With splash, menu and flight opened in one process, the leak checker's own scan at exit
  // crashes in its tracer ("Tracer caught signal 11") beside Mesa's threads, after the test has
  // passed. Which names have art does not depend on the sanitizers: the plain build checks it.
  GTEST_SKIP() << "checked in the build without sanitizers";
#endif
  host_test::OffscreenGame g(320, 180);
  std::set<std::string> used;

  content::SplashSceneBuilder::registerWith(g.engine());
  g.engine().loadSceneNow(content::SplashSceneBuilder::kSceneName);
  g.run(2);
  used.merge(sceneNames(g.engine()));

  g.startMenu();
  g.run(2);
  used.merge(sceneNames(g.engine()));
  for (const engine::Sprite& photo : g.menu().levels->MissionPhotos)
    used.insert(photo.name);
  for (const game::CrossProm& card : g.menu().crossPromotion->CP) {
    if (!card.gameImage_Android.empty()) used.insert(card.gameImage_Android.name);
    if (!card.gameImage_iOS.empty()) used.insert(card.gameImage_iOS.name);
  }

  g.startMission(0);
  g.run(2);
  used.merge(sceneNames(g.engine()));
  for (const engine::Sprite& glow : g.game().hud.hud->mThrottleHandleGlowSprite)
    used.insert(glow.name);
  for (const engine::Sprite& photo : g.game().hud.manager->mLevels)
    used.insert(photo.name);

  ASSERT_GT(used.size(), 30u) << "the scan found the scenes' images";
  for (const std::string& name : used)
    EXPECT_TRUE(SpriteArt::has(name)) << "no art for the sprite \"" << name << "\"";
}

TEST(SpriteArt, FamiliesTakeTheirNumberOrAnyName) {
  struct Case {
    const char* name;
    bool has;
  };
  const Case cases[] = {
      {"Mission01", true},  {"Mission16", true},         {"Level17", true},  {"Aircraft00", true},
      {"Aircraft10", true}, {"Promo_Ridge Rally", true}, {"Mission", false}, {"Mission1a", false},
      {"Promo_", false},    {"button", false},           {"", false},        {"Buttons", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SpriteArt::has(c.name), c.has) << c.name;
}

// A Dear ImGui draw list with no window: anti-aliased fills and lines, as the painter makes.
struct ArtBench {
  ArtBench() {
    context = ImGui::CreateContext();
    ImGui::GetIO().Fonts->Build();
    shared.TexUvWhitePixel = ImGui::GetIO().Fonts->TexUvWhitePixel;
    shared.TexUvLines = ImGui::GetIO().Fonts->TexUvLines;
    shared.SetCircleTessellationMaxError(0.3f);
    shared.InitialFlags = ImDrawListFlags_AntiAliasedFill | ImDrawListFlags_AntiAliasedLines |
                          ImDrawListFlags_AllowVtxOffset;
  }
  ~ArtBench() { ImGui::DestroyContext(context); }

  void reset(Vector2 screen) {
    shared.ClipRectFullscreen = {0, 0, screen.x, screen.y};
    list._ResetForNewFrame();
    list.PushClipRectFullScreen();
  }

  ImGuiContext* context;
  ImDrawListSharedData shared;
  ImDrawList list{&shared};
  host::SpriteCanvas canvas{list};
};

// A quad of `size` centred at (300, 300), turned `degrees` counter-clockwise on screen.
std::array<Vector2, 4> quad(Vector2 size, float degrees) {
  float a = degrees * 3.14159265f / 180, c = std::cos(a), s = std::sin(a);
  auto at = [&](float x, float y) { return Vector2{300 + x * c + y * s, 300 - x * s + y * c}; };
  float w = size.x / 2, h = size.y / 2;
  return {at(-w, -h), at(w, -h), at(w, h), at(-w, h)};
}

TEST(SpriteArt, EveryPictureDrawsInsideItsImage) {
  ArtBench bench;
  std::vector<std::string> names(SpriteArt::names().begin(), SpriteArt::names().end());
  for (int n = 1; n <= 17; ++n)
    names.push_back("Mission" + std::to_string(100 + n).substr(1));
  for (int n = 0; n <= 10; ++n)
    names.push_back("Aircraft" + std::to_string(100 + n).substr(1));
  names.push_back("Promo_Harbour Pilot");
  struct Shape {
    Vector2 size;
    float degrees;
  };
  const Shape shapes[] = {{{260, 100}, 0}, {{70, 300}, 0}, {{90, 90}, 30}, {{1280, 720}, 0}};
  const size_t icons = SpriteArt::names().size();
  for (size_t n = 0; n < names.size(); ++n) {
    const std::string& name = names[n];
    for (const Shape& shape : shapes) {
      // Pictures of scenes are clipped to their upright bounds, and never turned.
      if (n >= icons && shape.degrees != 0) continue;
      SCOPED_TRACE(name + " at " + std::to_string(shape.size.x) + "x" +
                   std::to_string(shape.size.y) + " turned " + std::to_string(shape.degrees));
      bench.reset({1600, 1000});
      auto corners = quad(shape.size, shape.degrees);
      bench.canvas.begin(corners, engine::Color::white(), 1);
      ASSERT_TRUE(SpriteArt::paint(name, bench.canvas));
      ASSERT_GT(bench.list.VtxBuffer.Size, 0) << "it draws something";
      // In the picture's own frame, give or take the anti-aliased fringe; a point outside
      // that its clip rect hides does not show.
      Vector2 across = (corners[1] - corners[0]) / shape.size.x;
      Vector2 down = (corners[3] - corners[0]) / shape.size.y;
      int outside = 0;
      for (const ImDrawCmd& cmd : bench.list.CmdBuffer) {
        for (unsigned i = cmd.IdxOffset; i < cmd.IdxOffset + cmd.ElemCount; ++i) {
          const ImDrawVert& v = bench.list.VtxBuffer[static_cast<int>(
              cmd.VtxOffset + bench.list.IdxBuffer[static_cast<int>(i)])];
          Vector2 p{std::clamp(v.pos.x, cmd.ClipRect.x, cmd.ClipRect.z),
                    std::clamp(v.pos.y, cmd.ClipRect.y, cmd.ClipRect.w)};
          Vector2 d = p - corners[0];
          float x = engine::dot(d, across), y = engine::dot(d, down);
          if (x < -1.5f || y < -1.5f || x > shape.size.x + 1.5f || y > shape.size.y + 1.5f)
            ++outside;
        }
      }
      EXPECT_EQ(outside, 0) << "of " << bench.list.VtxBuffer.Size << " points";
    }
  }
}

TEST(SpriteArt, APictureFilledInPartStopsAtItsFill) {
  ArtBench bench;
  for (const char* name : {"Button", "Coin", "Mission04"}) {
    SCOPED_TRACE(name);
    bench.reset({1000, 1000});
    bench.canvas.begin({Vector2{100, 100}, {300, 100}, {300, 200}, {100, 200}},
                       engine::Color::white(), 0.25f);
    SpriteArt::paint(name, bench.canvas);
    float right = 0;
    // Lines are cut by a clip rect, fills by their shape: look at what the clip lets through.
    for (const ImDrawCmd& cmd : bench.list.CmdBuffer) {
      for (unsigned i = cmd.IdxOffset; i < cmd.IdxOffset + cmd.ElemCount; ++i) {
        const ImDrawVert& v = bench.list.VtxBuffer[static_cast<int>(
            cmd.VtxOffset + bench.list.IdxBuffer[static_cast<int>(i)])];
        right = std::max(right, std::min(v.pos.x, cmd.ClipRect.z));
      }
    }
    EXPECT_LE(right, 150 + 1.5f);
    EXPECT_GT(right, 140) << "it is drawn up to its fill";
  }
}

}  // namespace
