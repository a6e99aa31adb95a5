#pragma once

#include <cstdint>
#include <string>

namespace testing_support {

/// What goes into a PNG file made for a test: `rows` holds the pixel rows (without their filter
/// bytes) in the layout of the colour type and bit depth; `palette` (RGB triples) adds a PLTE
/// chunk and `transparency` a tRNS chunk, each left out when empty.
struct PngContent {
  uint32_t width = 0, height = 0;
  int colourType = 6;  // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
  int bitDepth = 8;
  std::string rows{};
  std::string palette{};
  std::string transparency{};
};

/// The bytes of a PNG file, compressed with zlib; the header may claim any size, whatever
/// `rows` holds.
std::string MakePng(const PngContent& content);
/// The start of that file: its signature and header chunk, for a file that claims a size.
std::string PngHeader(const PngContent& content);
/// An RGB PNG of `width` × `height` pixels, all of colour (r, g, b).
std::string TinyPng(int width, int height, uint8_t r, uint8_t g, uint8_t b);
/// The bytes of a JPEG file made by libjpeg's encoder from `pixels` (RGB triples, or one grey
/// byte a pixel when `components` is 1).
std::string MakeJpeg(int width, int height, const std::string& pixels, int components = 3,
                     int quality = 95, bool progressive = false);

}  // namespace testing_support
