/*
 * Stores a label's string and strips its tags on reading only in rich-text mode.
 */
#include "engine/ui/Text.h"

#include <utility>

#include "engine/ui/RichText.h"

namespace engine {

Text::Text(std::string text) : UiGraphic(Color::black(), false), text_(std::move(text)) {}

std::string Text::plainText() const {
  return richText_ ? RichText::plain(text_) : text_;
}

}  // namespace engine
