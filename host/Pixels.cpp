/*
 * Holds a picture as one flat array of bytes, four to a pixel and row after row, and reads, flips
 * and saves it.
 */
#include "host/Pixels.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace host {

Pixels::Pixels(int width, int height)
    : width_(width), height_(height), rgba_(static_cast<size_t>(width) * height * 4, 0) {}

engine::Color Pixels::at(int x, int y) const {
  if (empty()) return engine::Color::clear();
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  // Row `y` starts `y * width_` pixels in: in a picture 10 wide, (3, 2) is pixel 23, at byte 92.
  const uint8_t* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
  return engine::Color::fromBytes(p[0], p[1], p[2], p[3]);
}

void Pixels::flipRows() {
  auto stride = static_cast<size_t>(width_) * 4;
  // Rows are swapped in pairs from the ends inwards; the middle row of an odd height stays.
  for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(rgba_.begin() + static_cast<std::ptrdiff_t>(top * stride),
                     rgba_.begin() + static_cast<std::ptrdiff_t>((top + 1) * stride),
                     rgba_.begin() + static_cast<std::ptrdiff_t>(bottom * stride));
}

bool Pixels::writePng(const std::string& path, std::string& error) const {
  if (empty()) {
    error = path + ": no picture to write";
    return false;
  }
  // Cleared first, so that an error left by an earlier call is not reported as this one's.
  errno = 0;
  if (stbi_write_png(path.c_str(), width_, height_, 4, rgba_.data(), width_ * 4) == 0) {
    error = path + ": cannot be written" +
            (errno ? std::string(" (") + std::strerror(errno) + ")" : "");
    return false;
  }
  return true;
}

}  // namespace host
