#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/web/PictureDecoder.h"
#include "support/LoopbackHttpServer.h"

using platform::PictureDecoder;

namespace {

TEST(PictureDecoder, RefusesWhatIsNoPictureOrTooLargeToDecode) {
  const std::string picture = testing_support::TinyBmp(16, 4, 1, 2, 3);
  struct Case {
    std::string what;
    std::string bytes;
    int maxSide;
    std::string fault;
  };
  for (const Case& c : {
           Case{"empty", "", 64, "not a picture (no data)"},
           Case{"text", "<html>Not found</html>", 64, "not a picture"},
           Case{"cut short", picture.substr(0, 30), 64, "not a picture"},
           Case{"too wide", picture, 8, "picture of 16x4 pixels is larger than 8x8"},
       }) {
    SCOPED_TRACE(c.what);
    auto decoded = PictureDecoder::decode(c.bytes, "http://127.0.0.1/icon", c.maxSide);
    EXPECT_EQ(decoded.texture, nullptr);
    EXPECT_EQ(decoded.error.rfind("http://127.0.0.1/icon: ", 0), 0u) << decoded.error;
    EXPECT_NE(decoded.error.find(c.fault), std::string::npos) << decoded.error;
  }
}

TEST(PictureDecoder, GivesRgbaRowsFromTheTop) {
  // A 1 × 2 BMP is stored bottom row first; the texture reads from the top.
  std::string bmp = testing_support::TinyBmp(1, 2, 0, 0, 0);
  const size_t bottom = 54, top = 54 + 4;  // rows padded to 4 bytes; pixels are blue, green, red
  bmp[bottom + 2] = static_cast<char>(255);
  bmp[top + 1] = static_cast<char>(255);
  auto decoded = PictureDecoder::decode(bmp, "two.bmp");
  ASSERT_NE(decoded.texture, nullptr) << decoded.error;
  EXPECT_EQ(decoded.texture->rgba,
            (std::vector<uint8_t>{0, 255, 0, 255, /* bottom: */ 255, 0, 0, 255}));
}

}  // namespace
