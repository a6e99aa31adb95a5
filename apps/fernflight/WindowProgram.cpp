/*
 * Recognises the window's command in the arguments and can swap this process for a sibling
 * program.
 */
#include "apps/fernflight/WindowProgram.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace app {

bool WindowProgram::wanted(int argc, char** argv) {
  if (argc < 2) return false;
  std::string_view first = argv[1];
  return first == "play" || (first == "help" && argc > 2 && std::string_view(argv[2]) == "play");
}

std::string WindowProgram::replaceThisProcess(const char* name, char** argv) {
  std::error_code ec;
  // The link leads to the running file itself; argv[0] may be just a name found through PATH.
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return fmt::format("this executable's folder is unknown ({})", ec.message());
  std::filesystem::path program = self.parent_path() / name;
  execv(program.c_str(), argv);
  // `execv` returns only on failure, so reaching this line is the error.
  return fmt::format("{} could not be run ({})", program.string(), std::strerror(errno));
}

}  // namespace app
