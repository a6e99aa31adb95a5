/*
 * Bakes the regular and bold font files at a fixed ladder of line heights into one atlas, then
 * measures text from the result. Width uses the same font and size that `choose` hands out for
 * drawing, while line height and ascent come from the built-in text measure.
 */
#include "host/UiFonts.h"

#include <imgui.h>

#include <cfloat>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/ui/BuiltinTextMeasure.h"

namespace host {

namespace {

// Latin-1, and the typographic punctuation the game's texts use (quotes, dashes, ellipsis,
// bullet).
constexpr ImWchar kGlyphs[] = {0x0020, 0x00ff, 0x2013, 0x2014, 0x2018, 0x201d,
                               0x2022, 0x2022, 0x2026, 0x2026, 0};

ImFont* load(ImFontAtlas& atlas, const char* file, float lineHeight) {
  // Dear ImGui asserts on a font file it cannot open, so a missing one becomes an exception first.
  if (!std::filesystem::exists(file))
    throw std::runtime_error(std::string("the UI font ") + file +
                             " is missing (install fonts-dejavu-core)");
  ImFontConfig config;
  config.OversampleH = 2;
  config.OversampleV = 1;
  config.PixelSnapH = false;
  ImFont* font = atlas.AddFontFromFileTTF(file, lineHeight, &config, kGlyphs);
  if (!font) throw std::runtime_error(std::string("cannot read the UI font ") + file);
  return font;
}

}  // namespace

UiFonts::UiFonts(ImFontAtlas& atlas) {
  for (size_t i = 0; i < kBakedLineHeights.size(); ++i) {
    regular_[i] = load(atlas, kRegularFile, kBakedLineHeights[i]);
    bold_[i] = load(atlas, kBoldFile, kBakedLineHeights[i]);
  }
  if (!atlas.Build()) throw std::runtime_error("cannot build the UI font atlas");
}

UiFonts::Choice UiFonts::choose(float pixelSize, bool bold) const {
  float wanted = lineHeight(pixelSize);
  const auto& fonts = bold ? bold_ : regular_;
  // Starts at the largest, which stays picked when none is big enough. A wanted height of 20
  // accepts 18.8 and up, so 19 is scaled up slightly; 21 needs 19.74, so 24 is scaled down.
  size_t pick = kBakedLineHeights.size() - 1;
  // A little smaller than wanted still reads better than much bigger scaled down.
  for (size_t i = 0; i < kBakedLineHeights.size(); ++i) {
    if (kBakedLineHeights[i] >= wanted * 0.94f) {
      pick = i;
      break;
    }
  }
  return {fonts[pick], wanted};
}

float UiFonts::width(std::string_view text, float pixelSize, bool bold) const {
  if (text.empty() || !(pixelSize > 0)) return 0;
  Choice c = choose(pixelSize, bold);
  // The end pointer is passed because a string view need not end in a zero; FLT_MAX and 0 turn off
  // clipping and wrapping.
  return c.font->CalcTextSizeA(c.imguiSize, FLT_MAX, 0, text.data(), text.data() + text.size()).x;
}

float UiFonts::lineHeight(float pixelSize) const {
  return engine::BuiltinTextMeasure::instance().lineHeight(pixelSize);
}

float UiFonts::ascent(float pixelSize) const {
  return engine::BuiltinTextMeasure::instance().ascent(pixelSize);
}

}  // namespace host
