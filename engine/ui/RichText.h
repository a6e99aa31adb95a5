#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Color.h"

namespace engine {

/// A stretch of text drawn in one style.
struct TextRun {
  std::string text{};
  Color color{};
  bool bold = false;
  bool italic = false;
  float size = 0;  // font size; 0 for the text's own
};

/// The inline markup of UI texts: "<color=Orange>3 SEC</color>", "<color=#ffa500>", "<b>",
/// "<i>", "<size=40>" and their closing tags. Tag names and colour names ignore case; a colour
/// is a web colour name or "#RRGGBB" / "#RRGGBBAA". Anything else in angle brackets, a lone "<"
/// included, is plain text. Tags need not be closed, and a closing tag without its opening one
/// is dropped.
class RichText {
 public:
  /// The text as a reader sees it, without its tags.
  static std::string plain(std::string_view text);
  /// The text split into runs of one style, starting from `base` colour; no empty runs.
  static std::vector<TextRun> runs(std::string_view text, Color base);
  /// "orange", "Orange", "#ffa500", "#FFA500CC"; nothing for anything else.
  static std::optional<Color> parseColor(std::string_view value);
};

}  // namespace engine
