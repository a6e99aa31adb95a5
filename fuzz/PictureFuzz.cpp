// Pictures come from the web: any bytes give a picture no larger than the decoder's limit, with
// all of its pixels, or one error line naming it; never a crash or a partly read picture.

#include "fuzz/FuzzTarget.h"
#include "platform/web/PictureDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::DecodedPicture picture =
      platform::PictureDecoder::decode(fuzz::text(data, size), "picture");
  if (!picture.texture) {
    fuzz::require(fuzz::oneLineNaming(picture.error, "picture"));
    return 0;
  }
  const engine::Texture& t = *picture.texture;
  fuzz::require(picture.error.empty());
  fuzz::require(t.width > 0 && t.width <= platform::PictureDecoder::kMaxSide);
  fuzz::require(t.height > 0 && t.height <= platform::PictureDecoder::kMaxSide);
  fuzz::require(t.rgba.size() == static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4);
  return 0;
}
