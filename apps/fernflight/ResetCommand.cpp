#include "apps/fernflight/ResetCommand.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "apps/fernflight/SaveFile.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"

namespace app {
namespace {

struct ResetOptions {
  SaveFile save;
  bool yes = false;
};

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
  if (!check.hasProgress) {
    std::cout << "No saved progress in \"" << file << "\"; nothing to reset.\n";
    return kExitOk;
  }
  std::string error;
  std::shared_ptr<engine::SqlitePreferenceStore> store = options.save.open(error, false);
  if (!store) {
    std::cerr << "fernflight reset: " << error << '\n';
    return kExitUsage;
  }
  return runWithStore(store, [&] {
    engine::preferences().deleteAll();
    if (!store->writable()) {
      std::cerr << "fernflight reset: could not write \"" << file << "\"; its progress is kept\n";
      return kExitUsage;
    }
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
