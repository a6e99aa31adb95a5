/*
 * Cuts marked-up text into segments of one style without copying characters. After start has reset
 * the position and style, each call to next applies the tags at the current position, then extends
 * a segment up to the next tag that readTag accepts. Colours and sizes are stacks, so closing a
 * tag brings back the enclosing value; bold and italic need only a nesting depth. For "a<b>c</b>",
 * next yields "a", then a bold "c", then false.
 */
#include "engine/ui/RichTextScanner.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "engine/ui/RichText.h"

namespace engine {

namespace {

enum class TagKind { Color, Bold, Italic, Size };

struct Tag {
  TagKind kind = TagKind::Bold;
  bool closing = false;
  Color color;
  float size = 0;
  size_t length = 0;  // characters from '<' to '>' inclusive
};

char lowerChar(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lowerChar(a[i]) != lowerChar(b[i])) return false;
  return true;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ')
    s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ')
    s.remove_suffix(1);
  return s;
}

std::optional<TagKind> kindNamed(std::string_view name) {
  if (equalsIgnoringCase(name, "color")) return TagKind::Color;
  if (equalsIgnoringCase(name, "b")) return TagKind::Bold;
  if (equalsIgnoringCase(name, "i")) return TagKind::Italic;
  if (equalsIgnoringCase(name, "size")) return TagKind::Size;
  return std::nullopt;
}

// The tag starting at `text[at]` (a '<'), if it is one this markup knows.
std::optional<Tag> readTag(std::string_view text, size_t at) {
  // The first '>' ends the tag, even inside quotes.
  size_t end = text.find('>', at + 1);
  if (end == std::string_view::npos) return std::nullopt;
  std::string_view body = text.substr(at + 1, end - at - 1);
  Tag tag;
  tag.length = end - at + 1;
  if (!body.empty() && body.front() == '/') {
    tag.closing = true;
    body.remove_prefix(1);
  }
  size_t equals = body.find('=');
  // Without an '=', `equals` is npos and substr takes the whole body as the name.
  std::optional<TagKind> kind = kindNamed(trim(body.substr(0, equals)));
  if (!kind) return std::nullopt;
  tag.kind = *kind;
  bool hasValue = equals != std::string_view::npos;
  bool wantsValue = !tag.closing && (tag.kind == TagKind::Color || tag.kind == TagKind::Size);
  // Only opening colour and size tags take a value, and they must have one: "<color>", "<b=1>" and
  // "</size=40>" are all refused and stay as text.
  if (hasValue != wantsValue) return std::nullopt;
  if (!wantsValue) return tag;

  std::string_view value = trim(body.substr(equals + 1));
  // The length test keeps a lone quote from being taken for both ends of a pair.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  if (tag.kind == TagKind::Color) {
    std::optional<Color> color = RichText::parseColor(value);
    if (!color) return std::nullopt;
    tag.color = *color;
  } else {
    auto [rest, error] = std::from_chars(value.data(), value.data() + value.size(), tag.size);
    // The number must use up the whole value, so "40px" is refused. Writing the last test as a
    // negated comparison also turns away NaN, which from_chars can read.
    if (error != std::errc() || rest != value.data() + value.size() || !(tag.size > 0))
      return std::nullopt;
  }
  return tag;
}

}  // namespace

void RichTextScanner::start(std::string_view text, Color base, bool markup) {
  text_ = text;
  at_ = 0;
  markup_ = markup;
  colors_.clear();
  colors_.push_back(base);
  sizes_.clear();
  bold_ = 0;
  italic_ = 0;
}

bool RichTextScanner::next(TextSegment& out) {
  if (markup_) {
    // Tags standing in a row are all applied before any text is taken, which is why "<b><i>x"
    // yields one segment and no empty ones.
    while (at_ < text_.size() && text_[at_] == '<') {
      std::optional<Tag> tag = readTag(text_, at_);
      if (!tag) break;
      switch (tag->kind) {
        // The base colour at the bottom is never popped, so a stray closing tag changes nothing
        // and `colors_.back()` below stays valid.
        case TagKind::Color:
          if (!tag->closing)
            colors_.push_back(tag->color);
          else if (colors_.size() > 1)
            colors_.pop_back();
          break;
        case TagKind::Size:
          if (!tag->closing)
            sizes_.push_back(tag->size);
          else if (!sizes_.empty())
            sizes_.pop_back();
          break;
        case TagKind::Bold:
          // Stopping at 0 matters: a stray "</b>" that left -1 would cancel the next "<b>".
          bold_ = tag->closing ? std::max(0, bold_ - 1) : bold_ + 1;
          break;
        case TagKind::Italic:
          italic_ = tag->closing ? std::max(0, italic_ - 1) : italic_ + 1;
          break;
      }
      at_ += tag->length;
    }
  }
  // Checked after the tags, since a text that ends in tags has no segment left.
  if (at_ >= text_.size()) return false;
  size_t end = text_.size();
  // The character at `at_` already belongs to this segment, so the search starts one past it; that
  // keeps the segment from being empty and the scan moving forward.
  if (markup_) {
    // A '<' that opens no tag is a character of the stretch.
    for (size_t i = text_.find('<', at_ + 1); i != std::string_view::npos;
         i = text_.find('<', i + 1)) {
      if (readTag(text_, i)) {
        end = i;
        break;
      }
    }
  }
  out.text = text_.substr(at_, end - at_);
  out.color = colors_.back();
  out.bold = bold_ > 0;
  out.italic = italic_ > 0;
  out.size = sizes_.empty() ? 0.f : sizes_.back();
  at_ = end;
  return true;
}

}  // namespace engine
