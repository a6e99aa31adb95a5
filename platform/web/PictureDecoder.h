#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/Texture.h"

namespace platform {

/// The outcome of decoding: the pixels, or an error naming the picture and the fault.
struct DecodedPicture {
  std::shared_ptr<const engine::Texture> texture;
  std::string error;
};

/// Turns the bytes of a PNG, JPEG, GIF, BMP or TGA file into RGBA8 pixels; `name` (its URL)
/// names the texture and the errors. Pictures wider or taller than `maxSide` pixels are refused
/// before they are decoded.
class PictureDecoder {
 public:
  static constexpr int kDefaultMaxSide = 8192;
  static DecodedPicture decode(std::string_view bytes, const std::string& name,
                               int maxSide = kDefaultMaxSide);
};

}  // namespace platform
