#include "engine/ui/RichText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <utility>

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
  std::optional<TagKind> kind = kindNamed(trim(body.substr(0, equals)));
  if (!kind) return std::nullopt;
  tag.kind = *kind;
  bool hasValue = equals != std::string_view::npos;
  bool wantsValue = !tag.closing && (tag.kind == TagKind::Color || tag.kind == TagKind::Size);
  if (hasValue != wantsValue) return std::nullopt;
  if (!wantsValue) return tag;

  std::string_view value = trim(body.substr(equals + 1));
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  if (tag.kind == TagKind::Color) {
    std::optional<Color> color = RichText::parseColor(value);
    if (!color) return std::nullopt;
    tag.color = *color;
  } else {
    auto [rest, error] = std::from_chars(value.data(), value.data() + value.size(), tag.size);
    if (error != std::errc() || rest != value.data() + value.size() || !(tag.size > 0))
      return std::nullopt;
  }
  return tag;
}

struct Style {
  std::vector<Color> colors;
  std::vector<float> sizes;
  int bold = 0;
  int italic = 0;

  void apply(const Tag& tag) {
    switch (tag.kind) {
      case TagKind::Color:
        if (!tag.closing)
          colors.push_back(tag.color);
        else if (colors.size() > 1)
          colors.pop_back();
        break;
      case TagKind::Size:
        if (!tag.closing)
          sizes.push_back(tag.size);
        else if (!sizes.empty())
          sizes.pop_back();
        break;
      case TagKind::Bold:
        bold = tag.closing ? std::max(0, bold - 1) : bold + 1;
        break;
      case TagKind::Italic:
        italic = tag.closing ? std::max(0, italic - 1) : italic + 1;
        break;
    }
  }
  bool matches(const TextRun& run) const {
    return run.color == colors.back() && run.bold == (bold > 0) && run.italic == (italic > 0) &&
           run.size == (sizes.empty() ? 0.f : sizes.back());
  }
  TextRun start() const {
    return {{}, colors.back(), bold > 0, italic > 0, sizes.empty() ? 0.f : sizes.back()};
  }
};

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = lowerChar(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string RichText::plain(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '<') {
      if (auto tag = readTag(text, i)) {
        i += tag->length;
        continue;
      }
    }
    out.push_back(text[i++]);
  }
  return out;
}

std::vector<TextRun> RichText::runs(std::string_view text, Color base) {
  std::vector<TextRun> out;
  Style style;
  style.colors.push_back(base);
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '<') {
      if (auto tag = readTag(text, i)) {
        style.apply(*tag);
        i += tag->length;
        continue;
      }
    }
    // Equal neighbours merge, so an empty pair of tags does not split a run.
    if (out.empty() || !style.matches(out.back())) out.push_back(style.start());
    out.back().text.push_back(text[i++]);
  }
  return out;
}

std::optional<Color> RichText::parseColor(std::string_view value) {
  if (!value.empty() && value.front() == '#') {
    value.remove_prefix(1);
    if (value.size() != 6 && value.size() != 8) return std::nullopt;
    std::array<uint8_t, 4> bytes{0, 0, 0, 255};
    for (size_t i = 0; i < value.size(); i += 2) {
      int hi = hexDigit(value[i]), lo = hexDigit(value[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      bytes[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return Color::fromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
  }
  static constexpr std::pair<std::string_view, uint32_t> kNamed[] = {
      {"aqua", 0x00ffff},    {"black", 0x000000},    {"blue", 0x0000ff},      {"brown", 0xa52a2a},
      {"cyan", 0x00ffff},    {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff},   {"green", 0x008000},
      {"grey", 0x808080},    {"gray", 0x808080},     {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
      {"magenta", 0xff00ff}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
      {"orange", 0xffa500},  {"purple", 0x800080},   {"red", 0xff0000},       {"silver", 0xc0c0c0},
      {"teal", 0x008080},    {"white", 0xffffff},    {"yellow", 0xffff00},
  };
  for (auto [name, rgb] : kNamed) {
    if (equalsIgnoringCase(name, value))
      return Color::fromBytes(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                              static_cast<uint8_t>(rgb));
  }
  return std::nullopt;
}

}  // namespace engine
