#pragma once

#include <cstddef>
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

/// Turns the bytes of a PNG or a JPEG file (told apart by their signature; nothing else is
/// read) into RGBA8 pixels, decoded straight into the texture; `name` (its URL) names the
/// texture and the errors. The size is read from the file's header first: pictures wider or
/// taller than `maxSide` pixels are refused before any decoding, so a picture costs at most
/// maxSide² × 4 bytes of pixels plus a small, bounded working memory of the decoder. A file
/// that ends early or breaks the format is an error, never a partly grey picture.
class PictureDecoder {
 public:
  static constexpr int kMaxSide = 4096;
  /// What the JPEG decoder may take beside the pixels. A JPEG in several scans (progressive)
  /// keeps all of its coefficients, 3 bytes a pixel for colour with halved chroma and up to 6
  /// with full chroma, so those above 1.4 to 2.8 megapixels are refused.
  static constexpr size_t kMaxJpegWorkingBytes = 8u << 20;

  static DecodedPicture decode(std::string_view bytes, const std::string& name,
                               int maxSide = kMaxSide);
};

}  // namespace platform
