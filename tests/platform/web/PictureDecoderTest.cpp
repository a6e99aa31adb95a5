#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "platform/web/CurlWebRequests.h"
#include "platform/web/PictureDecoder.h"
#include "support/LoopbackHttpServer.h"
#include "support/Pictures.h"

using platform::PictureDecoder;
using testing_support::MakeJpeg;
using testing_support::MakePng;
using testing_support::PngContent;

namespace {

const std::string kName = "http://127.0.0.1/icon";

std::string le16(int v) {
  return {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)};
}
std::string le32(int v) {
  return le16(v & 0xffff) + le16((v >> 16) & 0xffff);
}
std::string be16(int v) {
  return {static_cast<char>((v >> 8) & 0xff), static_cast<char>(v & 0xff)};
}

// The 54-byte header of a 24-bit BMP file that claims `side` × `side` pixels and holds none.
std::string bmpHeader(int side) {
  return "BM" + le32(54 + side * side * 3) + le32(0) + le32(54) + le32(40) + le32(side) +
         le32(side) + le16(1) + le16(24) + le32(0) + le32(side * side * 3) + le32(2835) +
         le32(2835) + le32(0) + le32(0);
}

// The 18-byte header of a true-colour TGA file that claims `side` × `side` pixels.
std::string tgaHeader(int side) {
  return std::string("\0\0\2", 3) + std::string(9, '\0') + le16(side) + le16(side) + "\x20\x28";
}

// A JPEG file that ends after its tables and frame header: the size it claims and no image
// data (a quantisation table, then the frame header of a baseline colour picture).
std::string jpegHeaderOnly(int width, int height) {
  std::string out = "\xFF\xD8";
  out += "\xFF\xE0" + be16(16) + std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14);
  out += "\xFF\xDB" + be16(67) + std::string(1, '\0') + std::string(64, '\x10');
  out += "\xFF\xC0" + be16(17) + "\x08" + be16(height) + be16(width) + "\x03";
  for (char id : {'\1', '\2', '\3'})
    out += std::string{id, '\x11', '\0'};
  return out + "\xFF\xD9";
}

// A PNG file that is only its signature and header chunk.
std::string pngHeaderOnly(uint32_t width, uint32_t height) {
  return testing_support::PngHeader({.width = width, .height = height, .colourType = 2});
}

std::string rgbPixels(int count, uint8_t r, uint8_t g, uint8_t b) {
  std::string out;
  for (int i = 0; i < count; ++i)
    out += {static_cast<char>(r), static_cast<char>(g), static_cast<char>(b)};
  return out;
}

void expectRefused(const std::string& bytes, const std::string& fault, int maxSide = 4096) {
  auto decoded = PictureDecoder::decode(bytes, kName, maxSide);
  EXPECT_EQ(decoded.texture, nullptr);
  EXPECT_EQ(decoded.error.rfind(kName + ": ", 0), 0u) << decoded.error;
  EXPECT_NE(decoded.error.find(fault), std::string::npos) << decoded.error;
}

TEST(PictureDecoder, ReadsOnlyPngAndJpegFiles) {
  struct Case {
    std::string what, bytes, fault;
  };
  for (const Case& c : {
           Case{"empty", "", "not a picture (no data)"},
           Case{"text", "<html>Not found</html>", "only PNG and JPEG"},
           Case{"BMP header", bmpHeader(8192), "only PNG and JPEG"},
           Case{"TGA header", tgaHeader(8192), "only PNG and JPEG"},
           Case{"GIF", "GIF89a" + le16(100) + le16(100) + std::string(20, '\0'),
                "only PNG and JPEG"},
           Case{"PNG signature, then text", "\x89PNG\r\n\x1a\n and this text is no picture at all",
                "not a picture (PNG without its header chunk)"},
           Case{"JPEG start, then nothing", "\xFF\xD8\xFF", "not a picture (cut short"},
       }) {
    SCOPED_TRACE(c.what);
    expectRefused(c.bytes, c.fault);
  }
}

TEST(PictureDecoder, RefusesAPictureLargerThanTheLimitFromItsHeaderAlone) {
  // None of these files holds any image data: a decoder that ran would fail for that
  // instead, and would first have set aside the pixels the header claims.
  struct Case {
    std::string what, bytes;
  };
  for (const Case& c : {
           Case{"PNG one too wide", pngHeaderOnly(4097, 1)},
           Case{"PNG one too tall", pngHeaderOnly(1, 4097)},
           Case{"PNG at the format's limit", pngHeaderOnly(0x7fffffff, 0x7fffffff)},
           Case{"JPEG one too wide", jpegHeaderOnly(4097, 16)},
           Case{"JPEG at the format's limit", jpegHeaderOnly(65535, 65535)},
       }) {
    SCOPED_TRACE(c.what);
    expectRefused(c.bytes, "pixels is larger than 4096x4096");
  }
  // At the limit itself the header passes, and the missing data is what fails.
  expectRefused(pngHeaderOnly(4096, 4096), "broken PNG picture");
  expectRefused(jpegHeaderOnly(4096, 4096), "broken JPEG picture");
  expectRefused(
      MakePng({.width = 16, .height = 4, .colourType = 2, .rows = rgbPixels(64, 1, 2, 3)}),
      "picture of 16x4 pixels is larger than 8x8", 8);
  expectRefused(pngHeaderOnly(0, 5), "no width or height");
}

TEST(PictureDecoder, DecodesEveryKindOfPngToRgbaRowsFromTheTop) {
  using Bytes = std::vector<uint8_t>;
  auto bytes = [](Bytes b) { return std::string(b.begin(), b.end()); };
  struct Case {
    std::string what;
    PngContent png;
    Bytes rgba;
  };
  for (const Case& c : {
           Case{"RGBA, two rows",
                {.width = 1, .height = 2, .colourType = 6, .rows = bytes({1, 2, 3, 4, 5, 6, 7, 8})},
                {1, 2, 3, 4, 5, 6, 7, 8}},
           Case{"RGB",
                {.width = 2, .height = 1, .colourType = 2, .rows = bytes({9, 8, 7, 6, 5, 4})},
                {9, 8, 7, 255, 6, 5, 4, 255}},
           Case{"grey",
                {.width = 2, .height = 1, .colourType = 0, .rows = bytes({0, 200})},
                {0, 0, 0, 255, 200, 200, 200, 255}},
           Case{"grey and alpha",
                {.width = 1, .height = 1, .colourType = 4, .rows = bytes({90, 30})},
                {90, 90, 90, 30}},
           Case{"1-bit grey",
                {.width = 3, .height = 1, .colourType = 0, .bitDepth = 1, .rows = bytes({0xA0})},
                {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255}},
           Case{"16-bit RGB",
                {.width = 1,
                .height = 1,
                .colourType = 2,
                .bitDepth = 16,
                .rows = bytes({0x12, 0x34, 0xAB, 0xCD, 0xFF, 0x00})},
                {0x12, 0xAB, 0xFF, 255}},
           Case{"palette with transparency",
                {.width = 2,
                .height = 1,
                .colourType = 3,
                .rows = bytes({1, 0}),
                .palette = bytes({10, 20, 30, 40, 50, 60}),
                .transparency = bytes({128})},
                {40, 50, 60, 255, 10, 20, 30, 128}},
       }) {
    SCOPED_TRACE(c.what);
    auto decoded = PictureDecoder::decode(MakePng(c.png), kName);
    ASSERT_NE(decoded.texture, nullptr) << decoded.error;
    EXPECT_EQ(decoded.texture->name, kName);
    EXPECT_EQ(decoded.texture->width, static_cast<int>(c.png.width));
    EXPECT_EQ(decoded.texture->height, static_cast<int>(c.png.height));
    EXPECT_EQ(decoded.texture->rgba, c.rgba);
  }
}

TEST(PictureDecoder, DecodesJpegsCloseToTheirColours) {
  struct Case {
    std::string what, jpeg;
    int width, height;
    uint8_t r, g, b;
  };
  for (const Case& c : {
           Case{"colour", MakeJpeg(16, 8, rgbPixels(128, 200, 40, 90)), 16, 8, 200, 40, 90},
           Case{"grey", MakeJpeg(8, 8, std::string(64, '\x80'), 1), 8, 8, 128, 128, 128},
           Case{"progressive", MakeJpeg(24, 24, rgbPixels(576, 10, 120, 250), 3, 95, true), 24, 24,
                10, 120, 250},
       }) {
    SCOPED_TRACE(c.what);
    auto decoded = PictureDecoder::decode(c.jpeg, kName);
    ASSERT_NE(decoded.texture, nullptr) << decoded.error;
    ASSERT_EQ(decoded.texture->width, c.width);
    ASSERT_EQ(decoded.texture->height, c.height);
    const auto& px = decoded.texture->rgba;
    ASSERT_EQ(px.size(), static_cast<size_t>(c.width * c.height * 4));
    for (size_t i = 0; i < px.size(); i += 4) {
      EXPECT_NEAR(px[i], c.r, 4) << i;
      EXPECT_NEAR(px[i + 1], c.g, 4) << i;
      EXPECT_NEAR(px[i + 2], c.b, 4) << i;
      EXPECT_EQ(px[i + 3], 255) << i;
    }
  }
}

TEST(PictureDecoder, AFileCutShortOrDamagedIsAnErrorNotAPartPicture) {
  // Stripes, so that every part of the file carries picture data.
  std::string stripes;
  for (int i = 0; i < 64 * 64; ++i)
    stripes += rgbPixels(1, static_cast<uint8_t>(i * 7), 90, static_cast<uint8_t>(i));
  const std::string jpeg = MakeJpeg(64, 64, stripes);
  const std::string png = MakePng({.width = 64, .height = 64, .colourType = 2, .rows = stripes});
  ASSERT_NE(PictureDecoder::decode(jpeg, kName).texture, nullptr);
  ASSERT_NE(PictureDecoder::decode(png, kName).texture, nullptr);
  std::string damagedPng = png;
  damagedPng[60] = static_cast<char>(damagedPng[60] ^ 0x5a);  // inside the compressed rows
  struct Case {
    std::string what, bytes, fault;
  };
  for (const Case& c : {
           Case{"JPEG cut in half", jpeg.substr(0, jpeg.size() / 2), "broken JPEG picture"},
           Case{"JPEG without its end", jpeg.substr(0, jpeg.size() - 2), "broken JPEG picture"},
           Case{"PNG cut in half", png.substr(0, png.size() / 2), "broken PNG picture"},
           Case{"PNG without its end", png.substr(0, png.size() - 12), "broken PNG picture"},
           Case{"PNG with damaged rows", damagedPng, "broken PNG picture"},
       }) {
    SCOPED_TRACE(c.what);
    expectRefused(c.bytes, c.fault);
  }
}

TEST(PictureDecoder, AProgressiveJpegBeyondTheWorkingMemoryIsRefused) {
  // 2048 × 2048 in colour, chroma halved both ways, keeps 12 MiB of coefficients: more than
  // the decoder may take.
  const int side = 2048;
  std::string pixels(static_cast<size_t>(side * side * 3), '\0');
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = static_cast<char>((i / 3) % 251);
  const std::string progressive = MakeJpeg(side, side, pixels, 3, 75, true);
  expectRefused(progressive, "JPEG picture in several scans needs 12 MiB to decode");
  EXPECT_NE(PictureDecoder::decode(MakeJpeg(side, side, pixels, 3, 75, false), kName).texture,
            nullptr)
      << "the same picture in one scan decodes";
}

// Runs the probe on `url`; returns its line of output.
std::string downloadInProbe(const std::string& url) {
  std::string command = std::string(FERNFLIGHT_PICTURE_PROBE) + " '" + url + "'";
  std::FILE* out = ::popen(command.c_str(), "r");
  std::string line(512, '\0');
  if (!out || !std::fgets(line.data(), static_cast<int>(line.size()), out)) line.clear();
  if (out) ::pclose(out);
  return line.c_str();
}

// The most a download can make: a body as large as a picture's may be, holding a picture as
// large as the decoder takes. The process that fetches and decodes it stays within 80 MiB at
// its peak: the program with its libraries, the body, 64 MiB of pixels and the decoder's
// working memory.
TEST(PictureDecoder, TheLargestPictureADownloadCanCarryStaysWithin80MiB) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's own memory would be measured";
#endif
  const platform::WebRequestSettings limits;
  const size_t maxBody = std::min(limits.maxBytes, limits.maxPictureBytes);
  const uint32_t side = PictureDecoder::kMaxSide;
  std::string rgb(size_t{side} * side * 3, '\0');
  for (size_t y = 0; y < side; ++y)
    for (size_t x = 0; x < side; ++x) {
      char* p = rgb.data() + (y * side + x) * 3;
      p[0] = static_cast<char>(x / 16);
      p[1] = static_cast<char>(y / 16);
      p[2] = static_cast<char>((x / 64) ^ (y / 64));
    }
  std::string png = MakePng({.width = side, .height = side, .colourType = 2, .rows = rgb});
  std::string jpeg = MakeJpeg(static_cast<int>(side), static_cast<int>(side), rgb, 3, 75);
  rgb.clear();
  rgb.shrink_to_fit();
  ASSERT_LT(png.size(), maxBody);
  ASSERT_LT(jpeg.size(), maxBody);
  std::printf("unpadded: PNG %zu bytes, JPEG %zu bytes\n", png.size(), jpeg.size());
  // Filled up to the largest body with what decoders skip: a private PNG chunk before the end,
  // and JPEG comment segments after the start.
  {
    std::string pad(maxBody - png.size() - 12 - 64, 'p');
    std::string body = "prVt" + pad;
    std::string chunk;
    for (int shift = 24; shift >= 0; shift -= 8)
      chunk.push_back(static_cast<char>((pad.size() >> shift) & 0xff));
    chunk += body + std::string(4, '\0');  // a wrong CRC in an ancillary chunk is only warned of
    png.insert(png.size() - 12, chunk);
  }
  std::string comments;
  while (jpeg.size() + comments.size() + 65537 < maxBody)
    comments += "\xFF\xFE\xFF\xFF" + std::string(65533, 'c');
  jpeg.insert(2, comments);

  testing_support::LoopbackHttpServer server{
      {{"/big.png", {.body = png}}, {"/big.jpg", {.body = jpeg}}}};
  for (auto [what, path, size] :
       {std::tuple{"PNG", "/big.png", png.size()}, {"JPEG", "/big.jpg", jpeg.size()}}) {
    SCOPED_TRACE(what);
    std::string line = downloadInProbe(server.url(path));
    std::printf("%s of %zu bytes: %s", what, size, line.c_str());
    long peak = -1;
    ASSERT_EQ(std::sscanf(line.c_str(), "decoded 4096x4096 peak_kib %ld", &peak), 1) << line;
    EXPECT_LT(peak, 80 * 1024) << "KiB";
  }
}

}  // namespace
