#pragma once

#include <cctype>
#include <string_view>

namespace game {

/// `text` without the white space around it, as stored flags and numbers are read.
inline std::string_view TrimSpace(std::string_view text) {
  auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && isSpace(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back()))
    text.remove_suffix(1);
  return text;
}

}  // namespace game
