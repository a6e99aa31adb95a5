/*
 * Builds PNG and JPEG files in memory. A PNG is assembled by hand from a signature and framed
 * chunks, with zlib packing only the pixel rows, while a JPEG comes wholly from libjpeg's encoder.
 */
#include "support/Pictures.h"

#include <jpeglib.h>
#include <zlib.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace testing_support {
namespace {

// Highest byte first, as PNG requires: 0x01020304 becomes the bytes 01 02 03 04.
void put32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<char>((v >> shift) & 0xff));
}

void chunk(std::string& out, const char* type, const std::string& data) {
  // The length counts only the data but the checksum covers the type too, so IEND has length 0 and
  // a checksum over four bytes.
  put32(out, static_cast<uint32_t>(data.size()));
  std::string body = std::string(type, 4) + data;
  out += body;
  put32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                         static_cast<uInt>(body.size()))));
}

}  // namespace

std::string PngHeader(const PngContent& c) {
  std::string out = "\x89PNG\r\n\x1a\n";
  std::string header;
  put32(header, c.width);
  put32(header, c.height);
  header.push_back(static_cast<char>(c.bitDepth));
  header.push_back(static_cast<char>(c.colourType));
  header.append(3, '\0');  // deflate, adaptive filters, no interlace
  chunk(out, "IHDR", header);
  return out;
}

std::string MakePng(const PngContent& c) {
  std::string out = PngHeader(c);
  if (!c.palette.empty()) chunk(out, "PLTE", c.palette);
  if (!c.transparency.empty()) chunk(out, "tRNS", c.transparency);

  // Each row goes in with filter 0 (none).
  std::string filtered;
  // Row length comes from the bytes supplied, not from `width`: a 2x2 RGB picture has 12 bytes, so
  // 6 a row and 14 once filtered. With empty `rows` only the filter bytes remain.
  const size_t rowBytes = c.height ? c.rows.size() / c.height : 0;
  for (uint32_t y = 0; y < c.height; ++y) {
    filtered.push_back('\0');
    filtered.append(c.rows, y * rowBytes, rowBytes);
  }
  // `size` goes in as the buffer's capacity and comes back as the bytes written, hence the resize
  // below.
  uLongf size = compressBound(static_cast<uLong>(filtered.size()));
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                reinterpret_cast<const Bytef*>(filtered.data()),
                static_cast<uLong>(filtered.size()), 6) != Z_OK)
    throw std::runtime_error("zlib failed");
  packed.resize(size);
  chunk(out, "IDAT", packed);
  chunk(out, "IEND", "");
  return out;
}

std::string TinyPng(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
  PngContent c{.width = static_cast<uint32_t>(width),
               .height = static_cast<uint32_t>(height),
               .colourType = 2};
  for (int i = 0; i < width * height; ++i) {
    c.rows.push_back(static_cast<char>(r));
    c.rows.push_back(static_cast<char>(g));
    c.rows.push_back(static_cast<char>(b));
  }
  return MakePng(c);
}

std::string MakeJpeg(int width, int height, const std::string& pixels, int components, int quality,
                     bool progressive) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  // Null and 0 make libjpeg allocate the output itself with malloc, so it must be released with
  // `free`.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = components;
  info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  // The defaults depend on `in_color_space` and would overwrite a quality or progression set
  // earlier.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  const size_t stride = static_cast<size_t>(width) * static_cast<size_t>(components);
  while (info.next_scanline < info.image_height) {
    auto* row =
        reinterpret_cast<JSAMPLE*>(const_cast<char*>(pixels.data() + info.next_scanline * stride));
    jpeg_write_scanlines(&info, &row, 1);
  }
  // Finishing flushes the last bytes and settles `buffer` and `size`, so the copy has to come
  // after it.
  jpeg_finish_compress(&info);
  std::string out(reinterpret_cast<char*>(buffer), size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return out;
}

}  // namespace testing_support
