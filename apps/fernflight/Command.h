#pragma once

#include <functional>

namespace CLI {
class App;
}

namespace app {

/// Exit statuses of the command line.
inline constexpr int kExitOk = 0;
/// A bad command line, a refused action or a save that cannot be used.
inline constexpr int kExitUsage = 2;
/// The game ran, but what it changed could not be saved (a full disk, a read-only save or
/// folder, failing writes); it says "not saved" where it reports the change.
inline constexpr int kExitNotSaved = 3;

/// A subcommand once declared: its parser and what it does after a successful parse (returning
/// the exit status).
struct Command {
  CLI::App* parser = nullptr;
  std::function<int()> run;
};

/// Declares a subcommand with its options on the top-level parser.
using CommandDeclaration = Command (*)(CLI::App& cli);

}  // namespace app
