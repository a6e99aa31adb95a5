#pragma once

#include <imgui.h>
#include <imgui_internal.h>

#include <string>
#include <string_view>
#include <vector>

#include "host/SpriteArt.h"
#include "host/SpriteAtlas.h"
#include "host/SpriteCanvas.h"

namespace engine {
class Log;
class UiDrawList;
struct UiDrawCommand;
struct Texture;
}  // namespace engine

namespace host {

class UiFonts;

/// Turns the engine's UI draw list into a Dear ImGui draw list, with no window or GL: pictures
/// from `SpriteArt` on their quads, raw images as textured quads, text runs in the game's
/// font. Whoever owns the GL side gives the textures of raw images and renders `drawList()`.
///
/// A sprite name without art is drawn as a magenta checker and named once in the log. An image
/// whose control (a button, toggle...) is not interactable is drawn dimmed. Painting reuses
/// the draw list's buffers: a steady UI allocates nothing.
class UiCommandPainter {
 public:
  /// Where raw images' textures come from; null (no GL) draws them as grey quads.
  class TextureSource {
   public:
    virtual ~TextureSource() = default;
    /// The GL texture showing `texture`, or null when it has no pixels.
    virtual ImTextureID textureFor(const engine::Texture& texture) = 0;
  };

  /// `fonts` must have built the atlas this painter draws text from.
  UiCommandPainter(const UiFonts& fonts, ImFontAtlas& atlas);

  /// Fills `drawList()` afresh from `list` for a screen of its size. Missing art is named in
  /// `log` when one is given.
  void paint(const engine::UiDrawList& list, TextureSource* textures, engine::Log* log);

  /// Keeps pictures in `atlas`, whose texture is `texture` (premultiplied alpha, drawn by
  /// `UiDrawListRenderer` as such): a picture met for the first time at its size is painted
  /// into `bakeList()` at its place in the atlas, for the owner to render into the texture
  /// before `drawList()`, and every picture kept there is drawn as one quad of the texture.
  /// Without an atlas (null, the default) every picture is painted afresh each frame.
  /// Turned pictures, pictures filled only in part and very large ones are always painted.
  void useAtlas(SpriteAtlas* atlas, ImTextureID texture);

  ImDrawList& drawList() { return drawList_; }
  /// The pictures to add to the atlas this frame, in the atlas's pixels from its top-left
  /// corner; empty when none is new.
  ImDrawList& bakeList() { return bakeList_; }
  /// The sprite names drawn without art, in the order first met.
  const std::vector<std::string>& missingArt() const { return missing_; }

 private:
  void outlineFocus(const engine::UiDrawCommand& command);
  // Draws the picture from the atlas, painting it there first when new; false when it is not
  // for the atlas.
  bool drawKept(const engine::UiDrawCommand& command, std::string_view name, engine::Color tint,
                SpriteState state);
  // Draws a stretch of text from the atlas, painting it there first once it has been shown
  // the same for two frames; false when it is drawn glyph by glyph.
  bool drawKeptText(std::string_view text, ImFont* font, float size, ImVec2 at, ImU32 colour);
  void drawFromAtlas(const SpriteAtlas::Place& place, ImVec2 min, ImU32 colour);
  void reportMissing(std::string_view name, engine::Log* log);

  const UiFonts& fonts_;
  ImFontAtlas& fontAtlas_;
  ImDrawListSharedData shared_;
  ImDrawList drawList_;
  SpriteCanvas canvas_;
  ImDrawListSharedData bakeShared_;
  ImDrawList bakeList_;
  SpriteCanvas bakeCanvas_;
  SpriteAtlas* atlas_ = nullptr;
  ImTextureID atlasTexture_ = nullptr;
  // Text shown last frame and this one but not kept yet: kept when it is met again unchanged.
  std::vector<uint64_t> textSeenBefore_, textSeenNow_;
  std::vector<std::string> missing_;
};

}  // namespace host
