/*
 * Turns marked-up text into plain text or styled runs, and reads colour values. Both text
 * conversions drive a local RichTextScanner, calling start once and then next until it returns
 * false, and copy the views it yields into strings of their own. The scanner calls back into
 * parseColor for the value of each opening colour tag.
 */
#include "engine/ui/RichText.h"

#include <array>
#include <cstdint>
#include <utility>

#include "engine/ui/RichTextScanner.h"

namespace engine {

namespace {

char lowerChar(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lowerChar(a[i]) != lowerChar(b[i])) return false;
  return true;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = lowerChar(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string RichText::plain(std::string_view text) {
  std::string out;
  // Dropping tags can only shorten the text, so its full length is enough room for every append.
  out.reserve(text.size());
  RichTextScanner scanner;
  scanner.start(text, Color::white());
  for (TextSegment s; scanner.next(s);)
    out.append(s.text);
  return out;
}

std::vector<TextRun> RichText::runs(std::string_view text, Color base) {
  std::vector<TextRun> out;
  RichTextScanner scanner;
  scanner.start(text, base);
  for (TextSegment s; scanner.next(s);) {
    // Equal neighbours merge, so an empty pair of tags does not split a run.
    const TextRun* last = out.empty() ? nullptr : &out.back();
    // "a<b></b>c" arrives as segments "a" and "c" in one style, and becomes the single run "ac".
    if (!last || last->color != s.color || last->bold != s.bold || last->italic != s.italic ||
        last->size != s.size)
      out.push_back({{}, s.color, s.bold, s.italic, s.size});
    // Read afresh from `out`, because push_back may have moved the runs and left `last` dangling.
    out.back().text.append(s.text);
  }
  return out;
}

std::optional<Color> RichText::parseColor(std::string_view value) {
  if (!value.empty() && value.front() == '#') {
    value.remove_prefix(1);
    // An even length also keeps `value[i + 1]` in range below.
    if (value.size() != 6 && value.size() != 8) return std::nullopt;
    // Six digits fill only the first three bytes, so alpha stays 255, opaque.
    std::array<uint8_t, 4> bytes{0, 0, 0, 255};
    for (size_t i = 0; i < value.size(); i += 2) {
      int hi = hexDigit(value[i]), lo = hexDigit(value[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      // In "#ffa500" the middle pair "a5" gives 10 * 16 + 5 = 165.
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
  // Each cast below keeps the low byte of its shift: for orange, 0xffa500 >> 8 is 0xffa5, which
  // becomes 0xa5.
  for (auto [name, rgb] : kNamed) {
    if (equalsIgnoringCase(name, value))
      return Color::fromBytes(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                              static_cast<uint8_t>(rgb));
  }
  return std::nullopt;
}

}  // namespace engine
