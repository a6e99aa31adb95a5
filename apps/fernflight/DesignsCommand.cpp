/*
 * Makes the mission design document from the level data and a freshly built world, writes it into
 * a folder and can check a second folder against it. The comparison uses the texts held in memory,
 * not the files just written. Bad data or a failed write ends the run at once, while differences
 * are gathered first and reported together.
 */
#include "apps/fernflight/DesignsCommand.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "apps/fernflight/CommandLines.h"
#include "apps/fernflight/MissionDesigns.h"
#include "apps/fernflight/WorldMap.h"
#include "content/LevelData.h"
#include "content/game/GameWorld.h"
#include "engine/core/Engine.h"

namespace app {
namespace {

namespace fs = std::filesystem;

struct DesignsOptions {
  std::string out;
  std::string compare;
};

// The files a document folder is made of: its pages and its maps.
bool documentFile(const fs::path& file) {
  return file.extension() == ".md" || file.extension() == ".svg";
}

// None means the file could not be opened; an empty file gives an empty string. Binary mode leaves
// line endings alone, which the exact comparison needs.
std::optional<std::string> contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

int runDesigns(const DesignsOptions& options) {
  const std::string prefix = CommandLines::prefix();
  content::LevelData::Load levels = content::LevelData::load(content::LevelData::defaultFile());
  if (!levels.ok()) {
    std::cerr << prefix << levels.error << '\n';
    return kExitUsage;
  }
  std::vector<MissionDesigns::File> files;
  {
    // The world is needed only while the map is taken, so the engine ends with this block.
    engine::Engine engine;
    content::GameWorld::build(engine);
    files = MissionDesigns::write(levels.levels, WorldMap::take(engine));
  }

  const fs::path out = options.out;
  std::error_code error;
  // A folder that is already there is no error, and with an error code given a failure is reported
  // below instead of thrown.
  fs::create_directories(out, error);
  if (error) {
    std::cerr << prefix << fmt::format("{}: cannot be made ({})", out.string(), error.message())
              << '\n';
    return kExitUsage;
  }
  for (const MissionDesigns::File& file : files) {
    fs::path path = out / file.name;
    std::ofstream write(path, std::ios::binary | std::ios::trunc);
    write << file.text;
    // Closing flushes the buffer, so the check after it also catches a failure that shows only
    // then, such as a full disk. Files written before the failing one stay.
    write.close();
    if (!write) {
      std::cerr << prefix
                << fmt::format("{}: cannot be written ({})", path.string(), std::strerror(errno))
                << '\n';
      return kExitUsage;
    }
  }
  std::cout << fmt::format("Wrote the mission designs, {} files, into {}\n", files.size(),
                           out.string());
  if (options.compare.empty()) return kExitOk;

  const fs::path committed = options.compare;
  std::vector<std::string> faults;
  std::set<std::string> made;
  for (const MissionDesigns::File& file : files) {
    made.insert(file.name);
    std::optional<std::string> there = contents(committed / file.name);
    if (!there) {
      faults.push_back(fmt::format("{}: missing", (committed / file.name).string()));
    } else if (*there != file.text) {
      faults.push_back(fmt::format("{}: differs from what the level data gives",
                                   (committed / file.name).string()));
    }
  }
  // A folder that does not exist is skipped here, as its files were already reported as missing
  // above.
  if (fs::is_directory(committed, error)) {
    // Directory order is unspecified; the set sorts the names so that the lines come in the same
    // order on each run.
    std::set<std::string> others;
    for (const fs::directory_entry& entry : fs::directory_iterator(committed, error)) {
      std::string name = entry.path().filename().string();
      // Files of other types are passed over, so a stray .txt does not count as a difference.
      if (documentFile(entry.path()) && !made.count(name)) others.insert(name);
    }
    for (const std::string& name : others)
      faults.push_back(
          fmt::format("{}: no level gives this file any more", (committed / name).string()));
  }
  for (const std::string& fault : faults)
    std::cerr << prefix << fault
              << fmt::format("; remake the document with `{}`", MissionDesigns::kRemake) << '\n';
  return faults.empty() ? kExitOk : kExitDesignsDiffer;
}

}  // namespace

Command declareDesignsCommand(CLI::App& cli) {
  auto options = std::make_shared<DesignsOptions>();
  CLI::App* parser = cli.add_subcommand(
      "designs", "Write the mission design document: a page and a map per mission");
  parser->add_option("--out", options->out, "The folder to write it into")->required();
  parser->add_option("--compare", options->compare,
                     "Then check that this folder holds the same document");
  // The lambda shares ownership of the options, because the parser fills them and the run reads
  // them after this function has returned.
  return {parser, [options] { return runDesigns(*options); }};
}

}  // namespace app
