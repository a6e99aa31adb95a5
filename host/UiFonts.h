#pragma once

#include <array>
#include <string_view>

#include "engine/ui/TextMeasure.h"

struct ImFont;
struct ImFontAtlas;

namespace host {

/// The game's font, DejaVu Sans regular and bold, baked into a Dear ImGui font atlas at a set
/// of sizes; text of any other size is drawn from the nearest baked size at or above it, scaled
/// down (or from the largest, scaled up). It measures text exactly as it draws it, so the UI
/// draw list lays labels out in the real font.
///
/// Sizes are em sizes in pixels, as the draw list gives them; Dear ImGui's own font size is the
/// line height, `lineHeight(size)`.
class UiFonts final : public engine::TextMeasure {
 public:
  /// Where the font files are looked for.
  static constexpr const char* kRegularFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kBoldFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  /// The baked line heights, pixels.
  static constexpr std::array<float, 9> kBakedLineHeights{12, 15, 19, 24, 30, 38, 48, 60, 76};

  /// Adds the fonts to `atlas` and builds it (its pixels are then ready to upload). Throws
  /// `std::runtime_error` naming the file when a font cannot be read.
  explicit UiFonts(ImFontAtlas& atlas);

  /// The baked font to draw `pixelSize` text with, and the size to pass Dear ImGui's text calls.
  struct Choice {
    ImFont* font = nullptr;
    float imguiSize = 0;
  };
  Choice choose(float pixelSize, bool bold) const;
  /// The regular font baked nearest to `lineHeight`, for the developer overlay.
  ImFont* overlayFont() const { return regular_[1]; }

  float width(std::string_view text, float pixelSize, bool bold) const override;
  float lineHeight(float pixelSize) const override;
  float ascent(float pixelSize) const override;

 private:
  std::array<ImFont*, kBakedLineHeights.size()> regular_{};
  std::array<ImFont*, kBakedLineHeights.size()> bold_{};
};

}  // namespace host
