#include "apps/fernflight/Cli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <iostream>
#include <string>
#include <vector>

#include "apps/fernflight/Command.h"
#include "apps/fernflight/FlyCommand.h"
#include "apps/fernflight/LabCommand.h"
#include "apps/fernflight/PlayCommand.h"
#include "apps/fernflight/ResetCommand.h"
#include "apps/fernflight/StatusCommand.h"

namespace app {
namespace {

// Every subcommand, in the order the help lists them. A new one declares itself in its own
// file and joins this list.
constexpr std::array<CommandDeclaration, 5> kCommands = {&declareStatusCommand,
                                                         &declareResetCommand, &declareLabCommand,
                                                         &declareFlyCommand, &declarePlayCommand};

// Parser messages can span lines; the command line reports each problem on one.
std::string oneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  while (!text.empty() && text.back() == ' ')
    text.pop_back();
  return text;
}

}  // namespace

int run(int argc, char** argv) {
  CLI::App cli{"Fernhollow Flight", "fernflight"};
  cli.require_subcommand(1);
  std::vector<Command> commands;
  for (CommandDeclaration declare : kCommands)
    commands.push_back(declare(cli));

  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << cli.help();
    return kExitOk;
  } catch (const CLI::CallForAllHelp&) {
    std::cout << cli.help("", CLI::AppFormatMode::All);
    return kExitOk;
  } catch (const CLI::ParseError& error) {
    std::cerr << "fernflight: " << oneLine(error.what()) << " (see fernflight --help)\n";
    return kExitUsage;
  }

  for (Command& command : commands) {
    if (command.parser->parsed()) return command.run();
  }
  return kExitUsage;  // unreachable: the parser requires one subcommand
}

}  // namespace app
