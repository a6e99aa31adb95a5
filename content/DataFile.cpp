#include "content/DataFile.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace content {

std::filesystem::path dataFile(std::string_view name) {
  const char* folder = std::getenv("FERNFLIGHT_DATA");
  std::filesystem::path base = folder && *folder ? folder : FERNFLIGHT_DATA_DIR;
  return base / name;
}

std::optional<std::string> readDataFile(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = fmt::format("{}: cannot be read ({})", file.string(), std::strerror(errno));
    return std::nullopt;
  }
  std::ostringstream contents;
  contents << in.rdbuf();
  if (in.bad() || contents.fail()) {
    error = fmt::format("{}: cannot be read", file.string());
    return std::nullopt;
  }
  return std::move(contents).str();
}

}  // namespace content
