#pragma once

#include <cstdint>
#include <string_view>

namespace game {

namespace stored_text_detail {

/// Whether `c` is white space in Unicode (the White_Space property).
constexpr bool IsUnicodeSpace(uint32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

/// The code point whose UTF-8 form is exactly `bytes`, or nothing valid (0xFFFFFFFF).
constexpr uint32_t Decode(std::string_view bytes) {
  constexpr uint32_t kInvalid = 0xFFFFFFFF;
  if (bytes.empty()) return kInvalid;
  auto lead = static_cast<unsigned char>(bytes[0]);
  size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 4;
  if (bytes.size() != length) return kInvalid;
  uint32_t c = length == 1 ? lead : lead & (0x7Fu >> length);
  for (size_t i = 1; i < length; ++i) {
    auto next = static_cast<unsigned char>(bytes[i]);
    if ((next & 0xC0) != 0x80) return kInvalid;
    c = (c << 6) | (next & 0x3Fu);
  }
  return c;
}

/// The length of the UTF-8 sequence that begins with `lead`.
constexpr size_t SequenceLength(unsigned char lead) {
  return lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 4;
}

}  // namespace stored_text_detail

/// `text` (UTF-8) without the white space around it, as stored flags and numbers are read:
/// every Unicode space counts, the no-break space, the ideographic space and the line
/// separator among them.
constexpr std::string_view TrimSpace(std::string_view text) {
  using namespace stored_text_detail;
  while (!text.empty()) {
    size_t length = SequenceLength(static_cast<unsigned char>(text.front()));
    if (length > text.size() || !IsUnicodeSpace(Decode(text.substr(0, length)))) break;
    text.remove_prefix(length);
  }
  while (!text.empty()) {
    // Back over the continuation bytes to the start of the last character.
    size_t start = text.size() - 1;
    while (start > 0 && text.size() - start < 4 &&
           (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
      --start;
    if (!IsUnicodeSpace(Decode(text.substr(start)))) break;
    text.remove_suffix(text.size() - start);
  }
  return text;
}

}  // namespace game
