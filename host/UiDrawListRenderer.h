#pragma once

#include <imgui.h>

#include <cstdint>
#include <vector>

namespace host {

/// Renders one Dear ImGui draw list, the game's UI, with OpenGL 3.3 core: blended over the
/// bound framebuffer, in the list's order, each command in its clip rectangle. The stretches of
/// triangles that take only the font atlas's white pixel (plates, buttons, their rims: most of
/// the UI's pixels) are drawn by a program that reads no texture, the rest (text, pictures) by
/// one that multiplies the texture by the colour; both give the same colours, and the software
/// renderer no longer samples a texture at every pixel of every plate.
class UiDrawListRenderer {
 public:
  /// Needs a current OpenGL 3.3 core context; throws `std::runtime_error` when a shader fails.
  UiDrawListRenderer();
  ~UiDrawListRenderer();
  UiDrawListRenderer(const UiDrawListRenderer&) = delete;
  UiDrawListRenderer& operator=(const UiDrawListRenderer&) = delete;

  /// Draws `list` into the bound framebuffer of `widthPx` × `heightPx`, its coordinates in
  /// pixels from the top-left corner. `whitePixel` is where the atlas keeps its white pixel.
  /// Leaves blending, the scissor test, the program and the vertex array unbound or off.
  /// `premultiplied`, when not 0, is a texture whose colours are already multiplied by their
  /// alpha (the sprite atlas): its triangles are blended as such.
  void render(const ImDrawList& list, ImVec2 whitePixel, int widthPx, int heightPx,
              unsigned premultiplied = 0);

  /// Draw calls of the last list, and how many of them read no texture.
  int drawCalls() const { return drawCalls_; }
  int plainDrawCalls() const { return plainDrawCalls_; }

 private:
  struct Program {
    unsigned id = 0;
    int scale = -1;
  };
  // A stretch of one command's triangles that all take, or do not take, the texture.
  struct Run {
    unsigned texture;
    ImVec4 clip;
    unsigned firstIndex;
    unsigned count;
    unsigned vertexOffset;
    bool plain;
  };
  void splitIntoRuns(const ImDrawList& list, ImVec2 whitePixel, unsigned premultiplied);

  Program textured_, plain_;
  unsigned vao_ = 0, vertices_ = 0, indices_ = 0;
  std::vector<Run> runs_;
  int drawCalls_ = 0;
  int plainDrawCalls_ = 0;
};

}  // namespace host
