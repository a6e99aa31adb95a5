/*
 * Deletes the progress in a save, but only after `--yes`, a passed check and a successful open for
 * writing. The store reports write failures to the log and through `writable()`, so `runReset`
 * swaps the log's sinks for one in memory around the open and around the deletion. It then either
 * turns what was heard into its own single line or passes the lines on to the usual log.
 */
#include "apps/fernflight/ResetCommand.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <string>

#include "apps/fernflight/CommandLines.h"
#include "apps/fernflight/SaveFile.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"

namespace app {
namespace {

struct ResetOptions {
  SaveFile save;
  bool yes = false;
};

// What the store's error line gives as the reason, " (attempt to write a readonly database)",
// or nothing when it gives none.
std::string cause(const engine::MemorySink& lines) {
  for (const std::string& line : lines.texts(engine::LogLevel::Error)) {
    auto open = line.find(" (");
    // The search starts at `open`, so a ')' earlier in the line cannot end the reason. With `open`
    // at 20 and `close` at 30, 11 characters are kept, the leading space among them.
    auto close = line.find(')', open == std::string::npos ? 0 : open);
    if (open != std::string::npos && close != std::string::npos)
      return line.substr(open, close - open + 1);
  }
  return {};
}

int runReset(const ResetOptions& options) {
  std::string file = options.save.path().string();
  if (!options.yes) {
    std::cerr << "fernflight reset: this deletes all saved progress in \"" << file
              << "\"; pass --yes to do it\n";
    return kExitUsage;
  }
  SaveFile::Check check = options.save.check();
  if (!check.error.empty()) {
    std::cerr << "fernflight reset: " << check.error << '\n';
    return kExitUsage;
  }
  // Returning before `open` also means that a reset never creates a save that was missing.
  if (!check.hasProgress) {
    std::cout << "No saved progress in \"" << file << "\"; nothing to reset.\n";
    return kExitOk;
  }
  // The store reports a save it cannot write in the log, as the game would see it; reset says
  // what that means here, in its own one line.
  auto heard = std::make_shared<engine::MemorySink>();
  // Reads `heard` at the moment it is called, so it must run before the lines it should explain
  // are cleared.
  auto refused = [&] {
    std::cerr << "fernflight reset: could not write \"" << file << "\"" << cause(*heard)
              << "; its progress is kept\n";
    return kExitUsage;
  };
  std::string error;
  engine::log().setSinks({heard});
  std::shared_ptr<engine::SqlitePreferenceStore> store = options.save.open(error, false);
  // The usual lines come back before the result is looked at, so they are in place on the failure
  // paths too.
  CommandLines::attach(engine::log());
  if (!store) {
    std::cerr << "fernflight reset: " << error << '\n';
    return kExitUsage;
  }
  if (!store->writable()) return refused();
  for (const std::string& line : heard->texts(engine::LogLevel::Error))
    engine::log().error(line);
  // Emptied so that a failed deletion is explained by its own lines and not by those already
  // passed on.
  heard->clear();
  return runWithStore(store, [&] {
    // `runWithStore` attaches the usual lines to its engine before it calls this body, so the
    // capture has to be set up again here.
    engine::log().setSinks({heard});
    engine::preferences().deleteAll();
    CommandLines::attach(engine::log());
    // The deletion's outcome is read from the store: if it is no longer writable, the failure is
    // reported instead of success.
    if (!store->writable()) return refused();
    for (const std::string& line : heard->texts(engine::LogLevel::Error))
      engine::log().error(line);
    std::cout << "Deleted all saved progress in \"" << file << "\".\n";
    return kExitOk;
  });
}

}  // namespace

Command declareResetCommand(CLI::App& cli) {
  auto options = std::make_shared<ResetOptions>();
  CLI::App* parser = cli.add_subcommand("reset", "Delete all saved progress");
  options->save.addOption(*parser);
  parser->add_flag("--yes", options->yes, "Confirm the deletion");
  return {parser, [options] { return runReset(*options); }};
}

}  // namespace app
