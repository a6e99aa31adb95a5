/*
 * Writes log and error lines to standard error, with errors headed by a process-wide command name
 * that is read afresh for each line, so a sink attached before the name is set still shows it.
 */
#include "apps/fernflight/CommandLines.h"

#include <iostream>

namespace app {
namespace {

std::string& command() {
  static std::string name;
  return name;
}

}  // namespace

void CommandLines::setCommand(std::string_view name) {
  command() = name;
}

std::string CommandLines::prefix() {
  return command().empty() ? "fernflight: " : "fernflight " + command() + ": ";
}

void CommandLines::attach(engine::Log& log, bool withInfo) {
  log.setSinks({std::make_shared<CommandLines>(withInfo)});
}

void CommandLines::write(engine::LogLevel level, std::string_view line) {
  if (level == engine::LogLevel::Error)
    std::cerr << prefix() << line << '\n';
  else if (withInfo_)
    std::cerr << "info: " << line << '\n';
}

}  // namespace app
