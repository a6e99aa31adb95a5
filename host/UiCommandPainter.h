#pragma once

#include <imgui.h>
#include <imgui_internal.h>

#include <string>
#include <string_view>
#include <vector>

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

  ImDrawList& drawList() { return drawList_; }
  /// The sprite names drawn without art, in the order first met.
  const std::vector<std::string>& missingArt() const { return missing_; }

 private:
  void outlineFocus(const engine::UiDrawCommand& command);
  void reportMissing(std::string_view name, engine::Log* log);

  const UiFonts& fonts_;
  ImFontAtlas& atlas_;
  ImDrawListSharedData shared_;
  ImDrawList drawList_;
  SpriteCanvas canvas_;
  std::vector<std::string> missing_;
};

}  // namespace host
