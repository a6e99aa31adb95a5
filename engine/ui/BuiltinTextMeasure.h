#pragma once

#include "engine/ui/TextMeasure.h"

namespace engine {

/// The game's font (DejaVu Sans, regular and bold) measured without loading it: advances of the
/// printable ASCII characters from the font's own tables, an average advance for any other
/// character, no kerning, its ascent and descent for the line. Deterministic, so headless
/// layout tests measure what the window shows.
class BuiltinTextMeasure final : public TextMeasure {
 public:
  /// The one shared instance; it has no state.
  static const BuiltinTextMeasure& instance();

  float width(std::string_view text, float pixelSize, bool bold) const override;
  float lineHeight(float pixelSize) const override;
  float ascent(float pixelSize) const override;
};

}  // namespace engine
