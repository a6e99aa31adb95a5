#include "platform/web/PictureDecoder.h"

#include <fmt/format.h>

#include <climits>
#include <cstdint>
#include <cstring>

#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_GIF
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wpedantic"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace platform {

DecodedPicture PictureDecoder::decode(std::string_view bytes, const std::string& name,
                                      int maxSide) {
  if (bytes.empty()) return {nullptr, fmt::format("{}: not a picture (no data)", name)};
  if (bytes.size() > static_cast<size_t>(INT_MAX))
    return {nullptr, fmt::format("{}: not a picture (too large)", name)};
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(data, length, &width, &height, &channels))
    return {nullptr, fmt::format("{}: not a picture ({})", name, stbi_failure_reason())};
  if (width <= 0 || height <= 0 || width > maxSide || height > maxSide)
    return {nullptr, fmt::format("{}: picture of {}x{} pixels is larger than {}x{}", name, width,
                                 height, maxSide, maxSide)};
  stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
  if (!pixels) return {nullptr, fmt::format("{}: not a picture ({})", name, stbi_failure_reason())};
  auto texture = std::make_shared<engine::Texture>();
  texture->name = name;
  texture->width = width;
  texture->height = height;
  const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * 4u;
  texture->rgba.assign(pixels, pixels + size);
  stbi_image_free(pixels);
  return {std::move(texture), {}};
}

}  // namespace platform
