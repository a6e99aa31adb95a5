#include "host/UiCommandPainter.h"

#include <algorithm>
#include <cmath>
#include <functional>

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

uint8_t channel(float v) {
  return static_cast<uint8_t>(std::clamp(v * 255, 0.f, 255.f) + 0.5f);
}

// Sub-pixel offsets and sizes of kept pictures are rounded to this fraction of a pixel: a
// sixty-fourth moves a hard rim by no more than a step of its colour or two.
constexpr float kSteps = 64;

// Room around kept text: glyphs reach a little past their advance and below their line.
constexpr int kTextMargin = 3;
// Stretches of text remembered from one frame to the next as candidates for the atlas.
constexpr size_t kTextCandidates = 256;

uint64_t textHash(std::string_view text, const ImFont* font, float size, ImU32 colour) {
  uint64_t h = std::hash<std::string_view>{}(text);
  h ^= reinterpret_cast<uintptr_t>(font) * 0x9E3779B97F4A7C15ull;
  h ^= (static_cast<uint64_t>(std::lround(size * kSteps)) << 8 | (colour >> IM_COL32_A_SHIFT)) *
       0xC2B2AE3D27D4EB4Full;
  return h;
}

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
    : fonts_(fonts),
      fontAtlas_(atlas),
      drawList_(&shared_),
      canvas_(drawList_),
      bakeList_(&bakeShared_),
      bakeCanvas_(bakeList_) {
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
  bakeShared_ = shared_;
}

void UiCommandPainter::useAtlas(SpriteAtlas* atlas, ImTextureID texture) {
  atlas_ = atlas;
  atlasTexture_ = texture;
  if (atlas_) {
    bakeList_.VtxBuffer.reserve(kReservedVertices);
    bakeList_.IdxBuffer.reserve(kReservedVertices * 3);
    textSeenBefore_.reserve(kTextCandidates);
    textSeenNow_.reserve(kTextCandidates);
  }
}

void UiCommandPainter::paint(const engine::UiDrawList& list, TextureSource* textures,
                             engine::Log* log) {
  engine::Vector2 screen = list.screenSize();
  shared_.TexUvWhitePixel = fontAtlas_.TexUvWhitePixel;
  shared_.TexUvLines = fontAtlas_.TexUvLines;
  shared_.ClipRectFullscreen = {0, 0, screen.x, screen.y};
  drawList_._ResetForNewFrame();
  drawList_.PushTextureID(fontAtlas_.TexID);
  drawList_.PushClipRectFullScreen();
  if (atlas_) {
    auto side = static_cast<float>(atlas_->size());
    bakeShared_.TexUvWhitePixel = shared_.TexUvWhitePixel;
    bakeShared_.TexUvLines = shared_.TexUvLines;
    bakeShared_.ClipRectFullscreen = {0, 0, side, side};
    bakeList_._ResetForNewFrame();
    bakeList_.PushTextureID(fontAtlas_.TexID);
    bakeList_.PushClipRectFullScreen();
    textSeenBefore_.swap(textSeenNow_);
    textSeenNow_.clear();
  }

  for (const engine::UiDrawCommand& command : list.commands()) {
    switch (command.kind) {
      case engine::UiDrawKind::Image: {
        engine::Color tint = shownTint(command);
        if (tint.a <= 0 || command.fillAmount <= 0) break;
        std::string_view name = list.spriteName(command);
        if (name.empty()) {
          canvas_.begin(command.corners, tint, command.fillAmount);
          canvas_.rect({0, 0}, {canvas_.width(), canvas_.height()}, {});
          break;
        }
        SpriteState state;
        if (const auto* toggle = command.graphic->object().getComponent<engine::Toggle>())
          state.on = toggle->isOn();
        if (!drawKept(command, name, tint, state)) {
          canvas_.begin(command.corners, tint, command.fillAmount);
          if (!SpriteArt::paint(name, canvas_, state)) {
            reportMissing(name, log);
            SpriteArt::paintMissing(canvas_);
          }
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
          if (drawKeptText(text, font.font, font.imguiSize, at, colorOf(run.color))) continue;
          drawList_.AddText(font.font, font.imguiSize, at, colorOf(run.color), text.data(),
                            text.data() + text.size());
        }
        break;
      }
    }
  }
  drawList_.PopClipRect();
  drawList_.PopTextureID();
  if (atlas_) {
    bakeList_.PopClipRect();
    bakeList_.PopTextureID();
  }
}

bool UiCommandPainter::drawKept(const engine::UiDrawCommand& command, std::string_view name,
                                engine::Color tint, SpriteState state) {
  if (!atlas_ || atlas_->full() || command.fillAmount < 1) return false;
  const auto& c = command.corners;
  engine::Vector2 across = c[1] - c[0], down = c[3] - c[0];
  // Upright pictures only: a turned one would be smudged by the texture's filtering.
  if (std::abs(across.y) > 1e-3f || std::abs(down.x) > 1e-3f) return false;
  float width = across.x, height = down.y;
  constexpr auto kLargest = static_cast<float>(SpriteAtlas::kLargest);
  if (!(width >= 1 && height >= 1 && width <= kLargest && height <= kLargest)) return false;
  if (!SpriteArt::has(name)) return false;

  // The picture is kept as it falls on the pixels, its offset inside its first pixel included,
  // so that the quad lies on whole pixels and shows it exactly as painting it there would.
  float left = std::floor(c[0].x), top = std::floor(c[0].y);
  auto phaseX = static_cast<int>(std::lround((c[0].x - left) * kSteps));
  auto phaseY = static_cast<int>(std::lround((c[0].y - top) * kSteps));
  if (phaseX == static_cast<int>(kSteps)) {
    left += 1;
    phaseX = 0;
  }
  if (phaseY == static_cast<int>(kSteps)) {
    top += 1;
    phaseY = 0;
  }
  bool ownColours = atlas_->keepsOwnColours(name);
  uint8_t r = channel(tint.r), g = channel(tint.g), b = channel(tint.b);
  SpriteAtlas::Key key{.name = name,
                       .on = state.on,
                       .width64 = static_cast<int>(std::lround(width * kSteps)),
                       .height64 = static_cast<int>(std::lround(height * kSteps)),
                       .phaseX64 = phaseX,
                       .phaseY64 = phaseY,
                       .alpha = channel(tint.a),
                       .colour = ownColours ? IM_COL32(r, g, b, 255) : SpriteAtlas::kWhite};
  const SpriteAtlas::Place* place = atlas_->find(key);
  if (!place) {
    float w = static_cast<float>(key.width64) / kSteps,
          h = static_cast<float>(key.height64) / kSteps;
    float offsetX = static_cast<float>(phaseX) / kSteps,
          offsetY = static_cast<float>(phaseY) / kSteps;
    constexpr int kMargin = SpriteAtlas::kMargin;
    place = atlas_->add(key, static_cast<int>(std::ceil(offsetX + w)) + 2 * kMargin,
                        static_cast<int>(std::ceil(offsetY + h)) + 2 * kMargin);
    if (!place) return false;
    float x = static_cast<float>(place->x + kMargin) + offsetX;
    float y = static_cast<float>(place->y + kMargin) + offsetY;
    engine::Color bakeTint =
        ownColours ? engine::Color{tint.r, tint.g, tint.b, tint.a} : engine::Color{1, 1, 1, tint.a};
    bakeCanvas_.begin({engine::Vector2{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, bakeTint, 1);
    SpriteArt::paint(name, bakeCanvas_, state);
    if (!ownColours && bakeCanvas_.keptOwnColours()) {
      // Painted white, which is right for a white tint; another colour wants its own.
      atlas_->learnKeepsOwnColours(name);
      if (key.colour != IM_COL32(r, g, b, 255)) return drawKept(command, name, tint, state);
    }
  }
  drawFromAtlas(*place, {left - SpriteAtlas::kMargin, top - SpriteAtlas::kMargin},
                ownColours ? IM_COL32_WHITE : IM_COL32(r, g, b, 255));
  return true;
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

bool UiCommandPainter::drawKeptText(std::string_view text, ImFont* font, float size, ImVec2 at,
                                    ImU32 colour) {
  if (!atlas_ || atlas_->full() || text.empty()) return false;
  auto alpha = static_cast<uint8_t>(colour >> IM_COL32_A_SHIFT);
  SpriteAtlas::Key key{.name = text,
                       .font = font,
                       .width64 = static_cast<int>(std::lround(size * kSteps)),
                       .alpha = alpha};
  const SpriteAtlas::Place* place = atlas_->find(key);
  if (!place) {
    // Text that changes every frame (a speed, a clock) is cheaper drawn glyph by glyph than
    // painted into the atlas and drawn again from it.
    uint64_t hash = textHash(text, font, size, colour);
    if (std::find(textSeenBefore_.begin(), textSeenBefore_.end(), hash) == textSeenBefore_.end()) {
      if (textSeenNow_.size() < kTextCandidates) textSeenNow_.push_back(hash);
      return false;
    }
    ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, text.data(), text.data() + text.size());
    place = atlas_->add(key, static_cast<int>(std::ceil(extent.x)) + 2 * kTextMargin,
                        static_cast<int>(std::ceil(std::max(extent.y, size))) + 2 * kTextMargin);
    if (!place) return false;
    // Painted white on whole pixels, as on the screen: the glyphs fall on the atlas's pixels
    // as they would on the screen's.
    bakeList_.AddText(
        font, size,
        {static_cast<float>(place->x + kTextMargin), static_cast<float>(place->y + kTextMargin)},
        IM_COL32(255, 255, 255, alpha), text.data(), text.data() + text.size());
  }
  drawFromAtlas(*place, {at.x - kTextMargin, at.y - kTextMargin}, colour | IM_COL32_A_MASK);
  return true;
}

void UiCommandPainter::drawFromAtlas(const SpriteAtlas::Place& place, ImVec2 min, ImU32 colour) {
  auto side = static_cast<float>(atlas_->size());
  ImVec2 max{min.x + static_cast<float>(place.width), min.y + static_cast<float>(place.height)};
  // The texture's rows run bottom up, as GL paints them.
  ImVec2 uvMin{static_cast<float>(place.x) / side, 1 - static_cast<float>(place.y) / side};
  ImVec2 uvMax{static_cast<float>(place.x + place.width) / side,
               1 - static_cast<float>(place.y + place.height) / side};
  drawList_.AddImage(atlasTexture_, min, max, uvMin, uvMax, colour);
}

}  // namespace host
