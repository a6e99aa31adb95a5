#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ui/UiDrawList.h"
#include "host/SpriteAtlas.h"
#include "host/UiCommandPainter.h"
#include "host/UiDrawListRenderer.h"

struct ImGuiContext;

namespace engine {
class Engine;
}

namespace host {

class UiFonts;

/// Paints the game's UI over the world, and the developer overlay over both, with Dear ImGui
/// as rasteriser and font atlas: the game's UI through `UiDrawListRenderer`, the overlay through
/// Dear ImGui's OpenGL 3 backend. Each frame it collects the engine's UI
/// draw list for the framebuffer's size, measuring text in the real font, paints it through
/// `UiCommandPainter` and renders it; the overlay is Dear ImGui's own widgets. The painter owns
/// its Dear ImGui context; nothing else in the game uses one.
class UiPainter {
 public:
  UiPainter();  // needs a current GL context
  ~UiPainter();
  UiPainter(const UiPainter&) = delete;
  UiPainter& operator=(const UiPainter&) = delete;

  /// Paints every shown canvas of `engine` into the bound framebuffer of `widthPx` × `heightPx`.
  void draw(engine::Engine& engine, int widthPx, int heightPx);
  /// The developer overlay (frame time, scene, objects, UI figures), when `visible`; after
  /// `draw` in the same frame.
  void drawOverlay(engine::Engine& engine, double frameMs, bool visible);
  /// The pointer as the host's own events last left it, in framebuffer pixels: the overlay's
  /// only input (Dear ImGui's SDL backend is not used).
  void setPointer(float xPx, float yPx, bool down);
  engine::Vector2 pointer() const { return {pointerX_, pointerY_}; }
  bool pointerDown() const { return pointerDown_; }

  /// The list painted last, for tests and tools.
  const engine::UiDrawList& drawList() const { return list_; }
  const UiFonts& fonts() const { return *fonts_; }
  /// Sprite names met without art.
  const std::vector<std::string>& missingArt() const { return painter_->missingArt(); }
  /// The pictures kept for the frames after.
  const SpriteAtlas& atlas() const { return *atlas_; }
  /// Whether pictures are kept in the atlas (the default) or painted afresh every frame.
  void keepPictures(bool keep);

 private:
  class Textures;
  class AtlasTexture;

  ImGuiContext* context_ = nullptr;
  std::unique_ptr<UiFonts> fonts_;
  std::unique_ptr<UiCommandPainter> painter_;
  std::unique_ptr<UiDrawListRenderer> renderer_;
  std::unique_ptr<Textures> textures_;
  std::unique_ptr<SpriteAtlas> atlas_;
  std::unique_ptr<AtlasTexture> atlasTexture_;
  engine::UiDrawList list_;
  int widthPx_ = 0, heightPx_ = 0;
  float pointerX_ = -1, pointerY_ = -1;
  bool pointerDown_ = false;
  uint64_t frames_ = 0;
};

}  // namespace host
