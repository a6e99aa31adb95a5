#pragma once

#include "apps/fernflight/Command.h"

namespace app {

/// `fernflight status [--json] [--prefs FILE]`: the save's cash, missions, aircraft and
/// settings, as text or as one JSON object. It only reads: a missing save shows the defaults
/// and is not created.
Command declareStatusCommand(CLI::App& cli);

}  // namespace app
