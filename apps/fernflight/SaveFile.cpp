#include "apps/fernflight/SaveFile.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <array>
#include <cerrno>
#include <fstream>
#include <system_error>

#include "apps/fernflight/CommandLines.h"
#include "engine/core/Engine.h"
#include "engine/prefs/SqlitePreferenceStore.h"

namespace app {
namespace {

// Every SQLite database begins with these 16 bytes.
constexpr std::string_view kSqliteHeader{"SQLite format 3\0", 16};

}  // namespace

void SaveFile::addOption(CLI::App& command) {
  command.add_option("--prefs", option_, "The save file (default: the player's own save)")
      ->type_name("FILE");
}

std::filesystem::path SaveFile::path() const {
  if (!option_.empty()) return option_;
  return engine::SqlitePreferenceStore::defaultPath();
}

SaveFile::Check SaveFile::check() const {
  std::filesystem::path file = path();
  std::error_code ec;
  std::filesystem::file_status status = std::filesystem::status(file, ec);
  if (status.type() == std::filesystem::file_type::not_found) return {};
  if (ec)
    return {false, fmt::format("cannot read the save \"{}\": {}", file.string(), ec.message())};
  if (!std::filesystem::is_regular_file(status)) {
    return {false, fmt::format("the save \"{}\" is not a file", file.string())};
  }

  errno = 0;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::string why = errno != 0 ? std::generic_category().message(errno) : "cannot open it";
    return {false, fmt::format("cannot read the save \"{}\": {}", file.string(), why)};
  }
  std::array<char, kSqliteHeader.size()> header{};
  in.read(header.data(), header.size());
  if (in.gcount() == 0) return {};  // an empty file holds nothing yet
  // Opening a file that is not a save would move it aside; a command that only looks, or a
  // reset the player did not mean for that file, must leave it where it is.
  if (std::string_view(header.data(), static_cast<size_t>(in.gcount())) != kSqliteHeader) {
    return {false,
            fmt::format("\"{}\" is not a save file (not an SQLite database)", file.string())};
  }
  return {true, {}};
}

std::shared_ptr<engine::SqlitePreferenceStore> SaveFile::open(std::string& error,
                                                              bool forTheGame) const {
  engine::SqlitePreferenceStore::OpenResult opened =
      engine::SqlitePreferenceStore::open(path(), {.moveAsideDamaged = forTheGame});
  if (!opened.store) error = opened.error;
  return std::move(opened.store);
}

int runWithStore(std::shared_ptr<engine::PreferenceStore> store, const std::function<int()>& body) {
  engine::Engine engine;
  CommandLines::attach(engine.log());
  engine.setPreferences(std::move(store));
  return body();
}

}  // namespace app
