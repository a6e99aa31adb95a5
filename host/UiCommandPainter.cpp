#include "host/UiCommandPainter.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiControl.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiGraphic.h"
#include "host/SpriteArt.h"
#include "host/UiFonts.h"

namespace host {

namespace {

constexpr int kReservedVertices = 16384;

ImU32 colorOf(engine::Color c) {
  return ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, c.a});
}

ImVec2 vec(engine::Vector2 v) {
  return {v.x, v.y};
}

// Controls that cannot be pressed show it, as a greyed-out button does.
engine::Color shownTint(const engine::UiDrawCommand& command) {
  engine::Color tint = command.color;
  const auto* control = command.graphic->object().getComponent<engine::UiControl>();
  if (control && !control->interactable())
    tint = {tint.r * 0.55f, tint.g * 0.55f, tint.b * 0.6f, tint.a * 0.75f};
  return tint;
}

}  // namespace

UiCommandPainter::UiCommandPainter(const UiFonts& fonts, ImFontAtlas& atlas)
    : fonts_(fonts), atlas_(atlas), drawList_(&shared_), canvas_(drawList_) {
  // Room for a busy screen from the first frame, so that its buffers do not grow in play when
  // a panel opens (the flight HUD takes a few thousand corners).
  drawList_.VtxBuffer.reserve(kReservedVertices);
  drawList_.IdxBuffer.reserve(kReservedVertices * 3);
  shared_.TexUvWhitePixel = atlas.TexUvWhitePixel;
  shared_.TexUvLines = atlas.TexUvLines;
  shared_.Font = fonts.overlayFont();
  shared_.FontSize = shared_.Font->FontSize;
  shared_.CurveTessellationTol = 1.25f;
  shared_.SetCircleTessellationMaxError(0.3f);
  shared_.InitialFlags = ImDrawListFlags_AntiAliasedLines | ImDrawListFlags_AntiAliasedFill |
                         ImDrawListFlags_AllowVtxOffset;
  if (!(atlas.Flags & ImFontAtlasFlags_NoBakedLines))
    shared_.InitialFlags |= ImDrawListFlags_AntiAliasedLinesUseTex;
}

void UiCommandPainter::paint(const engine::UiDrawList& list, TextureSource* textures,
                             engine::Log* log) {
  engine::Vector2 screen = list.screenSize();
  shared_.TexUvWhitePixel = atlas_.TexUvWhitePixel;
  shared_.TexUvLines = atlas_.TexUvLines;
  shared_.ClipRectFullscreen = {0, 0, screen.x, screen.y};
  drawList_._ResetForNewFrame();
  drawList_.PushTextureID(atlas_.TexID);
  drawList_.PushClipRectFullScreen();

  for (const engine::UiDrawCommand& command : list.commands()) {
    switch (command.kind) {
      case engine::UiDrawKind::Image: {
        engine::Color tint = shownTint(command);
        if (tint.a <= 0 || command.fillAmount <= 0) break;
        canvas_.begin(command.corners, tint, command.fillAmount);
        std::string_view name = list.spriteName(command);
        if (name.empty()) {
          canvas_.rect({0, 0}, {canvas_.width(), canvas_.height()}, {});
          break;
        }
        SpriteState state;
        if (const auto* toggle = command.graphic->object().getComponent<engine::Toggle>())
          state.on = toggle->isOn();
        if (!SpriteArt::paint(name, canvas_, state)) {
          reportMissing(name, log);
          SpriteArt::paintMissing(canvas_);
        }
        if (command.focused) outlineFocus(command);
        break;
      }
      case engine::UiDrawKind::RawImage: {
        if (command.color.a <= 0) break;
        ImTextureID id = textures ? textures->textureFor(*command.texture) : nullptr;
        const auto& c = command.corners;
        if (id) {
          drawList_.AddImageQuad(id, vec(c[0]), vec(c[1]), vec(c[2]), vec(c[3]), {0, 0}, {1, 0},
                                 {1, 1}, {0, 1}, colorOf(command.color));
        } else {
          canvas_.begin(c, command.color, 1);
          canvas_.rect({0, 0}, {canvas_.width(), canvas_.height()}, {120, 128, 140});
        }
        break;
      }
      case engine::UiDrawKind::Text: {
        for (const engine::UiTextRun& run : list.runs(command)) {
          if (run.color.a <= 0) continue;
          std::string_view text = list.text(run);
          UiFonts::Choice font = fonts_.choose(run.pixelSize, run.bold);
          // Whole pixels keep the glyphs as sharp as the atlas made them.
          ImVec2 at{std::round(run.position.x), std::round(run.position.y)};
          drawList_.AddText(font.font, font.imguiSize, at, colorOf(run.color), text.data(),
                            text.data() + text.size());
        }
        break;
      }
    }
  }
  drawList_.PopClipRect();
  drawList_.PopTextureID();
}

void UiCommandPainter::outlineFocus(const engine::UiDrawCommand& command) {
  // The control that Enter or the pad's A presses: a bright frame just outside its picture.
  ImVec2 corners[4];
  for (size_t i = 0; i < 4; ++i)
    corners[i] = vec(command.corners[i]);
  drawList_.AddPolyline(corners, 4, IM_COL32(255, 214, 64, 255), ImDrawFlags_Closed, 4);
}

void UiCommandPainter::reportMissing(std::string_view name, engine::Log* log) {
  for (const std::string& known : missing_)
    if (known == name) return;
  missing_.emplace_back(name);
  if (log)
    log->info("ui: no art for the sprite \"" + std::string(name) +
              "\"; it is drawn as a magenta checker (add it to host/SpriteArt.cpp)");
}

}  // namespace host
