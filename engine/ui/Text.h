#pragma once

#include <string>
#include <string_view>

#include "engine/ui/UiAlignment.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

/// A text label. Its content is kept exactly as written, rich-text tags included
/// ("VIDEO STARTING IN <color=Orange>3 SEC</color>"); `plainText()` reads it without them.
/// Black, size 14, top left, rich text on; not a raycast target unless made one, so a label
/// lets touches through to what lies under it.
class Text final : public UiGraphic {
 public:
  explicit Text(std::string text = {});

  const std::string& text() const { return text_; }
  /// Replaces the content, reusing its storage.
  void setText(std::string_view text) { text_.assign(text); }
  /// The content as a reader sees it: without its tags while rich text is on, else as written.
  std::string plainText() const;

  int fontSize() const { return fontSize_; }
  void setFontSize(int size) { fontSize_ = size; }
  UiAlignment alignment() const { return alignment_; }
  void setAlignment(UiAlignment alignment) { alignment_ = alignment; }
  /// Whether tags are markup (on) or shown as written (off).
  bool richText() const { return richText_; }
  void setRichText(bool on) { richText_ = on; }

 private:
  std::string text_;
  int fontSize_ = 14;
  UiAlignment alignment_ = UiAlignment::TopLeft;
  bool richText_ = true;
};

}  // namespace engine
