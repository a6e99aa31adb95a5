#pragma once

#include <string_view>

namespace engine {

/// How big text comes out in the font a host draws with. Sizes are the font's em size in
/// pixels: a label's font size (or a size tag's) times its canvas's scale. The UI draw list lays
/// text out with one of these; a window host passes its real font's, headless code and tests
/// `BuiltinTextMeasure`, which gives the same figures for the game's font.
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  /// The advance of `text` (UTF-8, one line, no tags) at `pixelSize`, in pixels; 0 for "".
  virtual float width(std::string_view text, float pixelSize, bool bold) const = 0;
  /// From the top of one line to the top of the next, in pixels.
  virtual float lineHeight(float pixelSize) const = 0;
  /// From the top of a line to its baseline, in pixels.
  virtual float ascent(float pixelSize) const = 0;
};

}  // namespace engine
