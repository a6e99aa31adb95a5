#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Pixels made or downloaded at run time, for a raw image: `width` × `height` RGBA pixels of
/// 8 bits per channel, row by row from the top. Shared read-only once made.
struct Texture {
  std::string name{};  // where it came from, for messages ("https://…/icon.png")
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba{};  // width * height * 4 bytes, or empty when only the size is known
};

}  // namespace engine
