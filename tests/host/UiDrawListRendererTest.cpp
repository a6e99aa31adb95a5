/*
 * Draws the same Dear ImGui lists with the game's UiDrawListRenderer and with Dear ImGui's OpenGL
 * backend, and compares the pixels. An OffscreenGame supplies the GL context and the font texture;
 * each case fills a list of its own, and pictureOf clears the window, runs one renderer and reads
 * the result back. Both renderers get the same list, so a difference comes from how it is drawn.
 */
#include <backends/imgui_impl_opengl3.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "host/OffscreenGame.h"
#include "host/UiDrawListRenderer.h"

namespace {

// Used for the window, the viewport and the lists' coordinates alike, so one unit in a list is one
// pixel.
constexpr int kWidth = 320, kHeight = 180;

// The window's picture after `draw` over a dark red clear, bottom row first.
std::vector<uint8_t> pictureOf(const std::function<void()>& draw) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, kWidth, kHeight);
  glClearColor(0.4f, 0.05f, 0.05f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  draw();
  std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Nothing swaps the buffers between drawing and reading, so the picture is still in the back
  // buffer.
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

struct Case {
  const char* name;
  std::function<void(ImDrawList&, ImFont*)> paint;
};

// Each list, drawn with the game's renderer and with Dear ImGui's own OpenGL backend, gives the
// same picture to within a step of rounding: plates that take no texture keep their colours
// and their blending, text keeps its glyphs, and clip rectangles cut in the same place.
TEST(UiDrawListRenderer, DrawsWhatDearImGuisOwnBackendDraws) {
  host_test::OffscreenGame game(kWidth, kHeight);
  game.run(1);  // the UI painter's Dear ImGui context, with its fonts' texture
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  ImFont* font = atlas.Fonts[0];
  // Lists made by hand need their own shared data: the white pixel and line coordinates must be
  // those of the atlas whose texture is bound, or plates and lines would sample glyphs.
  ImDrawListSharedData shared;
  shared.TexUvWhitePixel = atlas.TexUvWhitePixel;
  shared.TexUvLines = atlas.TexUvLines;
  shared.Font = font;
  shared.FontSize = font->FontSize;
  shared.ClipRectFullscreen = {0, 0, kWidth, kHeight};
  shared.CurveTessellationTol = 1.25f;
  shared.SetCircleTessellationMaxError(0.3f);
  shared.InitialFlags = ImDrawListFlags_AntiAliasedLines | ImDrawListFlags_AntiAliasedFill |
                        ImDrawListFlags_AllowVtxOffset;
  // Made after the game, whose window brings the GL context.
  host::UiDrawListRenderer renderer;

  const Case cases[] = {
      {"a see-through plate with a rounded rim",
       [](ImDrawList& l, ImFont*) {
         l.AddRectFilled({20, 20}, {200, 90}, IM_COL32(30, 60, 120, 160), 12);
         l.AddRect({20, 20}, {200, 90}, IM_COL32(255, 255, 255, 200), 12, 0, 3);
       }},
      {"text on a plate, a dot between words, a gradient after",
       [](ImDrawList& l, ImFont* f) {
         l.AddRectFilled({10, 10}, {300, 60}, IM_COL32(20, 40, 80, 200));
         l.AddText(f, 24, {16, 20}, IM_COL32(255, 220, 90, 255), "SPEED");
         // Puts an untextured shape between two runs of text, so the renderer has to go from
         // glyphs to plain colour and back within one list.
         l.AddCircleFilled({120, 34}, 3, IM_COL32_WHITE);
         l.AddText(f, 24, {130, 20}, IM_COL32_WHITE, "120 KM/H");
         l.AddRectFilledMultiColor({10, 80}, {300, 170}, IM_COL32(255, 0, 0, 255),
                                   IM_COL32(0, 255, 0, 255), IM_COL32(0, 0, 255, 128),
                                   IM_COL32(255, 255, 255, 0));
       }},
      {"a clip rectangle over part of a circle",
       [](ImDrawList& l, ImFont*) {
         l.PushClipRect({100, 40}, {220, 120});
         // The circle spans 90 to 230 across and 20 to 160 down, so the clip rectangle cuts it on
         // all four sides.
         l.AddCircleFilled({160, 90}, 70, IM_COL32(90, 200, 90, 230));
         l.PopClipRect();
         // Crosses the full width after the pop, which shows if the clip rectangle stays in force
         // too long.
         l.AddLine({0, 170}, {320, 100}, IM_COL32(255, 255, 0, 255), 2);
       }},
  };
  for (const Case& c : cases) {
    ImDrawList list(&shared);
    // A new list has no draw command yet; the reset adds the first one, which the pushes below
    // then fill in.
    list._ResetForNewFrame();
    list.PushTextureID(atlas.TexID);
    list.PushClipRectFullScreen();
    c.paint(list, font);
    list.PopClipRect();
    list.PopTextureID();

    std::vector<uint8_t> ours =
        pictureOf([&] { renderer.render(list, atlas.TexUvWhitePixel, kWidth, kHeight); });
    // Makes sure the path without a texture was taken; otherwise equal pictures would say nothing
    // about it.
    EXPECT_GT(renderer.plainDrawCalls(), 0) << c.name;
    std::vector<uint8_t> theirs = pictureOf([&] {
      ImDrawList* lists[] = {&list};
      // Filled in by hand because the list belongs to no Dear ImGui frame. Position zero and scale
      // 1 keep its coordinates equal to pixels.
      ImDrawData data;
      data.Valid = true;
      data.CmdLists = lists;
      data.CmdListsCount = 1;
      data.TotalVtxCount = list.VtxBuffer.Size;
      data.TotalIdxCount = list.IdxBuffer.Size;
      data.DisplayPos = {0, 0};
      data.DisplaySize = {kWidth, kHeight};
      data.FramebufferScale = {1, 1};
      ImGui_ImplOpenGL3_RenderDrawData(&data);
    });
    int differing = 0, changed = 0;
    // Compares red, green and blue and leaves alpha out; a pixel counts once however many of its
    // channels differ by more than 1.
    for (size_t i = 0; i < ours.size(); i += 4) {
      bool differs = false;
      for (size_t k = 0; k < 3; ++k)
        differs |= std::abs(int{ours[i + k]} - int{theirs[i + k]}) > 1;
      differing += differs;
      // The clear colour in bytes: 0.4 * 255 is 102, and 0.05 * 255 is 12.75, rounded to 13. Any
      // other pixel was drawn on, so two blank pictures cannot pass as equal.
      changed += theirs[i] != 102 || theirs[i + 1] != 13 || theirs[i + 2] != 13;
    }
    EXPECT_GT(changed, 500) << c.name << ": the list draws something";
    EXPECT_EQ(differing, 0) << c.name;
  }
}

}  // namespace
