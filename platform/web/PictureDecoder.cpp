/*
 * Turns the bytes of a PNG or JPEG file into an RGBA texture, or into a text saying why not.
 * `decode` tells the format from the leading bytes, then reads the size with its own header code,
 * so an oversized picture is refused before a library starts or pixel memory is reserved. The
 * decoder for the format then drives its library in short steps that share one struct holding the
 * library's state, the jump point and the error message. A texture is handed out only after its
 * last step succeeds.
 */
#include "platform/web/PictureDecoder.h"

#include <fmt/format.h>
#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace platform {
namespace {

// Both libraries report errors by a jump out of their code. The functions that set the jump
// point hold only plain data: every object with a destructor lives in `decode`'s callers, so a
// jump skips no destructor.

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// The first byte is the most significant: 0x01 0x02 gives 258. The caller makes sure the bytes
// exist, and no more than four fit the result.
uint32_t bigEndian(const unsigned char* p, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i)
    v = (v << 8) | p[i];
  return v;
}

struct Size {
  uint32_t width = 0, height = 0;
  const char* fault = nullptr;  // why no size could be read
};

// The PNG's size from its first chunk, which must be the header.
Size pngHeader(const unsigned char* b, size_t n) {
  // The signature takes 8 bytes, the chunk's length and type 8, and the header's data 13, so 29
  // bytes are the least that will do.
  if (n < 8 + 8 + 13) return {.fault = "cut short in the PNG header"};
  if (bigEndian(b + 8, 4) != 13 || std::memcmp(b + 12, "IHDR", 4) != 0)
    return {.fault = "PNG without its header chunk"};
  // The chunk's data starts at offset 16, with the width first and the height after it.
  return {bigEndian(b + 16, 4), bigEndian(b + 20, 4)};
}

// The codes 0xC0 to 0xCF start a frame, except three in the same range: 0xC4 (Huffman tables),
// 0xC8 (reserved) and 0xCC (arithmetic coding settings).
bool isFrameMarker(unsigned char m) {
  return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// The JPEG's size from its frame header, walking the marker segments before it.
Size jpegHeader(const unsigned char* b, size_t n) {
  // Starts after the two-byte start marker that `decode` has already matched.
  size_t i = 2;
  for (;;) {
    if (i >= n) return {.fault = "cut short before the JPEG frame header"};
    if (b[i] != 0xFF) return {.fault = "broken JPEG marker"};
    // A marker may be preceded by any number of 0xFF fill bytes.
    while (i < n && b[i] == 0xFF)
      ++i;
    if (i >= n) return {.fault = "cut short before the JPEG frame header"};
    unsigned char marker = b[i++];
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length
    // The end of the image or the start of scan data; a frame header has to come before either.
    if (marker == 0xD9 || marker == 0xDA) return {.fault = "JPEG without a frame header"};
    if (i + 2 > n) return {.fault = "cut short before the JPEG frame header"};
    uint32_t length = bigEndian(b + i, 2);
    // The length counts its own two bytes, so a smaller value cannot be right.
    if (length < 2) return {.fault = "broken JPEG marker"};
    if (isFrameMarker(marker)) {
      if (length < 8 || i + 7 > n) return {.fault = "cut short in the JPEG frame header"};
      // After the length (2 bytes) and the precision (1) comes the height, then the width, the
      // reverse of the order in `Size`.
      return {bigEndian(b + i + 5, 2), bigEndian(b + i + 3, 2)};
    }
    // Moves to the next marker: a first segment with its length at offset 4 and a value of 16
    // leads to offset 20. A length running past the end is caught at the top of the loop.
    i += length;
  }
}

// ---- PNG ----

struct PngRead {
  png_structp png = nullptr;
  png_infop info = nullptr;
  const unsigned char* data = nullptr;
  size_t size = 0, offset = 0;
  // Valid only while the function that called setjmp is still running, so each step sets it again.
  std::jmp_buf jump;
  char message[160] = {};
};

// libpng requires that its error handler not return. The text is copied first, cut to fit
// `message`.
void pngError(png_structp png, png_const_charp text) {
  auto* r = static_cast<PngRead*>(png_get_error_ptr(png));
  std::snprintf(r->message, sizeof r->message, "%s", text);
  std::longjmp(r->jump, 1);
}

// Drops warnings, which libpng would otherwise print to stderr.
void pngWarning(png_structp, png_const_charp) {}

void pngReadBytes(png_structp png, png_bytep out, size_t count) {
  auto* r = static_cast<PngRead*>(png_get_io_ptr(png));
  // `offset` never passes `size`, so the subtraction cannot wrap, as adding `count` to `offset`
  // might. `png_error` does not return, so the copy is not reached.
  if (r->size - r->offset < count) png_error(png, "the file ends before the picture does");
  std::memcpy(out, r->data + r->offset, count);
  r->offset += count;
}

// Reads the header and sets the conversion to 8-bit RGBA; false with `message` on an error.
bool pngBegin(PngRead& r, int maxSide) {
  // Returns 0 when first called; an error in a call below comes back here with 1, and `message` is
  // already filled.
  if (setjmp(r.jump)) return false;
  png_set_read_fn(r.png, &r, pngReadBytes);
  png_set_user_limits(r.png, static_cast<uint32_t>(maxSide), static_cast<uint32_t>(maxSide));
  // Text, colour profiles and the like are not shown: skip them rather than inflate them.
  png_set_chunk_malloc_max(r.png, 1u << 20);
  static const png_byte kSkipped[] = "iCCP\0iTXt\0tEXt\0zTXt\0sPLT\0eXIf\0hIST\0";
  png_set_keep_unknown_chunks(r.png, PNG_HANDLE_CHUNK_NEVER, kSkipped, 7);
  png_read_info(r.png, r.info);
  png_set_expand(r.png);  // palette to RGB, low-bit grey to 8 bits, transparency to alpha
  png_set_strip_16(r.png);
  png_set_gray_to_rgb(r.png);
  // Applies only to pictures with no alpha of their own, making them opaque.
  png_set_add_alpha(r.png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(r.png);
  // Has to follow the conversions above: it makes the row size that `decodePng` checks describe
  // the converted pixels.
  png_read_update_info(r.png, r.info);
  return true;
}

bool pngRows(PngRead& r, png_bytepp rows) {
  if (setjmp(r.jump)) return false;
  png_read_image(r.png, rows);
  // Reads on past the last row, so a file cut short after its pixels fails too.
  png_read_end(r.png, nullptr);
  return true;
}

DecodedPicture decodePng(std::string_view bytes, const std::string& name, int maxSide) {
  PngRead r;
  r.data = reinterpret_cast<const unsigned char*>(bytes.data());
  r.size = bytes.size();
  r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, pngError, pngWarning);
  if (r.png) r.info = png_create_info_struct(r.png);
  // Null when either creation failed; the destroy call accepts a null decoder.
  if (!r.info) {
    png_destroy_read_struct(&r.png, nullptr, nullptr);
    return {nullptr, fmt::format("{}: out of memory for the PNG decoder", name)};
  }
  DecodedPicture out;
  if (pngBegin(r, maxSide)) {
    const uint32_t width = png_get_image_width(r.png, r.info);
    const uint32_t height = png_get_image_height(r.png, r.info);
    // The rows below are spaced 4 bytes a pixel, so 100 pixels must take exactly 400 bytes; a
    // longer row would run into the next one or past the buffer.
    if (png_get_rowbytes(r.png, r.info) != size_t{width} * 4) {
      out.error = fmt::format("{}: broken PNG picture (unexpected pixel layout)", name);
    } else {
      auto texture = std::make_shared<engine::Texture>();
      texture->name = name;
      texture->width = static_cast<int>(width);
      texture->height = static_cast<int>(height);
      // Widening first keeps the product out of 32-bit arithmetic.
      texture->rgba.resize(size_t{width} * height * 4);
      std::vector<png_bytep> rows(height);
      for (uint32_t y = 0; y < height; ++y)
        rows[y] = texture->rgba.data() + size_t{y} * width * 4;
      if (pngRows(r, rows.data())) out.texture = std::move(texture);
    }
  }
  if (!out.texture && out.error.empty())
    out.error = fmt::format("{}: broken PNG picture ({})", name, r.message);
  png_destroy_read_struct(&r.png, &r.info, nullptr);
  return out;
}

// ---- JPEG ----

struct JpegRead {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX] = {};
};

// libjpeg's own handler would end the process; this one keeps the text and jumps back to the step
// that was running.
void jpegError(j_common_ptr info) {
  auto* r = reinterpret_cast<JpegRead*>(info->client_data);
  (*info->err->format_message)(info, r->message);
  std::longjmp(r->jump, 1);
}

// The library warns and goes on with grey where a file is cut short or damaged; here that is
// an error like any other.
void jpegMessage(j_common_ptr info, int level) {
  // Negative levels are warnings; the others are trace messages and are ignored.
  if (level < 0) jpegError(info);
}

bool jpegHeader(JpegRead& r, const unsigned char* data, size_t size) {
  if (setjmp(r.jump)) return false;
  jpeg_create_decompress(&r.info);
  // The memory manager exists only once the decoder has been created.
  r.info.mem->max_memory_to_use = static_cast<long>(PictureDecoder::kMaxJpegWorkingBytes);
  jpeg_mem_src(&r.info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&r.info, TRUE);
  // Set after the header is read, because reading it chooses a default output format. This one
  // writes 4 bytes a pixel.
  r.info.out_color_space = JCS_EXT_RGBA;
  return true;
}

// A file in several scans (progressive, or one component a scan) is decoded through a buffer
// of all its coefficients: 64 two-byte values per 8 × 8 block of each component.
size_t coefficientBytes(const jpeg_decompress_struct& info) {
  if (!info.progressive_mode && info.comps_in_scan == info.num_components) return 0;
  size_t bytes = 0;
  for (int c = 0; c < info.num_components; ++c) {
    const jpeg_component_info& comp = info.comp_info[c];
    // Rounds up to a whole multiple of the sampling factor: 135 rows at a factor of 2 become 136.
    const size_t rows =
        (comp.height_in_blocks + comp.v_samp_factor - 1) / comp.v_samp_factor * comp.v_samp_factor;
    // A component of 4096 × 4096 samples has 512 × 512 blocks of 128 bytes, which is 32 MiB.
    bytes += size_t{comp.width_in_blocks} * rows * DCTSIZE2 * sizeof(JCOEF);
  }
  return bytes;
}

// For a file in several scans this call reads them all into the coefficient buffer, which is why
// `decodeJpeg` checks `coefficientBytes` first.
bool jpegStart(JpegRead& r) {
  if (setjmp(r.jump)) return false;
  jpeg_start_decompress(&r.info);
  return true;
}

bool jpegRows(JpegRead& r, unsigned char* pixels) {
  if (setjmp(r.jump)) return false;
  const size_t stride = size_t{r.info.output_width} * 4;
  while (r.info.output_scanline < r.info.output_height) {
    JSAMPROW row = pixels + size_t{r.info.output_scanline} * stride;
    // Each call moves `output_scanline` on by the row it read, which is what ends the loop.
    jpeg_read_scanlines(&r.info, &row, 1);
  }
  jpeg_finish_decompress(&r.info);
  return true;
}

DecodedPicture decodeJpeg(std::string_view bytes, const std::string& name, int maxSide) {
  JpegRead r;
  r.info.err = jpeg_std_error(&r.errors);
  r.errors.error_exit = jpegError;
  r.errors.emit_message = jpegMessage;
  // Needed before `jpegHeader`, whose first call can already fail. Creating the decoder clears the
  // struct but keeps this pointer and `err`.
  r.info.client_data = &r;
  DecodedPicture out;
  if (!jpegHeader(r, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())) {
    // the error is in r.message
  } else if (size_t needed = coefficientBytes(r.info);
             needed > PictureDecoder::kMaxJpegWorkingBytes) {
    // The need is rounded up, so one byte over 33 MiB is shown as 34.
    out.error = fmt::format(
        "{}: JPEG picture in several scans needs {} MiB to decode, more than the {} MiB allowed",
        name, (needed + (1u << 20) - 1) >> 20, PictureDecoder::kMaxJpegWorkingBytes >> 20);
  } else if (jpegStart(r)) {
    const uint32_t width = r.info.output_width, height = r.info.output_height;
    // The library has read the frame header for itself, and the buffer is sized from its numbers,
    // so the limits are applied to those as well.
    if (width == 0 || height == 0 || width > static_cast<uint32_t>(maxSide) ||
        height > static_cast<uint32_t>(maxSide) || r.info.output_components != 4) {
      out.error = fmt::format("{}: broken JPEG picture (its frames disagree on the size)", name);
    } else {
      auto texture = std::make_shared<engine::Texture>();
      texture->name = name;
      texture->width = static_cast<int>(width);
      texture->height = static_cast<int>(height);
      texture->rgba.resize(size_t{width} * height * 4);
      if (jpegRows(r, texture->rgba.data())) out.texture = std::move(texture);
    }
  }
  if (!out.texture && out.error.empty())
    out.error = fmt::format("{}: broken JPEG picture ({})", name, r.message);
  // Reached on success and failure alike, and it releases whatever the decoder had set up.
  jpeg_destroy_decompress(&r.info);
  return out;
}

}  // namespace

DecodedPicture PictureDecoder::decode(std::string_view bytes, const std::string& name,
                                      int maxSide) {
  if (bytes.empty()) return {nullptr, fmt::format("{}: not a picture (no data)", name)};
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  // The length is tested first, so short data is not read past its end.
  const bool png = n >= 8 && std::memcmp(b, kPngSignature, 8) == 0;
  const bool jpeg = n >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
  if (!png && !jpeg)
    return {nullptr, fmt::format("{}: not a picture (only PNG and JPEG files are read)", name)};

  // A file of a few bytes can claim a huge picture, so the claimed size is judged before anything
  // is allocated for it.
  Size size = png ? pngHeader(b, n) : jpegHeader(b, n);
  if (size.fault) return {nullptr, fmt::format("{}: not a picture ({})", name, size.fault)};
  if (size.width == 0 || size.height == 0)
    return {nullptr, fmt::format("{}: not a picture (no width or height)", name)};
  const auto side = static_cast<uint32_t>(maxSide);
  // A side equal to the limit is still accepted.
  if (size.width > side || size.height > side)
    return {nullptr, fmt::format("{}: picture of {}x{} pixels is larger than {}x{}", name,
                                 size.width, size.height, maxSide, maxSide)};
  return png ? decodePng(bytes, name, maxSide) : decodeJpeg(bytes, name, maxSide);
}

}  // namespace platform
