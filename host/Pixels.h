#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/Color.h"

namespace host {

/// A picture read back from the window: 8-bit RGBA, the top row first.
class Pixels {
 public:
  Pixels() = default;
  Pixels(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  /// The colour at column `x` and row `y` from the top, each channel in [0, 1]; `x` and `y` are
  /// clamped to the picture.
  engine::Color at(int x, int y) const;
  uint8_t* data() { return rgba_.data(); }
  const uint8_t* data() const { return rgba_.data(); }
  /// Turns the picture upside down (OpenGL reads rows from the bottom).
  void flipRows();

  /// Writes the picture as a PNG file; false (and `error` set) when it cannot be written.
  bool writePng(const std::string& path, std::string& error) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> rgba_;
};

}  // namespace host
