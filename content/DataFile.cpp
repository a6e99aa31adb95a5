#include "content/DataFile.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "content/BuildTreeData.h"

namespace content {
namespace {

// Closes the descriptor however the read ends.
class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  int fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::filesystem::path installedDataFolder() {
  std::error_code error;
  std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return (executable.parent_path() / FERNFLIGHT_INSTALLED_DATA).lexically_normal();
}

std::filesystem::path dataFile(std::string_view name) {
  const char* folder = std::getenv("FERNFLIGHT_DATA");
  if (folder && *folder) return std::filesystem::path(folder) / name;
  std::filesystem::path installed = installedDataFolder();
  std::error_code error;
  if (!installed.empty() && std::filesystem::is_directory(installed, error))
    return installed / name;
  if (const char* source = buildTreeDataFolder()) return std::filesystem::path(source) / name;
  // An installed game whose data has gone: the error names where it should be.
  return installed / name;
}

std::optional<std::string> readDataFile(const std::filesystem::path& file, std::string& error) {
  auto fault = [&](std::string_view what) {
    error = fmt::format("{}: {}", file.string(), what);
    return std::nullopt;
  };
  // Without O_NONBLOCK, opening a FIFO would wait for a writer that may never come.
  OpenFile in(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (in.fd() < 0) return fault(fmt::format("cannot be read ({})", std::strerror(errno)));
  struct stat info {};
  if (::fstat(in.fd(), &info) != 0)
    return fault(fmt::format("cannot be read ({})", std::strerror(errno)));
  if (!S_ISREG(info.st_mode)) return fault("cannot be read (not a regular file)");
  if (static_cast<std::uintmax_t>(info.st_size) > kDataFileLimit)
    return fault(fmt::format("cannot be read (larger than {} bytes)", kDataFileLimit));

  std::string contents;
  char buffer[64 * 1024];
  for (;;) {
    ssize_t got = ::read(in.fd(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return fault(fmt::format("cannot be read ({})", std::strerror(errno)));
    }
    if (got == 0) break;
    // A file that grows while it is read is held to the same limit.
    if (contents.size() + static_cast<size_t>(got) > kDataFileLimit)
      return fault(fmt::format("cannot be read (larger than {} bytes)", kDataFileLimit));
    contents.append(buffer, static_cast<size_t>(got));
  }
  return contents;
}

}  // namespace content
