#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace app {

/// Standard error as the command line writes it: every error line, the game's own included,
/// reads "fernflight <command>: <what>".
class CommandLines final : public engine::LogSink {
 public:
  /// `withInfo` also passes the game's info lines on, as "info: <what>".
  explicit CommandLines(bool withInfo = true) : withInfo_(withInfo) {}

  /// The command being run ("fly"); empty before one is known.
  static void setCommand(std::string_view name);
  /// "fernflight fly: ", or "fernflight: " before a command is known.
  static std::string prefix();
  /// Sends `log`'s lines here.
  static void attach(engine::Log& log, bool withInfo = true);

  void write(engine::LogLevel level, std::string_view line) override;

 private:
  bool withInfo_;
};

}  // namespace app
