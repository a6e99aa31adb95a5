/*
 * Turns the command line into the run of one subcommand and its exit status. Each declaration adds
 * a parser to the top-level one and hands back a runner; the first word is then checked by hand,
 * before the parser sees it, so that a mistyped command gets a suggestion. After a successful
 * parse the subcommand that was parsed is looked up, words it did not take are refused, and its
 * runner gives the status. The command name has to be set before parsing, because the heads of the
 * later error lines are built from it.
 */
#include "apps/fernflight/Cli.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/fernflight/Command.h"
#include "apps/fernflight/CommandLines.h"
#include "apps/fernflight/DesignsCommand.h"
#include "apps/fernflight/FlyCommand.h"
#include "apps/fernflight/LabCommand.h"
#include "apps/fernflight/PlayCommand.h"
#include "apps/fernflight/ResetCommand.h"
#include "apps/fernflight/StatusCommand.h"

namespace app {
namespace {

// Every subcommand, in the order the help lists them. A new one declares itself in its own
// file and joins this list.
constexpr std::array<CommandDeclaration, 6> kCommands = {
    &declareStatusCommand, &declareResetCommand, &declareLabCommand,
    &declareFlyCommand,    &declarePlayCommand,  &declareDesignsCommand};

constexpr const char* kFooter =
    "Environment:\n"
    "  FERNFLIGHT_PREFS  the save file when --prefs is not given\n"
    "  XDG_DATA_HOME     else the save is $XDG_DATA_HOME/fernflight/prefs.sqlite3 (default\n"
    "                    ~/.local/share/fernflight/prefs.sqlite3)\n"
    "  FERNFLIGHT_DATA   the folder of the game's data files (levels, aircraft, settings)\n"
    "\n"
    "Exit status:\n"
    "  0  done\n"
    "  1  a flight (fly) or circuit (lab) was not completed, or the design document differs\n"
    "     from the level data (designs --compare)\n"
    "  2  a bad command line, a refused action, bad data or a save that cannot be used\n"
    "  3  the game ran but its progress could not be saved (the lines say \"not saved\")\n"
    "  128+N  fly was stopped by signal N (130 for Ctrl-C)\n"
    "\n"
    "Every error is one line on standard error: \"fernflight <command>: <what>\".\n"
    "fernflight help <command> shows a command's options.";

// Parser messages can span lines; the command line reports each problem on one.
std::string oneLine(std::string text) {
  // A newline at the end of the message turns into a blank here, which the loop below then trims.
  std::replace(text.begin(), text.end(), '\n', ' ');
  while (!text.empty() && text.back() == ' ')
    text.pop_back();
  return text;
}

// The number of single-letter edits from `a` to `b`.
size_t editDistance(std::string_view a, std::string_view b) {
  // One row of the edit table is enough: after round i, row[j] is the distance from the first i
  // letters of `a` to the first j of `b`. For "fly" and "fy" the last row is 3, 2, 1, so the
  // answer is 1.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j)
    row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    // The value up and to the left is overwritten before the next column needs it, so it is
    // carried along in `diagonal`.
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The closest of `known` to `word`, when it is close enough to be what was meant.
std::optional<std::string> closest(std::string_view word, const std::vector<std::string>& known) {
  std::optional<std::string> best;
  // The limit is exclusive: a word of up to 8 letters allows 2 edits, one of 12 letters allows 4.
  // On a tie the earlier candidate stays, as only a smaller distance replaces it.
  size_t bestDistance = std::max<size_t>(2, word.size() / 3) + 1;
  for (const std::string& candidate : known) {
    size_t d = editDistance(word, candidate);
    if (d < bestDistance) {
      bestDistance = d;
      best = candidate;
    }
  }
  return best;
}

std::string didYouMean(std::string_view word, const std::vector<std::string>& known) {
  std::optional<std::string> best = closest(word, known);
  return best ? fmt::format("; did you mean {}?", *best) : std::string{};
}

std::vector<std::string> optionNames(const CLI::App& parser) {
  std::vector<std::string> names;
  // The library keeps names without their dashes; they are put back because the typed word is
  // compared with its dashes on.
  for (const CLI::Option* option : parser.get_options()) {
    for (const std::string& name : option->get_lnames())
      names.push_back("--" + name);
    for (const std::string& name : option->get_snames())
      names.push_back("-" + name);
  }
  return names;
}

// Says what is wrong with words the command does not take, in the one grammar.
int unexpected(const CLI::App& parser, const std::vector<std::string>& extras) {
  // Only the first stray word is reported. `extras` must not be empty, which the caller checks.
  std::string word = extras.front();
  std::string help = fmt::format(" (see fernflight {} --help)", parser.get_name());
  if (word.size() > 1 && word[0] == '-') {
    // The value is cut off, so `--sed=5` is compared as `--sed`. Without a '=' the whole word is
    // kept.
    std::string name = word.substr(0, word.find('='));
    std::cerr << CommandLines::prefix()
              << fmt::format("unknown option {}{}{}", name, didYouMean(name, optionNames(parser)),
                             help)
              << '\n';
  } else {
    std::cerr << CommandLines::prefix()
              << fmt::format("unexpected argument \"{}\": this command takes only options{}", word,
                             help)
              << '\n';
  }
  return kExitUsage;
}

}  // namespace

int run(int argc, char** argv) {
  CommandLines::setCommand("");
  CommandLines::attach(engine::log());
  CLI::App cli{"Fernhollow Flight " FERNFLIGHT_VERSION, "fernflight"};
  cli.require_subcommand(1);
  cli.footer(kFooter);
  cli.set_version_flag("--version", "fernflight " FERNFLIGHT_VERSION, "Print the version and exit");
  std::vector<Command> commands;
  std::vector<std::string> names;
  for (CommandDeclaration declare : kCommands) {
    Command command = declare(cli);
    // Without this the parser would throw on leftover words; allowed, they reach `unexpected`,
    // which can suggest a name.
    command.parser->allow_extras();
    std::string own = command.parser->get_footer();
    command.parser->footer(own.empty() ? std::string(kFooter) : own + "\n\n" + kFooter);
    names.push_back(command.parser->get_name());
    commands.push_back(std::move(command));
  }

  // What comes before a command is looked at here, so that a typo gets a useful answer.
  std::vector<std::string> words(argv + std::min(argc, 1), argv + argc);
  // An empty command line is answered like a plain `help`, with status 0, before the parser can
  // complain that a subcommand is required.
  if (words.empty() || words[0] == "help") {
    if (words.size() > 1) {
      // `get_subcommand` throws for a name it does not know, so the list is searched first.
      if (CLI::App* command = std::find(names.begin(), names.end(), words[1]) != names.end()
                                  ? cli.get_subcommand(words[1])
                                  : nullptr) {
        std::cout << command->help("fernflight");
        return kExitOk;
      }
      std::cerr << fmt::format("fernflight: \"{}\" is not a command{} (see fernflight --help)\n",
                               words[1], didYouMean(words[1], names));
      return kExitUsage;
    }
    std::cout << cli.help();
    return kExitOk;
  }
  const std::string& first = words[0];
  if (first.size() > 1 && first[0] == '-') {
    std::string name = first.substr(0, first.find('='));
    // Any other option ahead of the command is refused here, so `--seed 5 fly` never reaches the
    // parser.
    if (name != "--help" && name != "-h" && name != "--help-all" && name != "--version") {
      std::cerr << fmt::format(
          "fernflight: unknown option {}{}; options go after the command (see fernflight "
          "--help)\n",
          name, didYouMean(name, {"--help", "--version"}));
      return kExitUsage;
    }
  } else if (std::find(names.begin(), names.end(), first) == names.end()) {
    std::cerr << fmt::format("fernflight: \"{}\" is not a command{} (see fernflight --help)\n",
                             first, didYouMean(first, names));
    return kExitUsage;
  } else {
    // Only a known name gets this far, so the prefix never repeats a typo.
    CommandLines::setCommand(first);
  }

  // Requests for help and the version arrive as exceptions that derive from `ParseError`, so their
  // handlers must stand before the general one, which would report them as errors.
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << cli.help();
    return kExitOk;
  } catch (const CLI::CallForAllHelp&) {
    std::cout << cli.help("", CLI::AppFormatMode::All);
    return kExitOk;
  } catch (const CLI::CallForVersion& version) {
    std::cout << version.what() << '\n';
    return kExitOk;
  } catch (const CLI::ParseError& error) {
    // The prefix is still the bare one when the line began with an option; otherwise words[0] is a
    // known command whose help can be pointed to.
    std::string help = CommandLines::prefix() == "fernflight: "
                           ? std::string("fernflight --help")
                           : fmt::format("fernflight {} --help", words[0]);
    std::cerr << CommandLines::prefix() << oneLine(error.what()) << " (see " << help << ")\n";
    return kExitUsage;
  }

  for (Command& command : commands) {
    if (!command.parser->parsed()) continue;
    // Leftover words stop the command before it has done anything.
    if (std::vector<std::string> extras = command.parser->remaining(); !extras.empty())
      return unexpected(*command.parser, extras);
    return command.run();
  }
  return kExitUsage;  // unreachable: the parser requires one subcommand
}

}  // namespace app
