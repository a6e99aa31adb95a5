#pragma once

#include <string_view>
#include <vector>

#include "engine/ui/Color.h"

namespace engine {

/// A stretch of a text with no tag in it, drawn in one style. Its characters are contiguous in
/// the text that was scanned.
struct TextSegment {
  std::string_view text{};
  Color color{};
  bool bold = false;
  bool italic = false;
  float size = 0;  // font size from a size tag; 0 for the text's own
};

/// Walks a text with the UI's inline markup (see `RichText`) stretch by stretch, without
/// copying it: for drawing a label every frame. One scanner is reused from text to text; once
/// its style stacks have grown to the deepest nesting seen, it allocates nothing.
///
///   scanner.start(text.text(), text.color());
///   for (TextSegment s; scanner.next(s);) draw(s.text, s.color, s.bold);
class RichTextScanner {
 public:
  /// Starts on `text`, which must outlive the scan, in `base` colour. With `markup` false the
  /// whole text is one segment in the base style, tags included.
  void start(std::string_view text, Color base, bool markup = true);
  /// The next segment: the longest stretch of characters up to the next tag; false once the
  /// text is used up. Segments are never empty; neighbours may share a style.
  bool next(TextSegment& out);

 private:
  std::string_view text_;
  size_t at_ = 0;
  bool markup_ = true;
  std::vector<Color> colors_;
  std::vector<float> sizes_;
  int bold_ = 0;
  int italic_ = 0;
};

}  // namespace engine
